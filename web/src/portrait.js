// Held upright, a tablet shows the form's picture across its width and the panels below it: the
// slider panel as wide as the picture, its values beside the sliders rather than below them, and
// the lower panel under it, its buttons that do not fit the width in a second row. The picture
// keeps its place, so only the panels move.

import * as form from 'bahnwender-data/form.js';

const GAP = 8; // form pixels between the picture and the panels, and around them, as in the form
const INSET = 16; // form pixels from a panel's edge to its controls, as in the form
const ROW_GAP = 8; // form pixels between the lower panel's two rows
// Form pixels the sliders grow by when their panel is as wide as the picture, so that a finger
// has a longer track; the values beside them keep room for their table.
const SLIDER_GROWTH = 100;

const PANELS = {
  Panel1: ['Panel1', 'Panel1Instruments'],
  Panel2: ['Panel2', 'Panel2Commands'],
};

function place(element, { x, y, w, h }) {
  Object.entries({ '--x': x, '--y': y, '--w': w, '--h': h })
    .forEach(([name, value]) => element.style.setProperty(name, `${value}px`));
}

// The name of an element's control in the form: a check box's label stands for its box.
const formName = (element) => element.id || element.querySelector('input')?.id;
const controlsOf = (panel) => PANELS[panel].flatMap((id) => [...document.getElementById(id).children])
  .filter((element) => formName(element) in form);

/**
 * The upright arrangement for a slider panel whose rows end at rowsBottom (in the panel) and
 * controls at least `minimum` form pixels tall: where each panel goes, and the form's extent.
 */
export function portraitArrangement(rowsBottom, minimum) {
  const picture = form.Image1;
  const width = picture.w;
  const panel1 = { x: picture.x, y: picture.y + picture.h + GAP, w: width, h: Math.ceil(rowsBottom) + GAP };
  const pitch = Math.max(...controlsOf('Panel2').map((c) => Math.max(form[formName(c)].h, minimum))) + ROW_GAP;
  const panel2 = { x: picture.x, y: panel1.y + panel1.h + GAP, w: width, h: form.Panel2.h + pitch };
  return { panel1, panel2, pitch, extent: [picture.x + width + GAP, panel2.y + panel2.h + GAP] };
}

/**
 * Where the values box stands beside the slider panel's rows, in the panel, and by how much the
 * sliders grow (touchrows.js).
 */
export function valuesBeside() {
  const left = Math.max(...[form.ScrollBar1, form.Button7, form.CheckBox3].map((c) => c.x + c.w)) + SLIDER_GROWTH + INSET;
  return { x: left, y: INSET, w: form.Image1.w - left - INSET, sliderGrowth: SLIDER_GROWTH };
}

/** Puts the panels where the arrangement has them, or (null) back where the form has them. */
export function arrangePanels(arrangement) {
  for (const [panel, ids] of Object.entries(PANELS)) {
    const box = arrangement ? arrangement[panel.toLowerCase()] : form[panel];
    for (const id of ids) place(document.getElementById(id), box);
  }
  // The screen lies over the picture, in the slider panel's coordinates.
  const panel1 = arrangement ? arrangement.panel1 : form.Panel1;
  const screen = document.getElementById('Shape1');
  screen.style.setProperty('--x', `${form.PaintBox1.x - panel1.x - 1}px`);
  screen.style.setProperty('--y', `${form.PaintBox1.y - panel1.y - 1}px`);
  // The lower panel's controls beyond its width move into a second row, from its left.
  const controls = controlsOf('Panel2');
  const boxOf = (control) => form[formName(control)];
  const beyond = arrangement ? controls.filter((c) => boxOf(c).x + boxOf(c).w > arrangement.panel2.w - INSET) : [];
  const shift = beyond.length ? Math.min(...beyond.map((c) => boxOf(c).x)) - INSET : 0;
  for (const control of controls) {
    const { x, y, w, h } = boxOf(control);
    place(control, beyond.includes(control) ? { x: x - shift, y: y + arrangement.pitch, w, h } : { x, y, w, h });
  }
}
