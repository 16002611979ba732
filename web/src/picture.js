// The simulation area as a picture for a file, the clipboard or paper, as the window saves it: the
// area as the normal page shows it, 720 × 570, with the time marks and the legend when they are
// on, and for files and paper a caption strip underneath (the three positions, B in mT, the
// program and the date).

import { FORM, PICTURE_LAYOUT, TEXTS } from './data.js';
import { AREA_WIDTH, AREA_HEIGHT } from './engine.js';
import { LABEL_FONT_FAMILIES } from './area.js';
import { fill } from './fill.js';

const { pixelSize: kCaptionPixelSize, padding: kCaptionPadding } = PICTURE_LAYOUT.caption;
const CAPTION_FONT = `${kCaptionPixelSize}px ${LABEL_FONT_FAMILIES}`;

/** What the picture says under the area, for these positions ({ field, spread, divergence }). */
export function captionText({ field, spread, divergence }, fieldMillitesla, locale, date = new Date()) {
  // Positions as the sliders count them, without thousands separators; B in the locale's format.
  const tesla = new Intl.NumberFormat(locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 });
  const day = new Intl.DateTimeFormat(locale, { dateStyle: 'short' });
  return fill(TEXTS.picture.caption,
    FORM.Label1.text, String(field), tesla.format(fieldMillitesla), FORM.Label2.text, String(spread),
    FORM.Label3.text, String(divergence), FORM.Form1.title, day.format(date));
}

/** The caption's lines, broken between words to fit the picture's width less the padding. */
function captionLines(context, caption) {
  const room = AREA_WIDTH - 2 * kCaptionPadding;
  const lines = [];
  for (const paragraph of caption.split('\n')) {
    let line = '';
    for (const word of paragraph.split(' ')) {
      const longer = line ? `${line} ${word}` : word;
      if (line && context.measureText(longer).width > room) {
        lines.push(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.push(line);
  }
  return lines;
}

/**
 * Draws the area (the core's picture, then paintOptions over it) with the caption strip under it
 * into `canvas`, which takes the size it needs.
 */
export function drawPictureWithCaption(canvas, image, paintOptions, caption) {
  const measure = canvas.getContext('2d');
  measure.font = CAPTION_FONT;
  const lines = captionLines(measure, caption);
  const metrics = measure.measureText(caption);
  const lineHeight = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
  canvas.width = AREA_WIDTH;
  canvas.height = AREA_HEIGHT + lines.length * lineHeight + 2 * kCaptionPadding;
  const context = canvas.getContext('2d');
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.putImageData(image, 0, 0);
  paintOptions(context);
  context.font = CAPTION_FONT;
  context.fillStyle = '#000000';
  context.textBaseline = 'top';
  lines.forEach((line, n) => context.fillText(line, kCaptionPadding, AREA_HEIGHT + kCaptionPadding + n * lineHeight));
  return canvas;
}

/** Offers the canvas as a PNG download named after the positions. */
export function downloadPng(canvas, { field, spread, divergence }) {
  canvas.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = fill(TEXTS.picture.fileName, field, spread, divergence);
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }, 'image/png');
}

/** Whether this browser lets the page put a picture on the clipboard. */
export function canCopyPictures() {
  return typeof ClipboardItem === 'function' && !!navigator.clipboard?.write && window.isSecureContext;
}

/** Puts the area without its caption on the clipboard. */
export function copyPng(image, paintOptions) {
  const canvas = document.createElement('canvas');
  canvas.width = AREA_WIDTH;
  canvas.height = AREA_HEIGHT;
  const context = canvas.getContext('2d');
  context.putImageData(image, 0, 0);
  paintOptions(context);
  const png = new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  return navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
}
