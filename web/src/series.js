// The measurement series, as the window's "Messreihe": "Messwert übernehmen" in the slider panel,
// and a region of its own with the table, the commands on its rows, "Reihe aufnehmen", the plot with
// its fitted line and the ways out (CSV file, clipboard, PNG). The rows live in the engine; every
// change is kept in the browser's local storage at once. Two tabs of one page share the kept rows:
// each hears the other's writes (the storage event) and looks before it writes, and what both
// changed is merged by the core, never written over.

import * as say from 'bahnwender-data/texts/series/window.js';
import * as kept from 'bahnwender-data/texts/series/store.js';
import { heading } from 'bahnwender-data/texts/series.js';
import { unit as fieldUnit } from 'bahnwender-data/texts/series/columns/field.js';
import { unit as spreadUnit } from 'bahnwender-data/texts/series/columns/spread.js';
import { unit as divergenceUnit } from 'bahnwender-data/texts/series/columns/divergence.js';
import { Label1, Label2, Label3 } from 'bahnwender-data/form.js';
import { fill } from './fill.js';
import { downloadPng } from './picture.js';
import { createSeriesPlot } from './seriesplot.js';
import { storageKey, localStore, keepSeries, keptSeries, keepAside, storageProblem } from './seriesstore.js';

const byId = (id) => document.getElementById(id);

function option(text, value) {
  const made = document.createElement('option');
  made.textContent = text;
  made.value = String(value);
  return made;
}

