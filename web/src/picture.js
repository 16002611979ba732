// The simulation area as a picture for a file, the clipboard or paper, as the window saves it: the
// area as the page shows it, 720 × 570, with every layer that is on, and for files and paper a
// caption strip underneath (the setting in units, the program and the date) and, "mit
// Messwerten", the instruments' values as a table at the right of the picture.

import {
  padding as kCaptionPadding, pixelSize as kCaptionPixelSize, tableWidth as TABLE_WIDTH, tableFirstColumn as FIRST_COLUMN,
} from 'bahnwender-data/look/caption.js';
import { Form1, Image1, Label1, Label2, Label3 } from 'bahnwender-data/form.js';
import { layoutFont } from './fonts.js';

const AREA_WIDTH = Image1.w;
const AREA_HEIGHT = Image1.h;

/** What the picture says under the area, for these positions ({ field, spread, divergence }), today. */
export function captionText(engine, positions, date = new Date()) {
  return engine.caption(positions, [Label1.text, Label2.text, Label3.text], Form1.title, date);
}

/** The caption's lines, broken between words to fit this width less the padding. */
function captionLines(context, caption, width) {
  const room = width - 2 * kCaptionPadding;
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

// The lines and the table of the rays as the values beside the sliders show them: a line of its
// own for a single cell, otherwise the number at the left and the other cells right-aligned in
// equal columns.
function paintTable(context, table, left, rowHeight) {
  const inner = TABLE_WIDTH - 2 * kCaptionPadding;
  context.textBaseline = 'middle';
  table.forEach((row, n) => {
    const middle = kCaptionPadding + n * rowHeight + rowHeight / 2;
    const x = left + kCaptionPadding;
    context.textAlign = 'left';
    context.fillText(row[0], x, middle);
    const columns = row.length - 1;
    if (columns < 1) return;
    const width = (inner - FIRST_COLUMN) / columns;
    context.textAlign = 'right';
    row.slice(1).forEach((cell, c) => context.fillText(cell, x + FIRST_COLUMN + (c + 1) * width, middle));
  });
  context.textAlign = 'left';
}

/**
 * Draws the area (the core's picture, then paintOver over it) with the caption strip under it and,
 * given a table (rows of cells from the core), the table at its right into `canvas`, which takes
 * the size it needs.
 */
export function drawPictureWithCaption(canvas, image, paintOver, caption, table = null) {
  const measure = canvas.getContext('2d');
  measure.font = layoutFont(kCaptionPixelSize);
  const width = AREA_WIDTH + (table ? TABLE_WIDTH : 0);
  const lines = captionLines(measure, caption, width);
  const metrics = measure.measureText(caption);
  const lineHeight = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
  const rowHeight = lineHeight + 2;
  const top = Math.max(AREA_HEIGHT, table ? table.length * rowHeight + 2 * kCaptionPadding : 0);
  canvas.width = width;
  canvas.height = top + lines.length * lineHeight + 2 * kCaptionPadding;
  const context = canvas.getContext('2d');
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.putImageData(image, 0, 0);
  context.save();
  context.beginPath();
  context.rect(0, 0, AREA_WIDTH, AREA_HEIGHT);
  context.clip();
  paintOver(context);
  context.restore();
  context.font = layoutFont(kCaptionPixelSize);
  context.fillStyle = '#000000';
  if (table) paintTable(context, table, AREA_WIDTH, rowHeight);
  context.textBaseline = 'top';
  lines.forEach((line, n) => context.fillText(line, kCaptionPadding, top + kCaptionPadding + n * lineHeight));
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
