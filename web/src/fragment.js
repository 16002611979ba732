// The view in the address: #field=2013&spread=300&divergence=100&values=on&screen=540&grid=off…
// The core reads and writes it (sim/ViewLink), as it does for the window; this only hands it over.

// The most characters handed to the engine at once: their UTF-8 fits its text buffer (4 096 bytes).
const MOST_CHARACTERS_AT_ONCE = 1000;

/**
 * The fragment in pieces that each fit the engine's text buffer, cut only before an '&', so that
 * the pieces hold exactly the fragment's parts (a piece after the first begins with its '&', and
 * so never with a '#' the core would skip). A part longer than the buffer is bad as a whole and as
 * far as the engine takes it: no key or value is that long.
 */
function pieces(hash) {
  const all = [];
  let piece = '';
  for (const part of hash.split(/(?=&)/)) {
    if (piece && piece.length + part.length > MOST_CHARACTERS_AT_ONCE) {
      all.push(piece);
      piece = '';
    }
    piece += part;
  }
  return [...all, piece];
}

/**
 * The view a fragment ("#…" or without "#") opens over the view shown: each good part replaces
 * its part of `shown`, each bad part is left out on its own, however long the fragment. null when
 * not one part is good.
 */
export function parseFragment(engine, hash, shown) {
  let read = null;
  for (const piece of pieces(hash)) read = engine.readViewLink(piece, read ?? shown) ?? read;
  return read;
}

/** The fragment that names every part of the view, so that it opens exactly this view. */
export function formatFragment(engine, view) {
  return engine.viewLink(view);
}
