// A setting in the address: #field=2013&spread=300&divergence=100. Each part is taken on its own;
// a part with an unknown key, a value that is not a whole number or one out of the slider's range
// is left out, and that slider keeps its start position.

const WHOLE_NUMBER = /^[0-9]{1,6}$/;

/**
 * The positions a fragment asks for, by slider key, for the keys of `ranges` ({key: {min, max}}).
 * Only the parts that are good appear.
 */
export function parseFragment(hash, ranges) {
  const wanted = {};
  const text = hash.startsWith('#') ? hash.slice(1) : hash;
  if (!text) return wanted;
  let parts;
  try {
    parts = new URLSearchParams(text);
  } catch {
    return wanted;
  }
  for (const [key, value] of parts) {
    const range = Object.prototype.hasOwnProperty.call(ranges, key) ? ranges[key] : null;
    if (!range || !WHOLE_NUMBER.test(value)) continue;
    const position = Number(value);
    if (position >= range.min && position <= range.max) wanted[key] = position;
  }
  return wanted;
}

/** The fragment for these positions ({key: position}, in the order given). */
export function formatFragment(positions) {
  return '#' + Object.entries(positions).map(([key, value]) => `${key}=${value}`).join('&');
}
