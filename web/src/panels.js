// Where the panels go around the picture, which keeps its place. Across (a screen held sideways, a
// monitor, a projector) they stand as in the form; held upright, the slider panel goes below the
// picture, as wide as it, with its values beside the sliders rather than below them, and the lower
// panel under it, its controls that do not fit the width in a second row and the motion's in a row
// of their own. Either way the slider
// panel grows downwards where its values need more room than it has (the rows of a touch screen
// take some), and what lies below it moves down with it, so that no value hides in a scroll.

import * as form from 'bahnwender-data/form.js';
import { saveValuesTouchBox, formName, place } from './touchrows.js';

const GAP = 8; // form pixels between the picture and the panels, and around them, as in the form
const INSET = 16; // form pixels from a panel's edge to its controls, as in the form
const ROW_GAP = 8; // form pixels between the lower panel's two rows when upright
// Form pixels the sliders grow by when their panel is as wide as the picture, so that a finger
// has a longer track; the values beside them keep room for their table.
const SLIDER_GROWTH = 100;

const PANELS = {
  panel1: ['Panel1', 'Panel1Instruments'],
  panel2: ['Panel2', 'Panel2Commands'],
};

const controlsOf = (panel) => PANELS[panel].flatMap((id) => [...document.getElementById(id).children])
  .filter((element) => formName(element) in form);

/** Form pixels the values box lacks for what it shows now, as it is placed now. */
export function valuesShortfall() {
  const values = document.getElementById('Label6');
  return values.hidden ? 0 : Math.max(0, values.scrollHeight - values.clientHeight);
}

// "Kreisbahn" and "Konstruktion" stand under the ray options; on a touch screen a finger's band
// of those would reach over them, so they take a row of their own at the lower panel's foot, or,
// upright, the free end of its second row.
const DRAWINGS = ['CheckBox7', 'CheckBox8'];
// "Bewegung" and its controls stand in the form's lower row beside the drawings. On a touch screen
// held sideways they join the drawings' row; held upright they take a row of their own at the
// lower panel's foot, from its left, as the form's width does not hold them beside the rest.
const MOTION = ['CheckBox9', 'Button12', 'Button13', 'Button14', 'Button15', 'ComboBox1', 'CheckBox10'];
// The row is no taller than the panel: on a phone's small screen no finger's band fits anyway, and
// a row that grew as the form shrank would shrink the form further, down to nothing.
const drawingsRowOf = (minimum) => (minimum > 0 ? Math.min(minimum, form.Panel2.h) + ROW_GAP : 0);

/**
 * The panels as in the form, the slider panel (and what is below it) grown by `growth`; with
 * controls at least `minimum` form pixels tall (a touch screen), the drawings' row below.
 */
export function acrossArrangement(growth, minimum = 0) {
  const { Panel1, Panel2 } = form;
  const [width, height] = form.extent;
  const drawingsRow = drawingsRowOf(minimum);
  return {
    panel1: { ...Panel1, h: Panel1.h + growth },
    panel2: { ...Panel2, y: Panel2.y + growth, h: Panel2.h + drawingsRow },
    valuesGrowth: growth,
    secondRow: 0,
    drawingsRow,
    extent: [width, height + growth + drawingsRow],
  };
}

/**
 * The upright arrangement for a slider panel whose rows end at rowsBottom (in the panel), its
 * values grown by `growth`, and controls at least `minimum` form pixels tall.
 */
export function uprightArrangement(rowsBottom, growth, minimum) {
  const picture = form.Image1;
  const width = picture.w;
  const panel1 = { x: picture.x, y: picture.y + picture.h + GAP, w: width, h: Math.ceil(rowsBottom + growth) + GAP };
  const names = controlsOf('panel2').map(formName);
  const band = (name) => Math.max(form[name].h, minimum);
  const { Button1 } = form;
  // The second row (Start, Info) lies below the form's rows: below the first one's finger bands on
  // a touch screen (the lower row's controls go elsewhere there), else below the lower row.
  const lowerRow = names.filter((name) => !MOTION.includes(name) && form[name].y >= Button1.y + Button1.h / 2);
  const lowerRowBottom = minimum > 0 || !lowerRow.length ? 0 : Math.max(...lowerRow.map((name) => form[name].y + form[name].h));
  const secondRow = Math.max(Math.max(...names.map(band)) + ROW_GAP, lowerRowBottom + ROW_GAP - Button1.y);
  const secondRowBottom = Button1.y + Button1.h / 2 + secondRow + band('Button1') / 2;
  const motionBand = Math.max(...MOTION.map(band));
  const motionRow = { top: secondRowBottom + ROW_GAP, band: motionBand, shift: form.CheckBox9.x - INSET };
  const panel2 = { x: picture.x, y: panel1.y + panel1.h + GAP, w: width, h: Math.ceil(motionRow.top + motionBand + ROW_GAP) };
  return {
    panel1, panel2, valuesGrowth: growth, secondRow, drawingsRow: 0, drawingsBeside: minimum > 0, motionRow,
    extent: [picture.x + width + GAP, panel2.y + panel2.h + GAP],
  };
}

