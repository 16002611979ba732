// The series as the page keeps it in the engine, and the page's pure parts around it: where its
// region goes, and how it is kept in the local storage.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startEngine } from './engine.js';
import { seriesPlacement } from '../../src/seriesroom.js';
import { storageKey, keepSeries, keptSeries, keepAside } from '../../src/seriesstore.js';

const SCREEN_ROW = 540;
const FOCUSED = { field: 2013, spread: 0, divergence: 100 };

/** The series of an engine whose lesson stands at these positions and screen row. */
function at(engine, positions, screenRow = SCREEN_ROW) {
  engine.setPositions(positions);
  engine.setScreenRow(screenRow);
  return engine.series;
}

test('rows are taken, deleted and cleared; the same setting twice gives two rows', async () => {
  const engine = await startEngine('de-DE');
  const series = at(engine, FOCUSED);
  assert.equal(series.takeRow(), null);
  assert.equal(series.takeRow(), null);
  assert.equal(at(engine, { field: 3000, spread: 0, divergence: 0 }).takeRow(), null);
  assert.equal(series.size(), 3);
  assert.deepEqual(series.row(0), series.row(1));
  assert.equal(series.headings().length, series.row(0).length);
  assert.equal(series.headings()[1], 'B in mT');
  assert.equal(series.row(0)[1], '145,3');
  assert.equal(series.rowCountText(), '3 Zeilen');
  assert.equal(series.clearQuestion(), 'Die ganze Messreihe löschen (3 Zeilen)?');
  assert.equal(series.remove(0), true);
  assert.equal(series.remove(5), false);
  assert.equal(series.rowCountText(), '2 Zeilen');
  assert.equal(series.row(1)[0], '3000');
  series.clear();
  assert.equal(series.size(), 0);
});

const requests = [
  { name: 'the field up in 5 rows', request: { slider: 0, start: '100', end: '600', rows: 5 }, rows: 5, lastField: 8314 } /* 600 mT of 649,5 mT at 9000 */,
  { name: 'the spread down, decimal comma and point', request: { slider: 1, start: '2,5', end: '0.5', rows: 3 }, rows: 3 },
  { name: 'no number', request: { slider: 0, start: 'viel', end: '600', rows: 5 },
    hint: 'Start und Ende: B zwischen 0,0\u202fmT und 649,5\u202fmT.' },
  { name: 'beyond the slider', request: { slider: 2, start: '0', end: '90', rows: 4 }, hintStart: 'Start und Ende: halber Öffnungswinkel zwischen' },
  { name: 'one row', request: { slider: 0, start: '100', end: '600', rows: 1 }, hint: 'Die Anzahl der Messwerte muss zwischen 2 und 200 liegen.' },
  { name: '201 rows', request: { slider: 0, start: '100', end: '600', rows: 201 }, hint: 'Die Anzahl der Messwerte muss zwischen 2 und 200 liegen.' },
];

for (const c of requests) {
  test(`Reihe aufnehmen: ${c.name}`, async () => {
    const series = at(await startEngine('de-DE'), { field: 2013, spread: 100, divergence: 50 });
    const taken = series.take(c.request);
    if (c.hint || c.hintStart) {
      assert.equal(series.size(), 0);
      if (c.hint) assert.equal(taken.hint, c.hint);
      else assert.ok(taken.hint.startsWith(c.hintStart), taken.hint);
      return;
    }
    assert.equal(taken.hint, undefined);
    assert.equal(series.size(), c.rows);
    // The picture goes to the last setting: the last row's, the other sliders as they were.
    const keys = ['field', 'spread', 'divergence'];
    for (const [n, key] of keys.entries()) {
      if (n === c.request.slider) continue;
      assert.equal(taken.last[key], { field: 2013, spread: 100, divergence: 50 }[key]);
    }
    assert.equal(series.row(c.rows - 1)[0], String(taken.last.field));
    if (c.lastField) assert.equal(taken.last.field, c.lastField);
  });
}

