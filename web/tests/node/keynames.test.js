// Key names as German keyboards label them, from the page's table of names.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { keyLabel } from '../../src/keynames.js';

// As the page gets them: comments left out.
const { _comment, ...names } = JSON.parse(readFileSync(new URL('../../../data/de.json', import.meta.url))).keys;

const cases = [
  ['Ctrl+S', 'Strg+S'],
  ['Ctrl+Shift+P', 'Strg+Umschalt+P'],
  ['Alt+F4', 'Alt+F4'],
  ['F11', 'F11'],
  // A key that names a property of every object is no key name.
  ['Ctrl+constructor', 'Strg+constructor'],
];

for (const [sequence, label] of cases) {
  test(`${sequence} reads ${label}`, () => assert.equal(keyLabel(sequence, names), label));
}
