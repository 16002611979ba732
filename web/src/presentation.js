// The commands for the front of the class and the worksheet: projector mode, "Bild speichern",
// copying and printing, and the keys of the window's commands (their shortcuts in the form), each
// named in its control's tooltip. "Farben nach Impuls" and "Zeitmarken" are options of the lesson,
// like the instruments' check boxes.

import { copyShortcut, printShortcut } from 'bahnwender-data/texts/picture.js';
import * as keyNames from 'bahnwender-data/texts/keys.js';
import { fill } from './fill.js';
import { keyLabel } from './keynames.js';
import { drawSheet, downloadPng, canCopyPictures, copyPng } from './picture.js';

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
 * Wires the commands. `fit()` fits the form to the window anew. Returns showOptions(), to be called
 * after every change of the lesson's options: it enters or leaves projector mode.
 */
export function wirePresentation({ form, engine, fit }) {
  const root = document.documentElement;
  const [projectorButton, saveButton] = ['Button8', 'Button9'].map((id) => document.getElementById(id));
  const projector = () => engine.options().projector;

  function leaveProjector() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    engine.setOptions({ projector: false });
  }
  projectorButton.addEventListener('click', () => {
    if (projector()) {
      leaveProjector();
    } else {
      engine.setOptions({ projector: true });
      // Where the browser refuses the full screen, the page still fills its window.
      root.requestFullscreen?.().catch(() => {});
    }
  });
  // Esc (or the browser's own controls) leaves the full screen, and with it projector mode.
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) engine.setOptions({ projector: false });
  });

  saveButton.addEventListener('click', () => downloadPng(drawSheet(engine), engine.fileName()));
  // Printing shows only this copy of the picture with its sheet (style.css).
  window.addEventListener('beforeprint', () => drawSheet(engine, document.getElementById('printout')));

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
    } else if (sequence === 'Escape' && projector()) {
      leaveProjector();
    } else if (sequence === copyKey && canCopyPictures() && !String(getSelection())) {
      event.preventDefault();
      copyPng(engine).catch(() => {});
    }
  });

  return function showOptions() {
    const on = projector();
    if (on === form.classList.contains('projector')) return;
    form.classList.toggle('projector', on);
    root.classList.toggle('projector', on);
    projectorButton.setAttribute('aria-pressed', String(on));
    fit();
  };
}
