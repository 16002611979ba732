// The measuring instruments of the slider panel, as in the window: the presets, the "Messwerte"
// values (with the slider labels' values and a number box per slider), the screen line and the cm
// grid. Every text with a number comes from the core; with every instrument off the page is as
// without them.

import * as form from 'bahnwender-data/form.js';
import { drawMarks } from './marks.js';
import { createScreenLine } from './screen.js';

const byId = (id) => document.getElementById(id);

function element(tag, text, className) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  if (className) node.className = className;
  return node;
}

/** Writes a text into an element whose only child is its text, without making new nodes. */
function setText(node, text) {
  const shown = node.firstChild;
  if (shown && shown.nodeType === Node.TEXT_NODE && !shown.nextSibling) {
    if (shown.data !== text) shown.data = text;
  } else {
    node.textContent = text;
  }
}

/**
 * Shows the engine's reading in the panel's values box: lines, a table of the rays, the focus.
 * Its elements are made once and afterwards only their texts change: Chromium keeps a little of
 * every new table head whose style it computes, so a table made anew on every slider step made
 * the page grow without end.
 */
function showValues(box, reading) {
  const [beam, table, screen, focus] = box.children;
  if (!table) {
    const made = element('table');
    const head = made.createTHead().insertRow();
    for (const column of reading.columns) head.append(element('th', column));
    const body = made.createTBody();
    for (const cells of reading.rays) {
      const row = body.insertRow();
      for (const cell of cells) row.append(element('td', cell));
    }
    box.replaceChildren(
      element('p', reading.beam.join('\n')),
      made,
      element('p', reading.screen.join('\n')),
      element('p', reading.focus, 'focus'),
    );
    return;
  }
  setText(beam, reading.beam.join('\n'));
  reading.columns.forEach((column, n) => setText(table.tHead.rows[0].cells[n], column));
  reading.rays.forEach((cells, r) => cells.forEach((cell, n) => setText(table.tBodies[0].rows[r].cells[n], cell)));
  setText(screen, reading.screen.join('\n'));
  setText(focus, reading.focus);
}

/**
 * Wires the instruments. sliders: the three range inputs; positions(): their positions;
 * applySetting(wanted): sets the sliders to { field, spread, divergence } and makes one run.
 * Returns update(), to be called after every run.
 */
export function wireInstruments({ engine, area, sliders, positions, applySetting }) {
  const [values, screenShown, grid] = ['CheckBox1', 'CheckBox2', 'CheckBox3'].map(byId);
  const valuesBox = byId('Label6');
  const labels = ['Label1', 'Label2', 'Label3'].map(byId);
  const boxes = ['SpinEdit1', 'SpinEdit2', 'SpinEdit3'].map(byId);
  const screenCanvas = byId('Shape1');
  const screen = createScreenLine(screenCanvas, engine.screenRows(), form.CheckBox2.text, engine.screenRowText, update);

  function update() {
    if (!values.checked && !screenShown.checked) return;
    const { field, spread, divergence } = positions();
    const reading = engine.reading(field, spread, divergence, screen.row());
    if (screenShown.checked) screen.setHits(reading.hits);
    if (!values.checked) return;
    showValues(valuesBox, reading);
    reading.sliderValues.forEach((value, n) => {
      labels[n].textContent = `${form[labels[n].id].text}\n${value}`;
    });
    boxes.forEach((box, n) => { box.value = sliders[n].value; });
  }

  function showSliderValues(shown) {
    labels.forEach((label, n) => {
      const stored = form[label.id];
      const [x, y, w, h] = shown ? stored.valuesBox : [stored.x, stored.y, stored.w, stored.h];
      Object.entries({ '--x': x, '--y': y, '--w': w, '--h': h }).forEach(([name, v]) => label.style.setProperty(name, `${v}px`));
      if (!shown) label.textContent = stored.text;
      boxes[n].hidden = !shown;
    });
  }

  function layMarks() {
    area.setMarks((context) => drawMarks(context, { grid: grid.checked, fieldSign: values.checked }, engine.gridLabel));
  }

  for (const button of ['Button5', 'Button6', 'Button7'].map(byId)) {
    button.addEventListener('click', () => applySetting({
      field: Number(button.dataset.field),
      spread: Number(button.dataset.spread),
      divergence: Number(button.dataset.divergence),
    }));
  }

  values.addEventListener('change', () => {
    valuesBox.hidden = !values.checked;
    showSliderValues(values.checked);
    layMarks();
    update();
  });
  screenShown.addEventListener('change', () => {
    screenCanvas.hidden = !screenShown.checked;
    update();
  });
  grid.addEventListener('change', layMarks);

  // A typed position is taken whole and within the slider's range; what is no number at all
  // gives way to the slider's position again.
  boxes.forEach((box, n) => {
    const slider = sliders[n];
    function take() {
      const typed = box.valueAsNumber;
      if (!Number.isFinite(typed)) {
        box.value = slider.value;
        return;
      }
      const wanted = Math.min(Number(slider.max), Math.max(Number(slider.min), Math.round(typed)));
      box.value = String(wanted);
      if (wanted === Number(slider.value)) return;
      slider.value = String(wanted);
      slider.dispatchEvent(new Event('input'));
    }
    box.addEventListener('change', take);
    box.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') take();
    });
  });

  /** The screen's row, where it stands whether it is shown or not. */
  update.screenRow = () => screen.row();
  return update;
}
