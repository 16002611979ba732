// The info page: the German explanation (built into the page from data/de.json) and the two
// drawings, which the engine traces at load as the window's info page does: the simulation area
// at the info page's positions, cut to the part around the magnet. The core composes their frames
// and the words at their rays ("Fokus" at the focus, the slow and the fast end of the fan), which
// each figure's canvas replays at the screen's resolution. Places and sizes are the shared ones
// (data/look.json).

import * as info from 'bahnwender-data/look/info.js';
import { canvasOf, replayInto } from './area.js';
import { FITTED } from './layout.js';

const px = (n) => `${n}px`;

function placeAt(element, [x, y, w, h]) {
  Object.assign(element.style, { left: px(x), top: px(y), width: px(w), height: px(h) });
}

// A section at the page's foot: a light rule over its width, then its text.
function placeFootSection(section, html, [x, y, w, h]) {
  section.innerHTML = `<p>${html}</p>`;
  placeAt(section, [x, info.footRuleY, w, y + h - info.footRuleY]);
  Object.assign(section.style, {
    fontSize: px(info.modelPixelSize),
    lineHeight: `${info.lineHeightPercent}%`,
    borderTop: `1px solid rgb(${info.frame.join(', ')})`,
    paddingTop: px(y - info.footRuleY - 1),
    boxSizing: 'border-box',
  });
}

/** Fills the info page: lays it out and draws its two drawings. Leaves the area without rays. */
export function buildInfoPage(page, engine, form) {
  const [title, body] = [page.querySelector('.info-title'), page.querySelector('.info-body')];
  const [tx, ty, tw, th] = info.title;
  placeAt(title, [tx, ty, tw, info.ruleY - ty]);
  Object.assign(title.style, { fontSize: px(info.titlePixelSize), paddingBottom: px(info.ruleY - ty - th) });
  title.style.boxSizing = 'border-box';
  // The text keeps the column above the section on the model in numbers.
  const [bx, by, bw] = info.body;
  placeAt(body, [bx, by, bw, info.paragraphsBottom - by]);
  Object.assign(body.style, { fontSize: px(info.bodyPixelSize), lineHeight: `${info.lineHeightPercent}%` });
  for (const paragraph of body.querySelectorAll('p:not(:last-child)')) {
    paragraph.style.marginBottom = px(info.paragraphSpacing);
  }

  // The two sections at the foot, in the core's words and numbers: the model in numbers under the
  // text, momentum and speed under the drawings. The texts of de.json are our own and carry inline
  // tags meant as such.
  placeFootSection(page.querySelector('.info-model'), engine.infoModel(), info.model);
  placeFootSection(page.querySelector('.info-relativity'), engine.infoRelativity(), info.relativity);

  // Each figure's canvas holds its drawing with the frame around it and the strip of words under it.
  const [w, h] = info.drawingArea.slice(2);
  const { drawings, scene } = engine.infoFigures();
  const pictures = [, , ...drawings.map((bytes) => canvasOf(new ImageData(bytes, w, h)))];
  const canvases = [...page.querySelectorAll('.info-figure')].map((figure, n) => {
    const [fx, fy] = info.captions[n];
    const [x, y] = info.drawings[n];
    const [, labelsY, , labelsH] = info.labels[n];
    const box = [x - 1, y - 1, w + 2, labelsY + labelsH - y + 1];
    placeAt(figure, [fx, fy, w, labelsY + labelsH - fy]);
    placeAt(figure.querySelector('figcaption'), [0, 0, w, info.captions[n][3]]);
    figure.querySelector('figcaption').style.fontSize = px(info.captionPixelSize);
    const canvas = figure.querySelector('canvas');
    placeAt(canvas, [box[0] - fx, box[1] - fy, box[2], box[3]]);
    // Its words, for those who do not see them.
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
