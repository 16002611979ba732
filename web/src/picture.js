// The simulation area as a picture for a file, the clipboard or paper, as the window saves it: the
// area as the page shows it at scale 1, with every layer that is on, and for files and paper the
// sheet the core composes around it (the caption under it and, "mit Messwerten", the values table
// at its right), replayed as the screen replays the area.

import { Form1, Label1, Label2, Label3 } from 'bahnwender-data/form.js';
import { FLAT } from './area.js';
import { canvasOf, replayInto } from './scene.js';

// The pictures a scene of the area names: the field map, and the rays as the core traced them.
const picturesOf = (engine) => [engine.fieldMap, new ImageData(engine.rayPixels(), engine.width, engine.height)].map(canvasOf);

/** Draws the sheet for the lesson's positions, today, into `canvas`, which takes the size it needs. */
export function drawSheet(engine, canvas = document.createElement('canvas')) {
  const caption = engine.caption([Label1.text, Label2.text, Label3.text], Form1.title, new Date());
  const { scene, width, height } = engine.sheet(caption);
  const size = [Math.ceil(width), Math.ceil(height)];
  replayInto(canvas, scene, picturesOf(engine), size, [0, 0, ...size]);
  const table = engine.options().withValues ? engine.valuesTable() : [];
  canvas.setAttribute('aria-label', [caption, ...table.map((row) => row.join(' '))].join('\n'));
  return canvas;
}

/** Offers the canvas as a PNG download under this name. */
export function downloadPng(canvas, fileName) {
  canvas.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = fileName;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }, 'image/png');
}

/** Whether this browser lets the page put a picture on the clipboard. */
export function canCopyPictures() {
  return typeof ClipboardItem === 'function' && !!navigator.clipboard?.write && window.isSecureContext;
}

/** Puts the area without its caption on the clipboard. */
export function copyPng(engine) {
  const canvas = document.createElement('canvas');
  const size = [engine.width, engine.height];
  replayInto(canvas, [...engine.ground(FLAT), ...engine.overGround(FLAT)], picturesOf(engine), size, [0, 0, ...size]);
  const png = new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  return navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
}