test('the stored form brings the same rows back, and a bad one is refused with the reason', async () => {
  const engine = await startEngine('de-DE');
  const first = at(engine, FOCUSED);
  first.take({ slider: 0, start: '100', end: '600', rows: 6 });
  at(engine, FOCUSED, 300).takeRow();
  const stored = first.stored();
  const second = (await startEngine('de-DE')).series;
  assert.equal(second.restore(stored), null);
  assert.equal(second.tabText(), first.tabText());

  const bad = stored.replace('2013;0;100;300', '2013;0;x;300');
  assert.equal(second.restore(bad), 'Die gespeicherte Messreihe ist in Zeile 9 beschädigt und wurde nicht geladen.');
  assert.equal(second.size(), 7); // the rows stay as they were
  assert.match(second.restore('x'.repeat(70000)), /keine Messreihe dieses Programms/);
  assert.match(second.restore('Notizen'), /keine Messreihe dieses Programms/);
  assert.equal(second.size(), 7);
  // Over the row cap, and far over what the reader looks at: read up to the cap all the same.
  const many = (count) => `${stored.split('\n').slice(0, 2).join('\n')}\n${'3000;0;0;540;0\n'.repeat(count)}Ende;${count}\n`;
  for (const count of [1001, 5000]) {
    assert.equal(second.restore(many(count)), 'Die gespeicherte Messreihe hat mehr als 1000 Zeilen; die ersten 1000 sind geladen.');
    assert.equal(second.size(), 1000);
  }
});

// What two tabs made of the rows they last shared is put together by the core.
test('rows another tab kept are merged with the rows taken here', async () => {
  const tab = async () => {
    const engine = await startEngine('de-DE');
    return { engine, series: engine.series };
  };
  const [a, b] = [await tab(), await tab()];
  const take = (side, field) => at(side.engine, { field, spread: 0, divergence: 0 }).takeRow();
  const fields = ({ series }) => Array.from({ length: series.size() }, (_, n) => Number(series.row(n)[0]));
  take(a, 1000);
  take(a, 2000);
  a.series.kept();
  take(b, 5000);
  assert.deepEqual(b.series.merge(a.series.stored()), { kind: 'merged', message: 'Die Messreihe wurde zugleich in einem anderen Tab geändert; die Änderungen von dort sind übernommen.' });
  assert.deepEqual(fields(b), [1000, 2000, 5000]);
  b.series.kept();
  take(a, 3000);
  assert.equal(a.series.merge(b.series.stored()).kind, 'merged');
  assert.deepEqual(fields(a), [1000, 2000, 5000, 3000]);
  // Nothing new from the other: nothing changes.
  a.series.kept();
  assert.deepEqual(a.series.merge(a.series.stored()), { kind: '', message: '' });
  // A text that cannot be read is not merged, and not taken.
  assert.equal(a.series.merge('Notizen').kind, 'aside');
  assert.equal(a.series.size(), 4);
  // Together more rows than a series keeps: each keeps its own.
  const full = await tab();
  at(full.engine, { field: 0, spread: 0, divergence: 0 });
  for (let n = 0; n < 5; ++n) full.series.take({ slider: 0, start: '100', end: '600', rows: 200 });
  assert.equal(full.series.size(), 1000);
  take(a, 4000);
  const both = a.series.merge(full.series.stored());
  assert.equal(both.kind, 'both');
  assert.match(both.message, /mehr als 1000 Zeilen/);
  assert.deepEqual(fields(a), [1000, 2000, 5000, 3000, 4000]);
});

test('the CSV file for spreadsheets and the copied table', async () => {
  const engine = await startEngine('de-DE');
  at(engine, FOCUSED).takeRow();
  const series = at(engine, { field: 2013, spread: 300, divergence: 0 });
  series.takeRow();
  const bytes = series.csvBytes();
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  const csv = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes).slice(1);
  const lines = csv.split('\r\n');
  assert.equal(lines.length, 4); // heading, two rows, and the end of the last line
  assert.equal(lines[3], '');
  assert.equal(lines[0].split(';').length, series.headings().length);
  assert.equal(lines[1].split(';')[1], '145,3');
  const tab = series.tabText().split('\n');
  assert.equal(tab[1].split('\t').length, series.headings().length);
  assert.ok(!csv.includes('\u2212') && !csv.includes('\u202f'), 'numbers a spreadsheet takes as numbers');
});

test('the ready plots: their axes, their points and the fit beside them', async () => {
  const series = at(await startEngine('de-DE'), { field: 2013, spread: 100, divergence: 100 });
  series.take({ slider: 0, start: '100', end: '600', rows: 11 });
  const titles = series.axes();
  assert.deepEqual(series.choices(), ['r über 1/B', 'Fokusabstand über B', 'Auftreffort über p/p₀']);
  const [x, y] = series.choiceAxes(0);
  assert.deepEqual([titles[x], titles[y]], ['1/B in 1/T', 'r gemessen in cm']);
  // The frame holds the origin, so that the line through it can be seen; the line spans the frame.
  const plot = series.plot(x, y);
  assert.equal(plot.points.length, 2 * 11);
  assert.ok(plot.x.min === 0 && plot.y.min <= 0 && plot.y.max > 0, 'the origin is in the frame');
  assert.deepEqual([plot.line[0], plot.line[2]], [plot.x.min, plot.x.max]);
  assert.ok(plot.line[3] > plot.line[1]);
  assert.match(plot.lines[0], /^Steigung: /);
  assert.ok(plot.lines.some((line) => /^p = e · Steigung = 6,4\d\d\u202fMeV\/c \(p₀ = 6,491\u202fMeV\/c\)$/.test(line)));
  const [hx, hy] = series.choiceAxes(2);
  assert.deepEqual([titles[hx], titles[hy]], ['p/p₀ in %', 'x in mm']);
  assert.ok(series.plot(hx, hy).points.length > 2 * 11, 'five paths a row, where they hit the screen');
  assert.deepEqual(series.choiceAxes(7), [-1, -1]);
});

