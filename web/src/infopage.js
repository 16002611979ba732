// The info page: its text and places are the page's (put there by the build from data/), the two
// sections at its foot are the core's words and numbers, and the two drawings are traced by the
// engine at load, as the window's are: the area at the info page's positions, cut to the magnet. The
// core composes their frames and the words at their rays ("Fokus", the slow and the fast end of the
// fan), which each figure's canvas replays at the screen's resolution.

import * as info from 'bahnwender-data/look/info.js';
import { canvasOf, replayInto } from './scene.js';
import { FITTED } from './layout.js';

/** Fills the info page and draws its two drawings. Leaves the area without rays. */
export function buildInfoPage(page, engine, form) {
  // The texts of de.json are our own and carry inline tags meant as such.
  page.querySelector('.info-model').innerHTML = `<p>${engine.infoModel()}</p>`;
  page.querySelector('.info-relativity').innerHTML = `<p>${engine.infoRelativity()}</p>`;

  const [w, h] = info.drawingArea.slice(2);
  const { drawings, scene } = engine.infoFigures();
  const pictures = [, , ...drawings.map((bytes) => canvasOf(new ImageData(bytes, w, h)))];
  const canvases = [...page.querySelectorAll('.info-drawing')].map((canvas, n) => {
    // The drawing in its frame, and the strip of words under it, in the page's pixels.
    const [x, y] = info.drawings[n];
    const [, labelsY, , labelsH] = info.labels[n];
    const box = [x - 1, y - 1, w + 2, labelsY + labelsH - y + 1];
    const words = scene.filter((p) => p.text && p.box.x >= box[0] && p.box.x < box[0] + box[2]);
    canvas.setAttribute('aria-label', words.map((p) => p.text).join(', '));
    return { canvas, box };
  });
  // At the form's scale on the screen, so that the words are sharp.
  function paint() {
    const scale = parseFloat(form.style.getPropertyValue('--scale') || '1') * (window.devicePixelRatio || 1);
    for (const { canvas, box } of canvases) {
      replayInto(canvas, scene, pictures, [Math.round(box[2] * scale), Math.round(box[3] * scale)], box);
    }
  }
  paint();
  form.addEventListener(FITTED, paint);
}