/**
 * Where the values box stands beside the slider panel's rows when upright, in the panel, and by
 * how much the sliders grow then (touchrows.js).
 */
export function valuesBeside() {
  const left = Math.max(...[form.ScrollBar1, form.Button7, form.CheckBox3].map((c) => c.x + c.w)) + SLIDER_GROWTH + INSET;
  return { x: left, y: INSET, w: form.Image1.w - left - INSET, sliderGrowth: SLIDER_GROWTH };
}

/** Puts the panels where the arrangement has them. */
export function arrangePanels(arrangement) {
  for (const [panel, ids] of Object.entries(PANELS)) {
    for (const id of ids) place(document.getElementById(id), arrangement[panel]);
  }
  const values = document.getElementById('Label6');
  const bottom = parseFloat(values.style.getPropertyValue('--y')) + parseFloat(values.style.getPropertyValue('--h'));
  values.style.setProperty('--h', `${parseFloat(values.style.getPropertyValue('--h')) + arrangement.valuesGrowth}px`);
  // The commands under the values move down as far as the values grew.
  for (const control of controlsOf('panel1')) {
    const y = parseFloat(control.style.getPropertyValue('--y'));
    if (control !== values && y >= bottom) control.style.setProperty('--y', `${y + arrangement.valuesGrowth}px`);
  }
  // The screen lies over the picture, in the slider panel's coordinates.
  const screen = document.getElementById('Shape1');
  screen.style.setProperty('--x', `${form.PaintBox1.x - arrangement.panel1.x - 1}px`);
  screen.style.setProperty('--y', `${form.PaintBox1.y - arrangement.panel1.y - 1}px`);
  // Upright, the lower panel's controls beyond its width move into a second row, from its left.
  const controls = controlsOf('panel2');
  // On a touch screen "mit Messwerten" has a place of its own (touchrows.js).
  const touchBox = (control) => arrangement.coarse && formName(control) === 'CheckBox6';
  // Across, each in the middle of its finger's band, which ends half a row's gap above the panel's
  // foot; upright, level with the ray options in the second row, at its right end.
  const drawingsBox = (control) => {
    const box = form[formName(control)];
    if (arrangement.drawingsBeside) {
      const row = DRAWINGS.map((name) => form[name]);
      const after = row.slice(row.indexOf(box) + 1).reduce((sum, b) => sum + INSET + b.w, 0);
      const middle = form.CheckBox4.y + form.CheckBox4.h / 2 + arrangement.secondRow;
      return { ...box, x: arrangement.panel2.w - INSET - after - box.w, y: middle - box.h / 2 };
    }
    const band = arrangement.drawingsRow - ROW_GAP;
    return { ...box, y: arrangement.panel2.h - ROW_GAP / 2 - band + (band - box.h) / 2 };
  };
  const inMotionRow = (control) => arrangement.motionRow && MOTION.includes(formName(control));
  // In the motion's own row the buttons follow "Bewegung" as in the form, "Pfeile" stands at the
  // row's right end and the slow motion takes the room between, for its words in the larger type
  // of an upright phone.
  const motionBox = (control) => {
    const name = formName(control);
    const box = form[name];
    const { top, band, shift } = arrangement.motionRow;
    const y = top + (band - box.h) / 2;
    const arrowsX = arrangement.panel2.w - INSET - form.CheckBox10.w;
    const choiceX = form.Button15.x + form.Button15.w - shift + INSET;
    if (name === 'CheckBox10') return { ...box, x: arrowsX, y };
    if (name === 'ComboBox1') return { ...box, x: choiceX, y, w: Math.max(box.w, arrowsX - INSET - choiceX) };
    return { ...box, x: box.x - shift, y };
  };
  const inDrawingsRow = (control) => (arrangement.drawingsRow > 0 && [...DRAWINGS, ...MOTION].includes(formName(control)))
    || (arrangement.drawingsBeside && DRAWINGS.includes(formName(control)));
  const boxOf = (control) => (touchBox(control) ? saveValuesTouchBox()
    : inMotionRow(control) ? motionBox(control)
      : inDrawingsRow(control) ? drawingsBox(control) : form[formName(control)]);
  const width = arrangement.panel2.w - INSET;
  const beyond = arrangement.secondRow
    ? controls.filter((c) => !inDrawingsRow(c) && !inMotionRow(c) && boxOf(c).x + boxOf(c).w > width) : [];
  const shift = beyond.length ? Math.min(...beyond.map((c) => boxOf(c).x)) - INSET : 0;
  for (const control of controls) {
    const { x, y, w, h } = boxOf(control);
    place(control, beyond.includes(control) ? { x: x - shift, y: y + arrangement.secondRow, w, h } : { x, y, w, h });
    if (formName(control) === 'CheckBox6') control.style.whiteSpace = touchBox(control) ? 'normal' : '';
  }
}
