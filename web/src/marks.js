// The drawings that lie on the field map, under the rays, as the window draws them: the
// centimetre grid (a light line every 1 cm, labelled every 5 cm) and the sign of the field's
// direction on the magnet (⊗, into the screen). They are drawings only: the core traces over the
// field map alone. Measures and colours are the shared ones (data/look.json).

import * as grid from 'bahnwender-data/look/grid.js';
import * as sign from 'bahnwender-data/look/fieldSign.js';
import { fieldSign as fieldSignWord } from 'bahnwender-data/texts/measure.js';
import { layoutFont } from './fonts.js';

export function rgba([r, g, b, a = 255]) {
  return `rgba(${r}, ${g}, ${b}, ${a / 255})`;
}

function drawGrid(context, width, height, labelOf, labelPixelSize) {
  const labelled = grid.step * grid.labelEvery;
  for (let x = grid.step; x < width; x += grid.step) {
    context.fillStyle = rgba(x % labelled === 0 ? grid.lineLabelled : grid.line);
    context.fillRect(x, 0, 1, height);
  }
  for (let y = grid.step; y < height; y += grid.step) {
    context.fillStyle = rgba(y % labelled === 0 ? grid.lineLabelled : grid.line);
    context.fillRect(0, y, width, 1);
  }
  // Labels along the top and the left edge, next to their lines.
  context.font = layoutFont(labelPixelSize);
  context.fillStyle = rgba(grid.label);
  const inset = grid.labelInset;
  context.textBaseline = 'top';
  for (let x = labelled; x < width; x += labelled) {
    const text = labelOf(x / grid.step);
    if (x + inset + context.measureText(text).width < width) context.fillText(text, x + inset, inset);
  }
  context.textBaseline = 'bottom';
  for (let y = labelled; y < height; y += labelled) context.fillText(labelOf(y / grid.step), inset, y);
}

function drawFieldSign(context) {
  const [cx, cy] = sign.centre;
  const r = sign.radius;
  const x = cx + 0.5;
  const y = cy + 0.5;
  const arm = r * Math.SQRT1_2;
  context.strokeStyle = rgba(sign.ink);
  context.lineWidth = sign.lineWidth;
  context.beginPath();
  context.arc(x, y, r, 0, 2 * Math.PI);
  context.moveTo(x - arm, y - arm);
  context.lineTo(x + arm, y + arm);
  context.moveTo(x - arm, y + arm);
  context.lineTo(x + arm, y - arm);
  context.stroke();
  context.fillStyle = rgba(sign.ink);
  context.font = layoutFont(sign.labelPixelSize, true);
  context.textBaseline = 'middle';
  context.fillText(fieldSignWord, cx + r + sign.labelGap, y);
}

/**
 * Draws the switched-on marks over the field map in this context (the area's 720 × 570);
 * labelOf(cm) is the label of a grid line, labelPixelSize its size (the normal one if absent).
 */
export function drawMarks(context, { grid: gridShown, fieldSign, labelPixelSize = grid.labelPixelSize }, labelOf) {
  context.save();
  if (gridShown) drawGrid(context, context.canvas.width, context.canvas.height, labelOf, labelPixelSize);
  if (fieldSign) drawFieldSign(context);
  context.restore();
}
