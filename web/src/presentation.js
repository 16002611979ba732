// The commands for the front of the class and the worksheet: "Farben nach Impuls", "Zeitmarken",
// projector mode, "Bild speichern", copying and printing, and the keys of the window's commands
// (their shortcuts in the form), each named in its control's tooltip.

import { copyShortcut, printShortcut } from 'bahnwender-data/texts/picture.js';
import * as keyNames from 'bahnwender-data/texts/keys.js';
import { fill } from './fill.js';
import { keyLabel } from './keynames.js';
import { createRayLayer } from './raylayer.js';
import { FITTED } from './layout.js';
import { createProjectorStrip } from './strip.js';
import * as grid from 'bahnwender-data/look/grid.js';
import * as legend from 'bahnwender-data/look/legend.js';
import { captionText, drawPictureWithCaption, downloadPng, canCopyPictures, copyPng } from './picture.js';

// Keys that browsers keep for themselves (a new tab, a new window, closing the tab): a page never
// sees them, so its tooltips do not offer them.
const BROWSER_KEYS = new Set(['Ctrl+T', 'Ctrl+N', 'Ctrl+W']);

/** The key sequence of a keyboard event as the form writes shortcuts: "Ctrl+S", "F1". */
function keySequence(event) {
  const key = event.key.length === 1 ? event.key.toUpperCase() : event.key;
  return [event.ctrlKey || event.metaKey ? 'Ctrl' : '', event.altKey ? 'Alt' : '', event.shiftKey ? 'Shift' : '', key]
    .filter(Boolean)
    .join('+');
}

/** Adds the shortcut to the tooltip of the control (of a check box: of its label). */
function showShortcut(control, extraLines = []) {
  const holder = control.type === 'checkbox' ? control.closest('label') : control;
  const key = control.dataset.shortcut;
  const lines = [key && !BROWSER_KEYS.has(key) ? `${holder.title} (${keyLabel(key, keyNames)})` : holder.title, ...extraLines];
  holder.title = lines.join('\n');
}

/**
 * Wires the controls. `positions()` gives the sliders' positions; `fit()` fits the form to the
 * window anew; `instruments()` the instruments (the screen's row, its picture, the grid labels'
 * size). Returns what the page calls after every run and every move of the screen.
 */
export function wirePresentation({ form, canvas, area, engine, positions, fit, instruments }) {
  const root = document.documentElement;
  const [coloursBox, marksBox, projectorButton, saveButton] = ['CheckBox4', 'CheckBox5', 'Button8', 'Button9']
    .map((id) => document.getElementById(id));
  const layer = createRayLayer(document.getElementById('rays'), document.getElementById('ground'), canvas, engine,
    (context) => area.paintReadout(context));
  area.onGroundChange(() => layer.groundChanged());
  const strip = createProjectorStrip(() => engine.projectorStrip(positions(), instruments().screenRow()));

  // In projector mode the grid's labels and the legend take their share of the screen's height.
  function fitLegibleSizes() {
    const screenHeight = layer.options.projector ? window.innerHeight : 0;
    const areaScale = canvas.getBoundingClientRect().width / canvas.width;
    const labels = engine.legiblePixelSize(grid.labelPixelSize, screenHeight, areaScale);
    instruments().setLabelPixelSize(labels);
    layer.setSizes({ legend: engine.legiblePixelSize(legend.pixelSize, screenHeight, areaScale), labels });
  }

  coloursBox.addEventListener('change', () => {
    area.show(engine.setColoursByMomentum(coloursBox.checked));
    layer.set({ coloursByMomentum: coloursBox.checked });
  });
  marksBox.addEventListener('change', () => layer.set({ timeMarks: marksBox.checked }));

  function setProjector(on) {
    if (on === layer.options.projector) return;
    form.classList.toggle('projector', on);
    root.classList.toggle('projector', on);
    projectorButton.setAttribute('aria-pressed', String(on));
    area.setRaysShown(!on);
    strip.show(on);
    fit();
    layer.set({ projector: on });
    fitLegibleSizes();
  }
  projectorButton.addEventListener('click', () => {
    if (layer.options.projector) {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      setProjector(false);
      return;
    }
    setProjector(true);
    // Where the browser refuses the full screen, the page still fills its window.
    root.requestFullscreen?.().catch(() => {});
  });
  // Esc (or the browser's own controls) leaves the full screen, and with it projector mode.
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) setProjector(false);
  });
  form.addEventListener(FITTED, () => {
    layer.resized();
    if (layer.options.projector) {
      fitLegibleSizes();
      strip.update();
    }
  });

  // What the area shows, in area pixels: the options, then the screen over them, as on screen.
  const paintOverArea = (context) => {
    layer.paintOptions(context);
    instruments().paintScreen(context);
  };

  // "mit Messwerten": the instruments' values as a table beside the picture.
  const valuesBox = document.getElementById('CheckBox6');
  function pictureWithCaption(target = document.createElement('canvas')) {
    const caption = captionText(engine, positions());
    const table = valuesBox.checked ? engine.valuesTable(positions(), instruments().screenRow()) : null;
    target.setAttribute('aria-label', table ? `${caption}\n${table.map((row) => row.join(' ')).join('\n')}` : caption);
    return drawPictureWithCaption(target, engine.image, paintOverArea, caption, table);
  }
  saveButton.addEventListener('click', () => downloadPng(pictureWithCaption(), engine.fileName(positions())));
  // Printing shows only this copy of the picture with its caption (style.css).
  const printout = document.getElementById('printout');
  window.addEventListener('beforeprint', () => pictureWithCaption(printout));

  const copyKey = 'Ctrl+C';
  const keys = new Map([...document.querySelectorAll('[data-shortcut]')].map((c) => [c.dataset.shortcut, c]));
  for (const control of keys.values()) {
    const extra = control === saveButton
      ? [...(canCopyPictures() ? [fill(copyShortcut, keyLabel(copyKey, keyNames))] : []), fill(printShortcut, keyLabel('Ctrl+P', keyNames))]
      : [];
    showShortcut(control, extra);
  }
  document.addEventListener('keydown', (event) => {
    const sequence = keySequence(event);
    const control = keys.get(sequence);
    if (control && !control.closest('[inert], [hidden]')) {
      event.preventDefault();
      control.click();
    } else if (sequence === 'Escape' && layer.options.projector) {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      setProjector(false);
    } else if (sequence === copyKey && canCopyPictures() && !String(getSelection())) {
      event.preventDefault();
      copyPng(engine.image, paintOverArea).catch(() => {});
    }
  });

  return {
    /** After every run. */
    traced: () => layer.traced(),
    /** After every run and every move of the screen: the strip's values. */
    readingChanged: () => strip.update(),
  };
}
