// Served over HTTP(S) beside its manifest, icon and service worker, the page can be installed and
// opens offline after one visit. Opened from file://, or copied alone, it skips all of that.

/**
 * Offers the page for installing and for offline use where a web server serves it. In a sandboxed
 * frame without same-origin rights the browser refuses even to name its service workers: the page
 * then simply stays online only, as everywhere offline use is not to be had.
 */
export function offerOfflineUse() {
  const served = location.protocol === 'https:' || location.protocol === 'http:';
  let workers = null;
  try {
    workers = served && 'serviceWorker' in navigator ? navigator.serviceWorker : null;
  } catch {
    return;
  }
  if (!workers) return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  // A page copied alone onto a server has no worker beside it: then it simply stays online only.
  try {
    workers.register('sw.js').catch(() => {});
  } catch {
    // Refused at once: online only.
  }
}
