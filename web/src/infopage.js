// The info page: the German explanation (built into the page from data/de.json) and the two
// drawings, which the core traces at load as the window's info page does: the simulation area
// at the info page's positions, cut to the part around the magnet, with the word "Fokus" at the
// narrowest crossing of the focused beam and the words for the slow and the fast end of the fan
// under the ends of its outer rays.

import { INFO_LAYOUT, TEXTS } from './data.js';

const FOCUS_TICK_GAP = 5;
const FOCUS_TICK_LENGTH = 10;
const FOCUS_LABEL_GAP = 3;

function placeAt(element, [x, y, w, h]) {
  Object.assign(element.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` });
}

function isRay(data, i) {
  return data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 255;
}

function isGround(data, i) {
  return data[i] >= 254 && data[i + 1] >= 254 && data[i + 2] >= 254;
}

/** The leftmost and rightmost ray pixel in row y of an RGBA drawing, or null. */
export function rayExtent(drawing, y) {
  let left = -1;
  let right = -1;
  for (let x = 0; x < drawing.width; ++x) {
    if (isRay(drawing.data, (y * drawing.width + x) * 4)) {
      if (left < 0) left = x;
      right = x;
    }
  }
  return left < 0 ? null : [left, right];
}

/** The row below the magnet where the rays lie closest together (the first on a tie), or -1. */
export function narrowestRayRow(drawing) {
  let firstBelowMagnet = 0;
  for (let y = drawing.height - 1; y >= 0 && !firstBelowMagnet; --y) {
    for (let x = 0; x < drawing.width; ++x) {
      const i = (y * drawing.width + x) * 4;
      if (!isRay(drawing.data, i) && !isGround(drawing.data, i)) {
        firstBelowMagnet = y + 1;
        break;
      }
    }
  }
  let best = -1;
  let bestWidth = 0;
  for (let y = firstBelowMagnet; y < drawing.height; ++y) {
    const extent = rayExtent(drawing, y);
    if (extent && (best < 0 || extent[1] - extent[0] < bestWidth)) {
      best = y;
      bestWidth = extent[1] - extent[0];
    }
  }
  return best;
}

function traceDrawing(engine, [field, spread, divergence]) {
  const [x, y, w, h] = INFO_LAYOUT.drawingArea;
  engine.trace(field, spread, divergence);
  const drawing = { width: w, height: h, data: engine.pixelsAt(x, y, w, h) };
  engine.clearRays();
  return drawing;
}

function word(text, style) {
  const span = document.createElement('span');
  span.textContent = text;
  Object.assign(span.style, style);
  return span;
}

/** Fills the info page: lays it out and traces its two drawings. Leaves the rays cleared. */
export function buildInfoPage(page, engine, locale) {
  const layout = INFO_LAYOUT;
  const px = (n) => `${n}px`;
  const [title, body] = [page.querySelector('.info-title'), page.querySelector('.info-body')];
  const [tx, ty, tw, th] = layout.title;
  placeAt(title, [tx, ty, tw, layout.ruleY - ty]);
  Object.assign(title.style, { fontSize: px(layout.titlePx), paddingBottom: px(layout.ruleY - ty - th) });
  title.style.boxSizing = 'border-box';
  // The text keeps the column above the section on the model in numbers.
  const [bx, by, bw] = layout.body;
  placeAt(body, [bx, by, bw, layout.paragraphsBottom - by]);
  Object.assign(body.style, { fontSize: px(layout.bodyPx), lineHeight: `${layout.lineHeightPercent}%` });
  for (const paragraph of body.querySelectorAll('p:not(:last-child)')) {
    paragraph.style.marginBottom = px(layout.paragraphSpacing);
  }

  // The section on the model, with the core's numbers for the field of the drawings.
  const model = page.querySelector('.info-model');
  const numbers = engine.model(layout.modelField);
  const n = (value, decimals) => new Intl.NumberFormat(locale, {
    minimumFractionDigits: decimals, maximumFractionDigits: decimals, useGrouping: false,
  }).format(value);
  // The texts of de.json are our own and carry inline tags meant as such.
  model.innerHTML = `<p>${[
    n(numbers.kineticEnergyMeV, 0), n(numbers.p0MeV, 2), n(numbers.fieldMilliTesla, 0), n((numbers.radiusMm ?? 0) / 10, 1),
  ].reduce((text, number, i) => text.replace(`%${i + 1}`, number), TEXTS.info.model)}</p>`;
  placeAt(model, layout.model);
  Object.assign(model.style, {
    fontSize: px(layout.modelPx),
    lineHeight: `${layout.lineHeightPercent}%`,
    borderTop: '1px solid #b4b4b4',
    paddingTop: px(layout.model[1] - layout.modelRuleY - 1),
    top: px(layout.modelRuleY),
    height: px(layout.model[1] + layout.model[3] - layout.modelRuleY),
    boxSizing: 'border-box',
  });

  const figures = page.querySelectorAll('.info-figure');
  const drawings = [traceDrawing(engine, layout.focusPositions), traceDrawing(engine, layout.fanPositions)];
  figures.forEach((figure, n) => {
    const place = layout.figures[n];
    const [fx, fy] = place.caption;
    const [, drawingTop, w, h] = place.drawing;
    placeAt(figure, [fx, fy, w, place.labels[1] + place.labels[3] - fy]);
    const caption = figure.querySelector('figcaption');
    placeAt(caption, [0, 0, w, place.caption[3]]);
    caption.style.fontSize = px(layout.captionPx);
    const canvas = figure.querySelector('canvas');
    canvas.width = w;
    canvas.height = h;
    placeAt(canvas, [0, drawingTop - fy, w, h]);
    canvas.getContext('2d').putImageData(new ImageData(drawings[n].data, w, h), 0, 0);
    const labels = figure.querySelector('.info-labels');
    placeAt(labels, [0, drawingTop - fy, w, place.labels[1] + place.labels[3] - drawingTop]);
    labels.style.fontSize = px(layout.labelPx);
    labels.style.lineHeight = px(2 * layout.labelPx);
  });

  // "Fokus" left of the narrowest crossing, with a tick pointing at it.
  const focusRow = narrowestRayRow(drawings[0]);
  const focusExtent = focusRow >= 0 ? rayExtent(drawings[0], focusRow) : null;
  if (focusExtent) {
    const labels = figures[0].querySelector('.info-labels');
    const focusX = Math.floor((focusExtent[0] + focusExtent[1]) / 2);
    const tickEnd = focusX - FOCUS_TICK_GAP;
    const tickStart = tickEnd - FOCUS_TICK_LENGTH;
    const tick = document.createElement('div');
    tick.className = 'info-tick';
    Object.assign(tick.style, { left: px(tickStart), top: px(focusRow), width: px(FOCUS_TICK_LENGTH) });
    labels.append(tick);
    labels.append(word(TEXTS.info.focus, {
      right: px(layout.figures[0].drawing[2] - (tickStart - FOCUS_LABEL_GAP)),
      top: px(focusRow - layout.labelPx),
      height: px(2 * layout.labelPx),
    }));
  }

  // "langsam" and "schnell" under the ends of the fan's outer rays, kept inside the strip.
  const fanEnds = rayExtent(drawings[1], drawings[1].height - 1);
  if (fanEnds) {
    const labels = figures[1].querySelector('.info-labels');
    const place = layout.figures[1];
    const stripTop = place.labels[1] - place.drawing[1];
    // The page is hidden now, so the words are measured in the font they are shown in.
    const measure = document.createElement('canvas').getContext('2d');
    const style = getComputedStyle(labels);
    measure.font = `bold ${layout.labelPx}px ${style.fontFamily}`;
    for (const [x, text] of [[fanEnds[0], TEXTS.info.slow], [fanEnds[1], TEXTS.info.fast]]) {
      const width = Math.ceil(measure.measureText(text).width);
      const left = Math.min(Math.max(x - Math.floor(width / 2), 0), place.labels[2] - width);
      labels.append(word(text, { left: px(left), top: px(stripTop), lineHeight: 'normal' }));
    }
  }
}
