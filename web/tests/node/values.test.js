// The values the engine's adapter hands the page's modules, in the shapes they read: records with
// their keys, lists of their lengths, null where the core has none. What the texts say is the core's
// table (tests/data/texts-table.json, texts-table.test.js); here each value must arrive whole.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startEngine } from './engine.js';

const engine = await startEngine('de-DE');
const FOCUSED = { field: 2013, spread: 0, divergence: 100 };
const texts = (count) => (list) => list.length === count && list.every((t) => typeof t === 'string' && t !== '');
const point = (p) => p.length === 2 && p.every(Number.isFinite);

const cases = [
  {
    name: 'a reading: three slider values, four lines on the beam, five rays of four cells, every ray on the screen',
    value: () => {
      engine.trace(2013, 0, 100);
      return engine.reading(2013, 0, 100, 540);
    },
    holds: (r) => texts(3)(r.sliderValues) && texts(4)(r.beam) && r.beam[r.richBeamLine].includes('<sub>')
      && texts(4)(r.columns) && r.rays.length === 5 && r.rays.every(texts(4)) && texts(2)(r.screen)
      && texts(1)([r.focus]) && r.hits.length === 5 && r.hits.every(Number.isFinite),
  },
  { name: 'a reading of straight rays, unseen: none crosses the screen', value: () => engine.reading(0, 0, 0, 540).hits, expected: [null, null, null, null, null] },
  { name: 'a typed value in range gives the position', value: () => engine.typedValue(0, '145,3', FOCUSED), expected: { position: 2013, hint: '' } },
  { name: 'a typed value that is no number gives the hint', value: () => engine.typedValue(2, 'viel', FOCUSED), holds: (v) => v.position === null && v.hint !== '' },
  { name: "a slider's value: the box's number and the spoken words", value: () => engine.sliderValue(0, FOCUSED), expected: { number: '145,3', spoken: '145,3 Millitesla' } },
  { name: 'the legend keeps its size where the core places it', value: () => engine.legendBox(100, 40, 12), holds: (b) => b.w === 100 && b.h === 40 && b.x >= 0 && b.y >= 0 },
  { name: 'the info marks: the focus [x, y], the fan [left, right]', value: () => engine.infoMarks(), holds: (m) => point(m.focus) && point(m.fan) && m.fan[0] < m.fan[1] },
  {
    name: 'each ray shown as a line of x, y pairs from its start, with its time marks',
    value: () => {
      engine.trace(2013, 300, 100);
      return { lines: engine.rayLines(), marks: engine.timeMarks() };
    },
    holds: ({ lines, marks }) => lines.length === 5 && lines.every((l) => l instanceof Float64Array && l.length > 2 && l.length % 2 === 0)
      && Math.abs(lines[2][0] - 90) < 1 && marks.length === 5 && marks.every((m) => m.length > 0 && m.every(point)),
  },
  { name: 'the rays in the pen of the tracer, as CSS colours', value: () => engine.rayColours(false), expected: Array(5).fill('#0000ff') },
  {
    name: 'rays cleared: no lines, no marks',
    value: () => {
      engine.clearRays();
      return [engine.rayLines(), engine.timeMarks()];
    },
    expected: [[], []],
  },
  {
    name: 'the values table: lines of one cell and the rays in rows of four',
    value: () => engine.valuesTable(FOCUSED, 540),
    holds: (rows) => rows.every((row) => texts(1)(row) || row.length === 4) && rows.filter((row) => row.length === 4).length === 6,
  },
];

for (const c of cases) {
  test(c.name, () => {
    const value = c.value();
    if ('expected' in c) assert.deepEqual(value, c.expected);
    else assert.ok(c.holds(value), JSON.stringify(value, (_, v) => (v instanceof Float64Array ? [...v.subarray(0, 4)] : v)));
  });
}

test('a run changes pixels only in the rectangle it hands back, and taking the rays away changes them back', () => {
  const { width, height } = engine;
  engine.clearRays();
  const before = engine.pixelsAt(0, 0, width, height);
  const traced = engine.trace(2013, 300, 100);
  const [was, is] = [before, engine.pixelsAt(0, 0, width, height)].map((p) => new Uint32Array(p.buffer));
  let changedOutside = 0;
  for (let i = 0; i < was.length; ++i) {
    const [x, y] = [i % width, Math.floor(i / width)];
    const inside = x >= traced.x && x < traced.x + traced.w && y >= traced.y && y < traced.y + traced.h;
    if (!inside && was[i] !== is[i]) ++changedOutside;
  }
  assert.ok(traced.w > 0 && traced.h > 0);
  assert.equal(changedOutside, 0);
  assert.deepEqual(engine.clearRays(), traced);
  assert.deepEqual(engine.pixelsAt(0, 0, width, height), before);
});
