// A setting in the address: each part is taken on its own, and a bad part is left out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parseFragment, formatFragment } from '../../src/fragment.js';

const ranges = { field: { min: 0, max: 9000 }, spread: { min: 0, max: 300 }, divergence: { min: 0, max: 100 } };

const cases = [
  { name: 'all three', hash: '#field=2013&spread=300&divergence=100', wanted: { field: 2013, spread: 300, divergence: 100 } },
  { name: 'without "#"', hash: 'field=5', wanted: { field: 5 } },
  { name: 'in another order, one left out', hash: '#divergence=100&field=2013', wanted: { divergence: 100, field: 2013 } },
  { name: 'the ends of the ranges', hash: '#field=9000&spread=0&divergence=100', wanted: { field: 9000, spread: 0, divergence: 100 } },
  { name: 'a value that is no number', hash: '#field=abc&spread=300', wanted: { spread: 300 } },
  { name: 'out of range', hash: '#field=9001&spread=301&divergence=50', wanted: { divergence: 50 } },
  { name: 'negative, fractional, signed, empty', hash: '#field=-5&spread=2.5&divergence=+7&x=', wanted: {} },
  { name: 'an unknown key', hash: '#magnet=1&divergence=20', wanted: { divergence: 20 } },
  { name: 'a key of the object prototype', hash: '#constructor=1&toString=2', wanted: {} },
  { name: 'garbage', hash: '#%E0%A4%A&&==&field', wanted: {} },
  { name: 'huge numbers', hash: '#field=99999999999999999999&spread=1e2', wanted: {} },
  { name: 'nothing', hash: '', wanted: {} },
];

for (const c of cases) {
  test(`parse: ${c.name}`, () => {
    assert.deepEqual(parseFragment(c.hash, ranges), c.wanted);
  });
}

test('a formatted setting parses back to itself', () => {
  const positions = { field: 2013, spread: 6, divergence: 5 };
  const fragment = formatFragment(positions);
  assert.equal(fragment, '#field=2013&spread=6&divergence=5');
  assert.deepEqual(parseFragment(fragment, ranges), positions);
});
