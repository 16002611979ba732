// The engine as the page calls it, run under node: for a table of settings its rays are those of
// bahnwender-trace, point for point, written as the tracer's JSON.
import { test, expect } from '@playwright/test';
import { tracerRays } from './fixtures.js';
import { startEngine, traceAt } from './node/engine.js';

const settings = [
  { name: 'all at 0: five straight rays', positions: [0, 0, 0] },
  { name: 'the 90° field', positions: [2013, 0, 0] },
  { name: 'focus of a divergent beam', positions: [2013, 0, 100] },
  { name: 'fan of a speed spread', positions: [2013, 300, 0] },
  { name: 'the heaviest setting', positions: [2013, 300, 100] },
  { name: 'the strongest field', positions: [9000, 300, 100] },
  { name: 'no field, widest beam', positions: [0, 300, 100] },
  { name: 'odd positions', positions: [1234, 7, 33] },
];

// The tracer's JSON for the engine's rays.
function asTracerJson([field, spread, divergence], rays) {
  return {
    field, spread, divergence,
    rays: rays.map((points, n) => ({ ray: n + 1, steps: points.length - 1, points })),
  };
}

test.describe('the engine under node', () => {
  let engine;
  test.beforeAll(async () => {
    engine = await startEngine('de-DE');
  });

  for (const s of settings) {
    test(`${s.name}: ${s.positions.join(', ')}`, () => {
      const [field, spread, divergence] = s.positions;
      traceAt(engine, { field, spread, divergence });
      expect(asTracerJson(s.positions, engine.rays())).toEqual(tracerRays(s.positions));
    });
  }
});
