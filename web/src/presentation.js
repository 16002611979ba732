// The commands for the front of the class and the worksheet: "Farben nach Impuls", "Zeitmarken",
// projector mode, "Bild speichern", copying and printing, and the keys of the window's commands
// (their shortcuts in the form), each named in its control's tooltip.

import { copyShortcut, printShortcut } from 'bahnwender-data/texts/picture.js';
import { fill } from './fill.js';
import { createRayLayer } from './raylayer.js';
import { FITTED } from './layout.js';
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

/** A key sequence as a German keyboard names it, as the window writes it: "Strg+S", "Umschalt+F1". */
function keyName(sequence) {
  return sequence.replace(/\bCtrl\b/, 'Strg').replace(/\bShift\b/, 'Umschalt');
}

/** Adds the shortcut to the tooltip of the control (of a check box: of its label). */
function showShortcut(control, extraLines = []) {
  const holder = control.type === 'checkbox' ? control.closest('label') : control;
  const key = control.dataset.shortcut;
  const lines = [key && !BROWSER_KEYS.has(key) ? `${holder.title} (${keyName(key)})` : holder.title, ...extraLines];
  holder.title = lines.join('\n');
}

/**
 * Wires the controls. `positions()` gives the sliders' positions; `fit()` fits the form to the
 * window anew. Returns what the page calls after every run.
 */
export function wirePresentation({ form, canvas, area, engine, positions, fit }) {
  const root = document.documentElement;
  const [coloursBox, marksBox, projectorButton, saveButton] = ['CheckBox4', 'CheckBox5', 'Button8', 'Button9']
    .map((id) => document.getElementById(id));
  const layer = createRayLayer(document.getElementById('rays'), document.getElementById('ground'), canvas, engine,
    (context) => area.paintReadout(context));
  area.onGroundChange(() => layer.groundChanged());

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
    fit();
    layer.set({ projector: on });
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
  form.addEventListener(FITTED, () => layer.resized());

  function pictureWithCaption(target = document.createElement('canvas')) {
    const caption = captionText(engine, positions());
    target.setAttribute('aria-label', caption);
    return drawPictureWithCaption(target, engine.image, layer.paintOptions, caption);
  }
  saveButton.addEventListener('click', () => downloadPng(pictureWithCaption(), engine.fileName(positions())));
  // Printing shows only this copy of the picture with its caption (style.css).
  const printout = document.getElementById('printout');
  window.addEventListener('beforeprint', () => pictureWithCaption(printout));

  const copyKey = 'Ctrl+C';
  const keys = new Map([...document.querySelectorAll('[data-shortcut]')].map((c) => [c.dataset.shortcut, c]));
  for (const control of keys.values()) {
    const extra = control === saveButton
      ? [...(canCopyPictures() ? [fill(copyShortcut, keyName(copyKey))] : []), fill(printShortcut, keyName('Ctrl+P'))]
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
      copyPng(engine.image, layer.paintOptions).catch(() => {});
    }
  });

  return {
    /** After every run. */
    traced: () => layer.traced(),
  };
}
