// The view in the address: #field=2013&spread=300&divergence=100&values=on&screen=540&grid=off…
// The core reads and writes it (sim/ViewLink), as it does for the window; this only hands it over.

/**
 * The view a fragment ("#…" or without "#") opens over the view shown: each good part replaces
 * its part of `shown`, each bad part is left out on its own, however long the fragment. null when
 * not one part is good.
 */
export function parseFragment(engine, hash, shown) {
  return engine.readViewLink(hash, shown);
}

/** The fragment that names every part of the view, so that it opens exactly this view. */
export function formatFragment(engine, view) {
  return engine.viewLink(view);
}
