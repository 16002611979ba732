// The address follows the view, so that a reload, a bookmark and a shared link show what the page
// shows, and back and forward show the view of their address.
//
// Browsers limit how often a page may rewrite its address (Safari: 100 times in 30 seconds), and a
// drag passes that in a second, so a change is written at once and then at most once in each
// interval. What is still waiting is written as the page is left or hidden. A reload, though,
// loads the address the browser had when it was asked to (Chromium takes no rewrite from the
// page's last moments), so the waiting view is also kept for this tab with the address it
// belongs to, and the reloaded page opens it from there.

import { parseFragment, formatFragment } from './fragment.js';

const ADDRESS_INTERVAL_MS = 400;
const KEPT_VIEW = 'bahnwender-waiting-view';

// Where the tab's storage is refused (a locked-down browser), a reload at once loses the last change.
function keepForReload(fragment) {
  try {
    sessionStorage.setItem(KEPT_VIEW, JSON.stringify({ address: location.href, fragment }));
  } catch {
    // Nothing kept.
  }
}

function forgetKept() {
  try {
    sessionStorage.removeItem(KEPT_VIEW);
  } catch {
    // Nothing kept.
  }
}

/** The view a page at this address had not yet written when it was reloaded; taken once. */
function takeKept() {
  try {
    const kept = JSON.parse(sessionStorage.getItem(KEPT_VIEW));
    sessionStorage.removeItem(KEPT_VIEW);
    return kept && kept.address === location.href && typeof kept.fragment === 'string' ? kept.fragment : null;
  } catch {
    return null;
  }
}

/**
 * view: { current(), show(view) }; traced(): whether the picture shows rays yet. Opens the
 * address's view now and on every change of the fragment; returns changed(), to be called after
 * every change of the view the user makes.
 */
export function keepAddress({ engine, view, traced }) {
  let waiting = 0;
  let lastWrite = -Infinity;
  // The fragment of the address the view belongs to; a different one is a navigation not yet
  // opened, whose entry must not receive this view.
  let ownFragment = location.hash;
  // While a view is opened its controls change one by one; the address is written once after.
  let opening = false;

  // keptForReload: the view stays kept too, for the reload that may be what hides the page.
  function write(keptForReload = false) {
    clearTimeout(waiting);
    waiting = 0;
    lastWrite = performance.now();
    // Before the first run the picture shows the field map alone, as an address without a view does.
    const wanted = traced() ? formatFragment(engine, view.current()) : '';
    if (location.hash !== wanted) {
      try {
        history.replaceState(history.state, '', wanted || location.pathname + location.search);
      } catch {
        // Refused by the browser this time; the next change tries again.
      }
    }
    ownFragment = location.hash;
    if (!keptForReload) forgetKept();
  }

  function changed() {
    if (opening) return;
    const wait = lastWrite + ADDRESS_INTERVAL_MS - performance.now();
    if (wait <= 0 && !waiting) {
      write();
      return;
    }
    keepForReload(formatFragment(engine, view.current()));
    if (waiting) return;
    // The timer may fire after a reload has been asked for, which then loads the address from
    // before this write: the kept view stays for it.
    waiting = setTimeout(() => {
      waiting = 0;
      if (location.hash === ownFragment) write(true);
    }, wait);
  }

  function writeWaiting() {
    if (waiting && location.hash === ownFragment) write(true);
  }

  function open(fragment = location.hash) {
    clearTimeout(waiting);
    waiting = 0;
    const wanted = parseFragment(engine, fragment, view.current());
    opening = true;
    try {
      if (wanted) view.show(wanted);
    } finally {
      opening = false;
    }
    write();
  }

  window.addEventListener('hashchange', () => open());
  window.addEventListener('pagehide', writeWaiting);
  window.addEventListener('beforeunload', writeWaiting);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') writeWaiting();
  });
  open(takeKept() ?? location.hash);
  return changed;
}
