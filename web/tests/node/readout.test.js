// The readout's rules, with the decimal separator of the browser's language: "monoenergetisch" (the
// form's caption, null here) at spread 0, else the spread position / 30 with one decimal.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startEngine, traceAt } from './engine.js';

const cases = [
  { locale: 'de-DE', spread: 0, text: null },
  { locale: 'de-DE', spread: 1, text: 'Geschwindigkeitsdispersion: 0,0 %' },
  { locale: 'de-DE', spread: 2, text: 'Geschwindigkeitsdispersion: 0,1 %' },
  { locale: 'de-DE', spread: 3, text: 'Geschwindigkeitsdispersion: 0,1 %' },
  { locale: 'de-DE', spread: 150, text: 'Geschwindigkeitsdispersion: 5,0 %' },
  { locale: 'de-DE', spread: 300, text: 'Geschwindigkeitsdispersion: 10,0 %' },
  { locale: 'en-GB', spread: 150, text: 'Geschwindigkeitsdispersion: 5.0 %' },
  { locale: 'de-CH', spread: 299, text: 'Geschwindigkeitsdispersion: 10.0 %' },
];

for (const c of cases) {
  test(`${c.locale}: spread ${c.spread} reads ${JSON.stringify(c.text)}`, async () => {
    const engine = await startEngine(c.locale);
    traceAt(engine, { field: 2013, spread: c.spread, divergence: 0 });
    assert.equal(engine.readout(), c.text);
  });
}

test('the readout names the spread of the latest run', async () => {
  const engine = await startEngine('de-DE');
  traceAt(engine, { field: 0, spread: 6, divergence: 0 });
  traceAt(engine, { field: 0, spread: 150, divergence: 0 });
  assert.equal(engine.readout(), 'Geschwindigkeitsdispersion: 5,0 %');
});