const viewports = [
  { name: 'laptop 1366 × 768', width: 1366, height: 768, side: 'right' },
  { name: 'iPad upright 768 × 1024', width: 768, height: 1024, side: 'bottom' },
  { name: 'iPad across 1024 × 768', width: 1024, height: 768, side: 'bottom' },
  { name: 'full HD 1920 × 1080', width: 1920, height: 1080, side: 'right' },
];
for (const c of viewports) {
  test(`the series' region on a ${c.name} goes ${c.side}, and the form keeps the rest`, () => {
    const placement = seriesPlacement(c.width, c.height, 1009, 685);
    assert.equal(placement.side, c.side);
    const along = c.side === 'right' ? 'width' : 'height';
    assert.equal(placement.room[along] + placement.size, c[along]);
    assert.ok(placement.size >= (c.side === 'right' ? 360 : 300));
    assert.ok(Math.min(placement.room.width / 1009, placement.room.height / 685) > 0.5);
  });
}

// Smaller than the region's least room: the form keeps half the scale it has alone, the region the rest.
for (const [width, height] of [[320, 240], [240, 320], [480, 320]]) {
  test(`on a screen of ${width} × ${height} the form keeps half its scale beside the series`, () => {
    const placement = seriesPlacement(width, height, 1009, 685);
    const alone = Math.min(width / 1009, height / 685);
    assert.ok(Math.min(placement.room.width / 1009, placement.room.height / 685) >= alone / 2 - 0.002, JSON.stringify(placement));
    assert.ok(placement.size > 0);
    const along = placement.side === 'right' ? 'width' : 'height';
    assert.equal(placement.room[along] + placement.size, { width, height }[along]);
  });
}

function storage(failure) {
  const kept = new Map();
  return {
    kept,
    setItem(key, value) {
      if (failure) throw Object.assign(new Error(failure), { name: failure });
      kept.set(key, value);
    },
    getItem: (key) => kept.get(key) ?? null,
  };
}

test('kept per page, and a full or refused storage says so', () => {
  const a = storageKey(new URL('file:///schule/physik/bahnwender.html#field=2013'));
  const b = storageKey(new URL('file:///schule/chemie/bahnwender.html?x=1'));
  assert.notEqual(a, b);
  assert.equal(a, storageKey(new URL('file:///schule/physik/bahnwender.html')));
  const fine = storage();
  assert.equal(keepSeries(fine, a, 'Reihe'), null);
  assert.equal(keptSeries(fine, a), 'Reihe');
  assert.equal(keptSeries(fine, b), null);
  assert.equal(keepSeries(storage('QuotaExceededError'), a, 'Reihe'), 'full');
  assert.equal(keepSeries(storage('SecurityError'), a, 'Reihe'), 'refused');
  assert.equal(keepSeries(null, a, 'Reihe'), 'refused');
});

test('a kept text that cannot be read goes aside under a second name with the date', () => {
  const key = storageKey(new URL('file:///schule/bahnwender.html'));
  const kept = storage();
  kept.removeItem = (k) => kept.kept.delete(k);
  const day = new Date(2024, 4, 6);
  kept.setItem(key, 'Bahnwender-Messreihe;2\n');
  assert.equal(keepAside(kept, key, 'Bahnwender-Messreihe;2\n', day), `${key}:2024-05-06`);
  assert.equal(keptSeries(kept, key), null);
  assert.equal(keptSeries(kept, `${key}:2024-05-06`), 'Bahnwender-Messreihe;2\n');
  // Another one that day takes the next number; one the storage cannot take stays where it is.
  kept.setItem(key, 'x');
  assert.equal(keepAside(kept, key, 'x', day), `${key}:2024-05-06-2`);
  const full = storage('QuotaExceededError');
  full.kept.set(key, 'y');
  assert.equal(keepAside(full, key, 'y', day), null);
  assert.equal(keptSeries(full, key), 'y');
});
