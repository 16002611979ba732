// Fills the numbered places %1, %2 … of a German text from data/de.json, in one pass, so that a
// value which itself holds a "%" is left as it is.

/** The template with %n replaced by the n-th value (places without a value stay). */
export function fill(template, ...values) {
  return template.replace(/%(\d)/g, (whole, n) => (n >= 1 && n <= values.length ? String(values[n - 1]) : whole));
}
