// The language the page formats numbers and dates in: the browser's own. Some browsers report a
// tag that Intl refuses (WebKitGTK under LANG=C says "C"); then the browser's default is taken
// rather than failing to start.

/** The browser's language as a tag Intl accepts, or undefined for the browser's default. */
export function pageLocale(tag = navigator.language) {
  try {
    return Intl.getCanonicalLocales(tag)[0];
  } catch {
    return undefined;
  }
}
