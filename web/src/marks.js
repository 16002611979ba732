// The drawings that lie on the field map, under the rays, as the window draws them: the
// centimetre grid (a light line every 1 cm, labelled every 5 cm) and the sign of the field's
// direction on the magnet (⊗, into the screen). They are drawings only: the core traces over the
// field map alone.

import { INSTRUMENTS, TEXTS } from './data.js';

const M = INSTRUMENTS.marks;
export const FONT_FAMILIES = '"MS Sans Serif", "Liberation Sans", Arimo, Arial, "DejaVu Sans", sans-serif';

export function rgba([r, g, b, a]) {
  return `rgba(${r}, ${g}, ${b}, ${a / 255})`;
}

function drawGrid(context, width, height) {
  const step = M.kGridStep;
  const labelled = step * M.kLabelEvery;
  for (let x = step; x < width; x += step) {
    context.fillStyle = rgba(x % labelled === 0 ? M.kGridLineLabelled : M.kGridLine);
    context.fillRect(x, 0, 1, height);
  }
  for (let y = step; y < height; y += step) {
    context.fillStyle = rgba(y % labelled === 0 ? M.kGridLineLabelled : M.kGridLine);
    context.fillRect(0, y, width, 1);
  }
  // Labels along the top and the left edge, next to their lines.
  context.font = `${M.kGridLabelPixelSize}px ${FONT_FAMILIES}`;
  context.fillStyle = rgba(M.kGridLabel);
  const inset = M.kGridLabelInset;
  const label = (cm) => TEXTS.measure.gridLabel.replace('%1', String(cm));
  context.textBaseline = 'top';
  for (let x = labelled; x < width; x += labelled) {
    const text = label(x / step);
    if (x + inset + context.measureText(text).width < width) context.fillText(text, x + inset, inset);
  }
  context.textBaseline = 'bottom';
  for (let y = labelled; y < height; y += labelled) context.fillText(label(y / step), inset, y);
}

function drawFieldSign(context) {
  const [cx, cy] = M.kFieldSignCentre;
  const r = M.kFieldSignRadius;
  const x = cx + 0.5;
  const y = cy + 0.5;
  const arm = r * Math.SQRT1_2;
  context.strokeStyle = rgba(M.kFieldSignInk);
  context.lineWidth = 2;
  context.beginPath();
  context.arc(x, y, r, 0, 2 * Math.PI);
  context.moveTo(x - arm, y - arm);
  context.lineTo(x + arm, y + arm);
  context.moveTo(x - arm, y + arm);
  context.lineTo(x + arm, y - arm);
  context.stroke();
  context.fillStyle = rgba(M.kFieldSignInk);
  context.font = `bold ${M.kFieldSignLabelPixelSize}px ${FONT_FAMILIES}`;
  context.textBaseline = 'middle';
  context.fillText(TEXTS.measure.fieldSign, cx + r + M.kFieldSignLabelGap, y);
}

/** Draws the switched-on marks over the field map in this context (the area's 720 × 570). */
export function drawMarks(context, { grid, fieldSign }) {
  context.save();
  if (grid) drawGrid(context, context.canvas.width, context.canvas.height);
  if (fieldSign) drawFieldSign(context);
  context.restore();
}
