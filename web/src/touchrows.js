// On touch screens every control is at least 44 CSS pixels tall: style.css grows each one about its
// middle. In the slider panel that would make rows reach into each other (the presets over the
// third slider and over the check boxes), so there the rows move apart: each row's band starts
// below the band of the row above, a typing box stands beside its slider, which gives up room for
// it, each slider's label stays above it, and the values below give up the height the rows took, and
// what the commands under them take.
// With a mouse the form's own layout holds.

import * as form from 'bahnwender-data/form.js';

const ROW_GAP = 2; // form pixels between the touch bands of two rows
const BESIDE_GAP = 4; // form pixels between a slider and its typing box

/** The name of an element's control in the form: a check box's label stands for its box. */
export const formName = (element) => element.id || element.querySelector('input')?.id;

/** Puts an element at a box of the form (its custom properties, style.css). */
export function place(element, { x, y, w, h }) {
  Object.entries({ '--x': x, '--y': y, '--w': w, '--h': h })
    .forEach(([name, value]) => element.style.setProperty(name, `${value}px`));
}

/**
 * Lays out the slider panel's controls for a finger (coarse) or as the form has them. minimum is
 * the least height of a control, in form pixels. valuesBeside: where the values box goes when
 * the panel is laid out otherwise (panels.js), { x, y, w } in the panel, beside the rows and
 * down to their bottom, and by how much the sliders grow then (sliderGrowth, the typing boxes
 * moving with their right ends); else the box stays below the rows. Returns the rows' bottom.
 */
export function layOutPanelRows(coarse, minimum, valuesBeside = null) {
  const sliders = [...document.querySelectorAll('#Panel1 .scrollbar')];
  const instruments = [...document.querySelectorAll('#Panel1Instruments :is(.button, .spin, .check)')];
  const values = document.getElementById('Label6');
  const boxes = new Map([...sliders, ...instruments, values].map((element) => {
    const { x, y, w, h } = form[formName(element)];
    return [element, { x, y, w, h }];
  }));
  // A slider's label stands above it, two lines tall while it shows the value too (instruments.js).
  const valuesShown = document.getElementById('CheckBox1').checked;
  const labels = [...document.querySelectorAll('#Panel1 .slider-label')];
  for (const label of labels) {
    const stored = form[label.id];
    const [x, y, w, h] = valuesShown ? stored.valuesBox : [stored.x, stored.y, stored.w, stored.h];
    boxes.set(label, { x, y, w, h, own: true });
  }

  let bottom = Math.max(...[...sliders, ...instruments].map((element) => {
    const { y, h } = boxes.get(element);
    return y + h;
  }));
  const growth = valuesBeside?.sliderGrowth ?? 0;
  for (const element of [...sliders, ...labels]) boxes.get(element).w += growth;
  for (const element of instruments.filter((e) => e.classList.contains('spin'))) boxes.get(element).x += growth;
  const shown = [...labels, ...sliders, ...instruments].filter((element) => !element.hidden);
  // The commands under the values ("Messwert übernehmen", "Messreihe …").
  const under = shown.filter((element) => boxes.get(element).y >= boxes.get(values).y + boxes.get(values).h);
  if (coarse) {
    for (const typingBox of shown.filter((element) => element.classList.contains('spin'))) {
      const slider = boxes.get(document.getElementById(typingBox.dataset.slider).closest('.scrollbar'));
      const typing = boxes.get(typingBox);
      typing.y = slider.y + (slider.h - typing.h) / 2;
      slider.w = typing.x - BESIDE_GAP - slider.x;
    }
    // The commands under the values keep to the panel's foot; the values give up the height.
    const valuesBottom = boxes.get(values).y + boxes.get(values).h;
    let underTop = valuesBottom + ROW_GAP;
    for (const element of under) {
      const box = boxes.get(element);
      const band = Math.max(box.h, minimum);
      const top = Math.min(box.y + box.h / 2 - band / 2, form.Panel1.h - 2 - band);
      box.y = top + (band - box.h) / 2;
      underTop = Math.min(underTop, top);
    }
    // Rows: the controls with one middle, from the top down.
    const rows = new Map();
    for (const element of shown.filter((e) => !under.includes(e))) {
      const { y, h } = boxes.get(element);
      const middle = y + h / 2;
      rows.set(middle, [...(rows.get(middle) ?? []), element]);
    }
    bottom = -Infinity;
    for (const [middle, row] of [...rows].sort((a, b) => a[0] - b[0])) {
      // A label keeps its height: it is read, not touched.
      const band = Math.max(...row.map((element) => {
        const box = boxes.get(element);
        return box.own ? box.h : Math.max(box.h, minimum);
      }));
      const top = Math.max(middle - band / 2, bottom + ROW_GAP);
      for (const element of row) boxes.get(element).y += top - (middle - band / 2);
      bottom = top + band;
    }
    if (!valuesBeside) {
      const below = boxes.get(values);
      const top = Math.max(below.y, bottom + ROW_GAP);
      below.h = Math.max(0, Math.min(below.y + below.h, underTop - ROW_GAP) - top);
      below.y = top;
    }
  }
  if (valuesBeside) {
    // The values and the commands under them stand beside the rows, the commands at their foot.
    const { x, y, w } = valuesBeside;
    let valuesBottom = bottom;
    for (const element of under) {
      const box = boxes.get(element);
      const band = coarse ? Math.max(box.h, minimum) : box.h;
      box.x += x - form.Label6.x;
      box.y = bottom - band + (band - box.h) / 2;
      valuesBottom = Math.min(valuesBottom, bottom - band - ROW_GAP);
    }
    boxes.set(values, { x, y, w, h: Math.max(0, valuesBottom - y) });
  }
  boxes.forEach((box, element) => place(element, box));

  return bottom;
}

/**
 * Where "mit Messwerten" stands on a touch screen, in the lower panel: under "Bild speichern" the
 * finger's band of the button would reach over it, so it takes the room between Start and Info
 * ("Ende" has no place in the page), its words on two lines if need be.
 */
export function saveValuesTouchBox() {
  const { h } = form.CheckBox6;
  const left = form.Button1.x + form.Button1.w + BESIDE_GAP;
  return { x: left, y: form.Button9.y + (form.Button9.h - h) / 2, w: form.Button2.x - BESIDE_GAP - left, h };
}
