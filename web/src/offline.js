// Served over HTTP(S) beside its manifest, icon and service worker, the page can be installed and
// opens offline after one visit. Opened from file://, or copied alone, it skips all of that.

/** Offers the page for installing and for offline use where a web server serves it. */
export function offerOfflineUse() {
  const served = location.protocol === 'https:' || location.protocol === 'http:';
  if (!served || !('serviceWorker' in navigator)) return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  // A page copied alone onto a server has no worker beside it: then it simply stays online only.
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
