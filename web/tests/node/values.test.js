// The values the engine's adapter hands the page's modules, in the shapes they read: records with
// their keys, lists of their lengths, scenes as scene.js replays them, null where the core has none.
// What the texts say is the core's table (tests/data/texts-table.json, texts-table.test.js), where
// the scenes put things the core's tests (tests/sim); here each value must arrive whole.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startEngine, traceAt } from './engine.js';
import { CHANGED } from '../../src/engine.js';

const engine = await startEngine('de-DE');
const FOCUSED = { field: 2013, spread: 0, divergence: 100 };
const [FRAME, POLYLINE, TEXT, IMAGE] = [1, 2, 5, 6];
const texts = (count) => (list) => list.length === count && list.every((t) => typeof t === 'string' && t !== '');
const box = (b) => ['x', 'y', 'w', 'h'].every((k) => Number.isFinite(b[k]));
const textsOf = (scene) => scene.filter((p) => p.kind === TEXT).map((p) => p.text);
// The area at a scale that is not whole, with every option on: every kind of primitive there is.
const display = { scale: 1.5, screenHeight: 0, screenFocused: false };

const cases = [
  {
    name: 'a reading: three slider values, five lines on the beam, five rays of six cells',
    value: () => traceAt(engine, FOCUSED) && engine.reading(),
    holds: (r) => texts(3)(r.sliderValues) && texts(5)(r.beam) && r.beam[r.richBeamLine].includes('<sub>')
      && texts(6)(r.columns) && r.rays.length === 5 && r.rays.every(texts(6)) && texts(2)(r.screen) && texts(1)([r.focus]),
  },
  { name: 'a typed value in range gives the position', value: () => engine.typedValue(0, '145,3', FOCUSED), expected: { position: 2013, hint: '' } },
  { name: 'a typed value that is no number gives the hint', value: () => engine.typedValue(2, 'viel', FOCUSED), holds: (v) => v.position === null && v.hint !== '' },
  { name: "a slider's value: the box's number and the spoken words", value: () => engine.sliderValue(0, FOCUSED), expected: { number: '145,3', spoken: '145,3 Millitesla' } },
  {
    name: 'the scenes: boxes, colours, pens with their points as numbers, texts in their fonts',
    value: () => {
      traceAt(engine, { field: 2013, spread: 300, divergence: 100 });
      engine.setOptions({ values: true, screen: true, grid: true, colours: true, marks: true });
      return [...engine.ground(display), ...engine.overGround(display)];
    },
    holds: (scene) => scene.every((p) => Number.isInteger(p.kind) && box(p.box))
      && scene.filter((p) => p.kind === POLYLINE).every((p) => p.points instanceof Float64Array && p.points.length >= 4
        && Number.isInteger(p.pen.cap) && Number.isFinite(p.pen.colour.b))
      && scene.filter((p) => p.kind === TEXT).every((p) => p.text && Number.isFinite(p.font.pixelSize) && p.font.family === 0)
      && textsOf(scene).includes('Schirm') && textsOf(scene).includes('Zeitmarken alle 0,1\u202fns'),
  },
  {
    name: 'the legends in their framed boxes over the rays, and none where they are off',
    value: () => {
      const frames = () => engine.overGround(display).filter((p) => p.kind === FRAME).length;
      const on = frames();
      engine.setOptions({ colours: false, marks: false });
      return [on, frames()];
    },
    expected: [2, 0],
  },
  {
    name: 'the sheet "mit Messwerten": the area and the values beside it, no text with markup',
    value: () => {
      engine.setOptions({ withValues: true });
      return engine.sheet('Magnetfeld B: 145,3 mT\n90°- Bahnwender, 17.12.2026');
    },
    holds: ({ scene, width, height }) => width > 720 && height > 570 && scene.some((p) => p.kind === IMAGE)
      && textsOf(scene).includes('kin') && !textsOf(scene).some((t) => t.includes('<')),
  },
  { name: 'the values table as a screen reader reads it: no markup', value: () => engine.valuesTable(), holds: (rows) => rows.length > 6 && !rows.flat().some((t) => t.includes('<')) },
  { name: "the projector's strip: B, r and the focus or the beam's width", value: () => textsOf(engine.strip(1920, 1080)), holds: texts(3) },
  {
    name: "the info page's drawings, as the tracer draws them, and their words",
    value: () => engine.infoFigures(),
    holds: ({ drawings, scene }) => drawings.length === 2 && drawings.every((d) => d.length === 240 * 342 * 4)
      && textsOf(scene).length === 3 && scene.filter((p) => p.kind === IMAGE).map((p) => p.picture).join() === '2,3',
  },
];

for (const c of cases) {
  test(c.name, () => {
    const value = c.value();
    if ('expected' in c) assert.deepEqual(value, c.expected);
    else assert.ok(c.holds(value), JSON.stringify(value, (_, v) => (ArrayBuffer.isView(v) ? [...v.subarray(0, 4)] : v)).slice(0, 2000));
  });
}

test('the lesson says what changed, once for each change, and the controls read it back', () => {
  const heard = [];
  engine.onChange((changes) => heard.push(changes));
  engine.setPositions(FOCUSED);
  engine.setPositions(FOCUSED);
  engine.setScreenRow(300);
  engine.setOptions({ grid: false });
  engine.trace();
  assert.deepEqual(heard, [CHANGED.positions, CHANGED.screenRow, CHANGED.options, CHANGED.run]);
  assert.deepEqual(engine.view(), { ...FOCUSED, values: true, screen: true, row: 300, grid: false, colours: false, marks: false, circle: false, construction: false });
});

test('a run changes pixels only in the rectangle it hands back; the rays alone are what lies over the background', () => {
  const { width, height } = engine;
  const shown = () => new Uint32Array(engine.pixels.slice().buffer);
  traceAt(engine, FOCUSED);
  const was = shown();
  const traced = traceAt(engine, { field: 2013, spread: 300, divergence: 100 });
  const is = shown();
  let changedOutside = 0;
  for (let i = 0; i < was.length; ++i) {
    const [x, y] = [i % width, Math.floor(i / width)];
    const inside = x >= traced.x && x < traced.x + traced.w && y >= traced.y && y < traced.y + traced.h;
    if (!inside && was[i] !== is[i]) ++changedOutside;
  }
  assert.ok(traced.w > 0 && traced.h > 0);
  assert.equal(changedOutside, 0);
  const rays = new Uint32Array(engine.rayPixels().buffer);
  assert.equal(rays.length, width * height);
  assert.ok(rays.filter((p) => p !== 0).length > 1000);
  assert.ok(rays.every((p, i) => p === 0 || p === is[i]));
});