function download(bytes, fileName, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = fileName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

/**
 * Wires the series. positions(): the sliders' positions; screenRow(): the screen's row;
 * applySetting(wanted): moves the sliders and makes one run; fit(): fits the form anew, as the
 * region opens or closes. Returns { restore }, to be called once after the first frame.
 */
export function wireSeries({ engine, positions, screenRow, applySetting, fit }) {
  const series = engine.series;
  const region = byId('series');
  const openButton = byId('Button11');
  const scroll = byId('series-scroll');
  const table = byId('series-table');
  const body = table.tBodies[0];
  const message = byId('series-message');
  const deleteButton = byId('series-delete');
  const leaveOutButton = byId('series-leave-out');
  const originBox = byId('series-origin');
  const clearButton = byId('series-clear');
  const hint = byId('series-hint');
  const [choice, xAxis, yAxis] = ['series-choice', 'series-x', 'series-y'].map(byId);
  const question = byId('series-question');
  const copyText = byId('series-copy-text');
  const plot = createSeriesPlot(byId('series-plot'), byId('series-fit'), engine);
  const store = localStore();
  const key = storageKey(location);
  const axisTitles = series.axes();
  let selected = -1;
  let shownRows = 0;
  let storeFailing = false;
  // The text the storage held when this page last read or wrote it; null for none.
  let known = null;
  // An unreadable text could not be kept aside: nothing is written over it.
  let storeRefused = false;

  // The table's head, once: the row's number, then the core's headings with their units.
  table.tHead.rows[0].replaceChildren(...[say.rowNumber, ...series.headings()].map((heading) => {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.textContent = heading;
    return cell;
  }));
  const sliders = [[Label1.text, fieldUnit], [Label2.text, spreadUnit], [Label3.text, divergenceUnit]];
  byId('series-slider').replaceChildren(...sliders.map(([name, unit], n) => option(fill(heading, name, unit), n)));
  series.choices().forEach((name, n) => choice.append(option(name, n)));
  choice.append(option(say.ownAxes, -1));
  for (const select of [xAxis, yAxis]) axisTitles.forEach((title, n) => select.append(option(title, n)));

  function showMessage(text) {
    message.textContent = text;
    message.hidden = !text;
  }

  /** Keeps a text that cannot be read (or not be merged) aside; the message says where, or why not. */
  function setAside(reason, text) {
    const aside = keepAside(store, key, text);
    storeRefused = aside === null;
    showMessage(`${reason} ${aside === null ? kept.notKeptAside : fill(kept.keptAsideStorage, aside)}`);
    setOpen(true);
  }

  /** Takes in what another tab kept since this one last read or wrote the storage. */
  function takeOthers(text) {
    const merged = series.merge(text);
    if (merged.kind === 'aside' || merged.kind === 'both') {
      setAside(merged.message, text);
      return;
    }
    known = text;
    if (merged.kind === 'merged') {
      showRows();
      showMessage(merged.message);
    }
  }

  function keep() {
    if (storeRefused) return;
    const there = keptSeries(store, key);
    if (there !== null && there !== known) takeOthers(there);
    if (storeRefused) return;
    const stored = series.stored();
    const problem = keepSeries(store, key, stored);
    if (problem === null) {
      known = stored;
      series.kept();
      // Said while it failed; kept again, it no longer holds.
      if (storeFailing) showMessage('');
    } else if (!storeFailing) {
      showMessage(fill(say.storeFailed, problem === 'full' ? say.storageFull : say.storageRefused));
      setOpen(true);
    }
    storeFailing = problem !== null;
  }

  function rowElement(index) {
    const row = document.createElement('tr');
    const number = document.createElement('th');
    number.scope = 'row';
    number.textContent = String(index + 1);
    row.append(number);
    // A row left out of the fitted line stays in the table, marked and named so.
    if (series.leftOut(index)) {
      row.classList.add('left-out');
      number.title = say.leftOutRow;
      number.setAttribute('aria-description', say.leftOutRow);
    }
    for (const text of series.row(index)) {
      const cell = document.createElement('td');
      cell.textContent = text;
      row.append(cell);
    }
    return row;
  }

  function select(index) {
    body.rows[selected]?.removeAttribute('aria-current');
    selected = index >= 0 && index < body.rows.length ? index : -1;
    deleteButton.disabled = selected < 0;
    leaveOutButton.disabled = selected < 0;
    const out = selected >= 0 && series.leftOut(selected);
    leaveOutButton.textContent = out ? say.takeIn : say.leaveOut;
    leaveOutButton.setAttribute('aria-pressed', String(out));
    if (selected < 0) return;
    const row = body.rows[selected];
    row.setAttribute('aria-current', 'true');
    row.scrollIntoView?.({ block: 'nearest' });
  }

  function plotNow() {
    plot.show(Number(xAxis.value), Number(yAxis.value));
  }

  /** Shows the rows after a change; grown at the end, only the new rows are made. */
  function showRows({ appended } = {}) {
    const count = series.size();
    if (appended && count >= shownRows) {
      for (let n = shownRows; n < count; ++n) body.append(rowElement(n));
    } else {
      body.replaceChildren(...Array.from({ length: count }, (_, n) => rowElement(n)));
    }
    shownRows = count;
    byId('series-empty').hidden = count > 0;
    clearButton.disabled = count === 0;
    byId('series-count').textContent = series.rowCountText();
    // The newest row is the one to see.
    select(appended ? count - 1 : Math.min(selected, count - 1));
    if (appended) scroll.scrollTop = scroll.scrollHeight;
    if (!region.hidden) plotNow();
  }

  function changed(how) {
    showRows(how);
    keep();
  }

  function setOpen(open) {
    if (open === !region.hidden) return;
    region.hidden = !open;
    document.documentElement.classList.toggle('series-open', open);
    openButton.setAttribute('aria-expanded', String(open));
    fit();
    if (open) {
      plotNow();
      plot.resize();
    }
  }

  function chooseAxes() {
    const ready = series.choices().findIndex((_, n) => {
      const [x, y] = series.choiceAxes(n);
      return x === Number(xAxis.value) && y === Number(yAxis.value);
    });
    choice.value = String(ready);
    plotNow();
  }

  function choosePlot() {
    const [x, y] = series.choiceAxes(Number(choice.value));
    if (x >= 0) {
      xAxis.value = String(x);
      yAxis.value = String(y);
    }
    plotNow();
  }

  function takeRow() {
    const refused = series.takeRow(positions(), screenRow());
    if (refused) {
      showMessage(refused);
      setOpen(true);
      return;
    }
    setOpen(true);
    changed({ appended: true });
  }

  byId('Button10').addEventListener('click', takeRow);
  openButton.addEventListener('click', () => setOpen(region.hidden));
  byId('series-close').addEventListener('click', () => {
    setOpen(false);
    openButton.focus();
  });

  // "Aufnehmen" is the form's button, so Enter in a field presses it too; the form itself is never
  // sent, which a sandboxed frame without allow-forms would not even let it be.
  byId('series-take').addEventListener('submit', (event) => event.preventDefault());
  byId('series-take').querySelector('button[type=submit]').addEventListener('click', (event) => {
    event.preventDefault();
    const request = {
      slider: Number(byId('series-slider').value),
      start: byId('series-start').value,
      end: byId('series-end').value,
      rows: Math.round(Number(byId('series-rows').value)),
    };
    const taken = series.take(request, positions(), screenRow());
    hint.textContent = taken.hint ?? '';
    if (taken.hint) return;
    changed({ appended: true });
    applySetting(taken.last);
  });

  // Rows are chosen by a click, or with the arrow keys in the table; Delete deletes the chosen one.
  body.addEventListener('click', (event) => {
    const row = event.target.closest('tr');
    if (row) select(row.sectionRowIndex);
  });
  scroll.addEventListener('keydown', (event) => {
    const last = body.rows.length - 1;
    const moves = { ArrowDown: selected + 1, ArrowUp: selected - 1, Home: 0, End: last };
    if (event.key in moves && last >= 0) {
      event.preventDefault();
      select(Math.max(0, Math.min(last, moves[event.key] < 0 && selected < 0 ? last : moves[event.key])));
    } else if (event.key === 'Delete' && selected >= 0) {
      event.preventDefault();
      deleteButton.click();
    }
  });
  deleteButton.addEventListener('click', () => {
    if (selected < 0 || !series.remove(selected)) return;
    changed();
  });
  // Leaves the chosen row out of the fitted line, or takes it in again; the flag is stored with the rows.
  leaveOutButton.addEventListener('click', () => {
    if (selected < 0 || !series.setLeftOut(selected, !series.leftOut(selected))) return;
    changed();
  });
  originBox.addEventListener('change', () => {
    series.setThroughOrigin(originBox.checked);
    if (!region.hidden) plotNow();
  });

  clearButton.addEventListener('click', () => {
    byId('series-question-text').textContent = series.clearQuestion();
    question.showModal();
  });
  question.addEventListener('click', (event) => {
    const answer = event.target.closest('button')?.value;
    if (!answer) return;
    question.close();
    if (answer === 'yes') {
      series.clear();
      changed();
    }
    clearButton.focus();
  });

  byId('series-csv').addEventListener('click', () => download(series.csvBytes(), say.csvFile, 'text/csv;charset=utf-8'));
  byId('series-png').addEventListener('click', () => downloadPng(plot.picture(), say.plotFile));
  byId('series-copy').addEventListener('click', async () => {
    const text = series.tabText();
    copyText.hidden = true;
    try {
      await navigator.clipboard.writeText(text);
      showMessage(say.copied);
    } catch {
      // Refused (no secure context, no permission, an older browser): the text is shown selected,
      // and the browser's own copy command is tried on it.
      copyText.value = text;
      copyText.hidden = false;
      copyText.select();
      const copied = document.execCommand?.('copy') ?? false;
      showMessage(copied ? say.copied : say.copyRefused);
      if (copied) copyText.hidden = true;
    }
  });

  choice.addEventListener('change', choosePlot);
  xAxis.addEventListener('change', chooseAxes);
  yAxis.addEventListener('change', chooseAxes);
  choice.value = '0';
  choosePlot();
  new ResizeObserver(() => plot.resize()).observe(byId('series-plot'));
  showRows();

  // Another tab of this page kept its rows: they are merged here at once; what cannot be read or
  // merged waits for the next write here, which keeps it aside.
  window.addEventListener('storage', (event) => {
    if (event.storageArea !== store || event.key !== key || event.newValue === null || event.newValue === known) return;
    const merged = series.merge(event.newValue);
    if (merged.kind === 'aside' || merged.kind === 'both') return;
    known = event.newValue;
    if (merged.kind === 'merged') {
      showRows();
      showMessage(merged.message);
    }
    // What only this tab had goes into the storage too.
    if (series.stored() !== event.newValue) keep();
  });

  return {
    /**
     * Takes up the series kept by an earlier visit. A kept text that cannot be read is kept aside
     * first (of a series over the row cap, the rows up to the cap are taken and kept at once);
     * where nothing can be kept, the page says so now, not at the first row.
     */
    restore() {
      if (storageProblem(store) === 'refused') {
        storeFailing = true;
        showMessage(kept.noStorage);
        setOpen(true);
        return;
      }
      const text = keptSeries(store, key);
      if (text === null) return;
      const problem = series.restore(text);
      if (!problem) {
        known = text;
        showRows();
        return;
      }
      setAside(problem, text);
      if (series.size() > 0) {
        showRows();
        keep();
      }
    },
  };
}
