// Key sequences as German keyboards label their keys ("Strg+S"), as the window names them.

/** "Ctrl+Shift+S" with names { Ctrl: 'Strg', Shift: 'Umschalt' } → "Strg+Umschalt+S". */
export function keyLabel(sequence, names) {
  return sequence.split('+').map((key) => (Object.hasOwn(names, key) ? names[key] : key)).join('+');
}
