// The commands for the front of the class and the worksheet: projector mode, "Bild speichern",
// copying and printing, and the keys of the window's commands (their shortcuts in the form), each
// named in its control's tooltip. The picture is the area as the page shows it at scale 1, and for
// files and paper the sheet the core composes around it (the caption, "mit Messwerten" the values).

import { copyShortcut, printShortcut } from 'bahnwender-data/texts/picture.js';
import * as keyNames from 'bahnwender-data/texts/keys.js';
import { Form1, Label1, Label2, Label3 } from 'bahnwender-data/form.js';
import { fill } from './fill.js';
import { keyLabel } from './keynames.js';
import { downloadPng } from './picture.js';
import { FLAT } from './area.js';
import { canvasOf, replayInto } from './scene.js';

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

// The pictures a scene of the area names: the field map, and the rays as the core traced them.
const picturesOf = (engine) => [engine.fieldMap, new ImageData(engine.rayPixels(), engine.width, engine.height)].map(canvasOf);

/** Draws the sheet for the lesson's positions, today, into `canvas`, which takes the size it needs. */
function drawSheet(engine, canvas = document.createElement('canvas')) {
  const caption = engine.caption([Label1.text, Label2.text, Label3.text], Form1.title, new Date());
  const { scene, width, height } = engine.sheet(caption);
  const size = [Math.ceil(width), Math.ceil(height)];
  replayInto(canvas, scene, picturesOf(engine), size, [0, 0, ...size]);
  const table = engine.options().withValues ? engine.valuesTable() : [];
  canvas.setAttribute('aria-label', [caption, ...table.map((row) => row.join(' '))].join('\n'));
  return canvas;
}

/** Whether this browser lets the page put a picture on the clipboard. */
function canCopyPictures() {
  return typeof ClipboardItem === 'function' && !!navigator.clipboard?.write && window.isSecureContext;
}

/** Puts the area without its caption on the clipboard. */
function copyPng(engine) {
  const canvas = document.createElement('canvas');
  const size = [engine.width, engine.height];
  // With the electrons in motion over it, as the page shows them.
  const scene = [...engine.ground(FLAT), ...engine.overGround(FLAT), ...engine.motionLayer(FLAT)];
  replayInto(canvas, scene, picturesOf(engine), size, [0, 0, ...size]);
  const png = new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  return navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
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
