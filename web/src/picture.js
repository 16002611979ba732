// The simulation area as a picture for a file, the clipboard or paper, as the window saves it: the
// area as the normal page shows it, 720 × 570, with the time marks and the legend when they are
// on, and for files and paper a caption strip underneath (the three positions, B in mT, the
// program and the date).

import { padding as kCaptionPadding, pixelSize as kCaptionPixelSize } from 'bahnwender-data/look/caption.js';
import { Form1, Image1, Label1, Label2, Label3 } from 'bahnwender-data/form.js';
import { layoutFont } from './fonts.js';

const AREA_WIDTH = Image1.w;
const AREA_HEIGHT = Image1.h;

/** What the picture says under the area, for these positions ({ field, spread, divergence }), today. */
export function captionText(engine, positions, date = new Date()) {
  return engine.caption(positions, [Label1.text, Label2.text, Label3.text], Form1.title, date);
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
  measure.font = layoutFont(kCaptionPixelSize);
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
  context.font = layoutFont(kCaptionPixelSize);
  context.fillStyle = '#000000';
  context.textBaseline = 'top';
  lines.forEach((line, n) => context.fillText(line, kCaptionPadding, AREA_HEIGHT + kCaptionPadding + n * lineHeight));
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
