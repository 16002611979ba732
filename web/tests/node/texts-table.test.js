// The shared table of texts (tests/data/texts-table.json) against the page's formatters: the engine
// under node, in the table's locale. The window runs the same table (tests/ui/tst_texts_table).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { repository, startEngine, traceAt } from './engine.js';

const table = JSON.parse(readFileSync(path.join(repository, 'tests', 'data', 'texts-table.json'), 'utf8'));
const engine = await startEngine(table.locale);
const [year, month, day] = table.caption.date;

for (const c of table.cases) {
  const [field, spread, divergence] = c.positions;
  test(`${c.positions.join(', ')}, screen row ${c.screenRow ?? table.screenRow}`, () => {
    engine.setScreenRow(c.screenRow ?? table.screenRow);
    traceAt(engine, { field, spread, divergence });
    const reading = engine.reading();
    const shown = {
      sliderValues: reading.sliderValues,
      beam: reading.beam,
      columns: reading.columns,
      rays: reading.rays,
      screen: reading.screen,
      focus: reading.focus,
      readout: engine.readout(),
      strip: engine.strip(1920, 1080).filter((p) => p.text).map((p) => p.text),
      caption: engine.caption(table.caption.sliders, table.caption.title, new Date(year, month - 1, day)),
    };
    const expected = { columns: table.columns, ...c };
    for (const key of Object.keys(expected).filter((k) => k in shown)) assert.deepEqual(shown[key], expected[key], key);
  });
}
