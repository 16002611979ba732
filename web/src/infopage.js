// The info page: the German explanation (built into the page from data/de.json) and the two
// drawings, which the engine traces at load as the window's info page does: the simulation area
// at the info page's positions, cut to the part around the magnet, with the word "Fokus" at the
// focus and the words for the slow and the fast end of the fan under the ends of its outer rays,
// where the core finds them. Places and sizes are the shared ones (data/look.json).

import * as info from 'bahnwender-data/look/info.js';
import { focus as focusWord, slow, fast } from 'bahnwender-data/texts/info.js';
import { pageFont } from './fonts.js';

const px = (n) => `${n}px`;

function placeAt(element, [x, y, w, h]) {
  Object.assign(element.style, { left: px(x), top: px(y), width: px(w), height: px(h) });
}

function traceDrawing(engine, [field, spread, divergence]) {
  const [x, y, w, h] = info.drawingArea;
  engine.trace(field, spread, divergence);
  const drawing = new ImageData(engine.pixelsAt(x, y, w, h), w, h);
  engine.clearRays();
  return drawing;
}

function word(text, style) {
  const span = document.createElement('span');
  span.textContent = text;
  Object.assign(span.style, style);
  return span;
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

/** Fills the info page: lays it out and traces its two drawings. Leaves the rays cleared. */
export function buildInfoPage(page, engine) {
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

  const figures = page.querySelectorAll('.info-figure');
  const drawings = [traceDrawing(engine, info.focusPositions), traceDrawing(engine, info.fanPositions)];
  figures.forEach((figure, n) => {
    const caption = info.captions[n];
    const [, drawingTop, w, h] = info.drawings[n];
    const labels = info.labels[n];
    const [fx, fy] = caption;
    placeAt(figure, [fx, fy, w, labels[1] + labels[3] - fy]);
    const captionBox = figure.querySelector('figcaption');
    placeAt(captionBox, [0, 0, w, caption[3]]);
    captionBox.style.fontSize = px(info.captionPixelSize);
    const canvas = figure.querySelector('canvas');
    canvas.width = w;
    canvas.height = h;
    placeAt(canvas, [0, drawingTop - fy, w, h]);
    canvas.getContext('2d').putImageData(drawings[n], 0, 0);
    const strip = figure.querySelector('.info-labels');
    placeAt(strip, [0, drawingTop - fy, w, labels[1] + labels[3] - drawingTop]);
    strip.style.fontSize = px(info.labelPixelSize);
    strip.style.lineHeight = px(2 * info.labelPixelSize);
  });

  const marks = engine.infoMarks();
  // "Fokus" left of the focus, with a tick pointing at it.
  if (marks.focus) {
    const strip = figures[0].querySelector('.info-labels');
    const [focusX, focusY] = marks.focus;
    const tickEnd = focusX - info.focusTickGap;
    const tickStart = tickEnd - info.focusTickLength;
    const tick = document.createElement('div');
    tick.className = 'info-tick';
    Object.assign(tick.style, { left: px(tickStart), top: px(focusY), width: px(info.focusTickLength) });
    strip.append(tick);
    strip.append(word(focusWord, {
      right: px(info.drawings[0][2] - (tickStart - info.focusLabelGap)),
      top: px(focusY - info.labelPixelSize),
      height: px(2 * info.labelPixelSize),
    }));
  }

  // "langsam" and "schnell" under the ends of the fan's outer rays, kept inside the strip.
  if (marks.fan) {
    const strip = figures[1].querySelector('.info-labels');
    const [, labelsTop, width] = info.labels[1];
    const stripTop = labelsTop - info.drawings[1][1];
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = pageFont(info.labelPixelSize, true);
    for (const [x, text] of [[marks.fan[0], slow], [marks.fan[1], fast]]) {
      const textWidth = Math.ceil(measure.measureText(text).width);
      const left = Math.min(Math.max(x - Math.floor(textWidth / 2), 0), width - textWidth);
      strip.append(word(text, { left: px(left), top: px(stripTop), lineHeight: 'normal' }));
    }
  }
}
