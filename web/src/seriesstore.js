// The series kept in the browser's local storage, so that it outlives a reload and a closed tab.
// Pages opened from files share one origin (file://), so the key names the page's own address:
// two copies of the page in different folders keep two series. A kept text that cannot be read is
// never written over: it is kept aside under a second key, with the date, first.

const KEY_PREFIX = 'bahnwender-messreihe:';
// A key written and taken away again, to learn at once whether the storage takes anything.
const PROBE_KEY = 'bahnwender-probe';

/** The key of this page's series: its path, without the fragment or query that links add. */
export function storageKey(location) {
  return `${KEY_PREFIX}${location.protocol}//${location.host}${location.pathname}`;
}

/** The local storage, or null where the browser refuses it to this page. */
export function localStore() {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/** Whether an error of setItem says the storage is full (its names differ between browsers). */
function isFull(error) {
  return error?.name === 'QuotaExceededError' || error?.name === 'NS_ERROR_DOM_QUOTA_REACHED' || error?.code === 22;
}

/**
 * Keeps the stored form of the series under key. Returns null when kept, else why not: 'full' or
 * 'refused' (no storage, or the browser forbids it here).
 */
export function keepSeries(storage, key, stored) {
  if (!storage) return 'refused';
  try {
    storage.setItem(key, stored);
    return null;
  } catch (error) {
    return isFull(error) ? 'full' : 'refused';
  }
}

/** The stored form kept under key, or null when there is none or the storage cannot be read. */
export function keptSeries(storage, key) {
  try {
    return storage ? storage.getItem(key) : null;
  } catch {
    return null;
  }
}

/** Whether the storage takes anything at all: null, or as keepSeries says why not. */
export function storageProblem(storage) {
  const problem = keepSeries(storage, PROBE_KEY, '');
  try {
    storage?.removeItem(PROBE_KEY);
  } catch {
    // Nothing was kept.
  }
  return problem;
}

const twoDigits = (n) => String(n).padStart(2, '0');

/**
 * Moves a text that cannot be read out of key, to key with the date (and a number where that one
 * is taken): "…/bahnwender.html:2024-05-06". Returns that key, or null where the storage takes no
 * copy; the text then stays under key.
 */
export function keepAside(storage, key, text, date = new Date()) {
  try {
    const day = `${date.getFullYear()}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;
    let aside = `${key}:${day}`;
    for (let n = 2; storage.getItem(aside) !== null; ++n) aside = `${key}:${day}-${n}`;
    storage.setItem(aside, text);
    if (storage.getItem(key) === text) storage.removeItem(key);
    return aside;
  } catch {
    return null;
  }
}
