// The view in the address, through the engine: the core decides which parts count (its table is
// tests/sim/ViewLinkTest.cpp); here each part must arrive on its own side of the wrapper, and the
// links of the table both editions run (tests/data/link-table.json) open what the window opens.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { parseFragment, formatFragment } from '../../src/fragment.js';
import { repository, startEngine } from './engine.js';

const engine = await startEngine('de-DE');
const start = { field: 0, spread: 0, divergence: 0, values: false, screen: false, row: 540, grid: false, colours: false, marks: false, circle: false, construction: false };
const busy = { field: 4000, spread: 150, divergence: 50, values: true, screen: true, row: 300, grid: true, colours: true, marks: true, circle: true, construction: true };

const cases = [
  { name: 'an old link over the start', hash: '#field=2013&spread=300&divergence=100', shown: start, read: { ...start, field: 2013, spread: 300, divergence: 100 } },
  { name: 'one slider keeps everything else shown', hash: '#field=100', shown: busy, read: { ...busy, field: 100 } },
  { name: 'without "#"', hash: 'divergence=5', shown: start, read: { ...start, divergence: 5 } },
  { name: 'values on', hash: '#values=on', shown: start, read: { ...start, values: true } },
  { name: 'the screen at a row', hash: '#screen=42', shown: start, read: { ...start, screen: true, row: 42 } },
  { name: 'grid on', hash: '#grid=on', shown: start, read: { ...start, grid: true } },
  { name: 'colours on', hash: '#colours=on', shown: start, read: { ...start, colours: true } },
  { name: 'marks on', hash: '#marks=on', shown: start, read: { ...start, marks: true } },
  { name: 'the drawings on', hash: '#circle=on&construction=on', shown: start, read: { ...start, circle: true, construction: true } },
  { name: 'every option off', hash: '#values=off&screen=off&grid=off&colours=off&marks=off', shown: busy, read: { ...busy, values: false, screen: false, grid: false, colours: false, marks: false } },
  { name: 'a bad part among good ones', hash: '#field=abc&spread=300&grid=1', shown: start, read: { ...start, spread: 300 } },
  { name: 'keys of the object prototype', hash: '#constructor=1&toString=2&__proto__=on', shown: start, read: null },
  { name: 'garbage', hash: '#%E0%A4%A&&==&field', shown: busy, read: null },
  { name: 'text beyond the engine’s buffer', hash: `#field=2013&x=${'ä'.repeat(3000)}`, shown: start, read: { ...start, field: 2013 } },
  { name: 'nothing', hash: '', shown: busy, read: null },
];

for (const c of cases) {
  test(`parse: ${c.name}`, () => {
    assert.deepEqual(parseFragment(engine, c.hash, c.shown), c.read);
  });
}

// The address a browser opens for a link is what the URL parser makes of it, as the page sees it.
const links = JSON.parse(readFileSync(path.join(repository, 'tests', 'data', 'link-table.json'), 'utf8'));
for (const c of links.cases) {
  test(`link: ${c.name}`, () => {
    const link = c.link.map((piece) => (typeof piece === 'string' ? piece : piece.repeat.repeat(piece.times))).join('');
    const { hash } = new URL(link, 'https://schule.example/physik/bahnwender.html');
    assert.deepEqual(parseFragment(engine, hash, links.shown), c.read && { ...links.shown, ...c.read });
  });
}

test('a written view names every part and opens itself over another', () => {
  const view = { ...busy, field: 2013, values: false, colours: false };
  const fragment = formatFragment(engine, view);
  assert.equal(fragment, '#field=2013&spread=150&divergence=50&values=off&screen=300&grid=on&colours=off&marks=on&circle=on&construction=on');
  assert.deepEqual(parseFragment(engine, fragment, start), view);
});
