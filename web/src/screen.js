// The screen: a line across the picture at a pixel row, over the rays, with the five rays'
// crossings marked, as in the window. It moves by the arrow and page keys and Home/End while it
// has the focus, and by dragging it with the mouse or a finger; every move reports the new row.

import * as S from 'bahnwender-data/look/screen.js';
import * as grid from 'bahnwender-data/look/grid.js';
import { layoutFont } from './fonts.js';
import { rgba } from './marks.js';

// The caption's box is as high as its font and the gap to the line.
const CAPTION_HEIGHT = S.captionPixelSize + S.captionGap;

/**
 * Wires the screen's canvas (the area's size, over it). rows: { first, last, start }; describe(row)
 * says a row in words; onMove(row) is called whenever the row has changed; captionBox(row,
 * lineWidth, w, h, labelPixelSize) places the caption clear of the grid's labels.
 */
export function createScreenLine(canvas, rows, caption, describeRow, onMove, captionBox) {
  const context = canvas.getContext('2d');
  let row = rows.start;
  let hits = [];
  let dragging = false;
  let labelPixelSize = grid.labelPixelSize;

  const KEYS = {
    ArrowUp: () => row - 1,
    ArrowDown: () => row + 1,
    PageUp: () => row - S.pageRows,
    PageDown: () => row + S.pageRows,
    Home: () => rows.first,
    End: () => rows.last,
  };

  // The line, its caption and the hits in area pixels; the thick line shows the keyboard's focus,
  // which a picture of the area does not have.
  function paint(target, focused) {
    const lineWidth = focused ? S.focusedLineWidth : 1;
    const top = row - Math.floor(lineWidth / 2);
    target.save();
    target.fillStyle = rgba(S.line);
    target.fillRect(0, top, canvas.width, lineWidth);
    // Beside the line, clear of the grid's labels.
    target.font = layoutFont(S.captionPixelSize, true);
    const box = captionBox(row, lineWidth, Math.ceil(target.measureText(caption).width) + 1, CAPTION_HEIGHT, labelPixelSize);
    target.textBaseline = 'middle';
    target.fillText(caption, box.x, box.y + box.h / 2);
    target.strokeStyle = rgba(S.hit);
    target.lineWidth = S.hitPenWidth;
    for (const x of hits) {
      if (x === null) continue;
      target.beginPath();
      target.arc(x + 0.5, row + 0.5, S.hitRadius + 0.5, 0, 2 * Math.PI);
      target.stroke();
    }
    target.restore();
  }

  function draw() {
    context.clearRect(0, 0, canvas.width, canvas.height);
    paint(context, document.activeElement === canvas);
  }

  // Screen readers say the row in words, as the window does.
  function describe() {
    canvas.setAttribute('aria-valuenow', String(row));
    canvas.setAttribute('aria-valuetext', describeRow(row));
  }

  function moveTo(wanted) {
    const next = Math.min(rows.last, Math.max(rows.first, Math.round(wanted)));
    if (next === row) return;
    row = next;
    describe();
    draw();
    onMove(row);
  }

  function rowAt(event) {
    const box = canvas.getBoundingClientRect();
    return Math.floor(((event.clientY - box.top) * canvas.height) / box.height);
  }
  const nearLine = (event) => Math.abs(rowAt(event) - row) <= S.grabDistance;

  canvas.setAttribute('aria-valuemin', String(rows.first));
  canvas.setAttribute('aria-valuemax', String(rows.last));
  describe();
  canvas.addEventListener('keydown', (event) => {
    const key = KEYS[event.key];
    if (!key || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    moveTo(key());
  });
  canvas.addEventListener('focus', draw);
  canvas.addEventListener('blur', draw);
  // Only a press near the line takes it; elsewhere the picture is as if the screen were not there.
  canvas.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || !nearLine(event)) return;
    event.preventDefault();
    dragging = true;
    canvas.setPointerCapture(event.pointerId);
    canvas.focus();
  });
  canvas.addEventListener('pointermove', (event) => {
    if (dragging) moveTo(rowAt(event));
    else canvas.style.cursor = nearLine(event) ? 'ns-resize' : '';
  });
  const release = () => { dragging = false; };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);

  return {
    row: () => row,
    /** Paints the screen as a picture of the area shows it (without the focus) into a context. */
    paintInto: (target) => paint(target, false),
    /** The grid's labels are this large now: the caption keeps clear of them. */
    setLabelPixelSize(size) {
      labelPixelSize = size;
      draw();
    },
    /** Moves the line to a row, kept within the rows it can stand in. */
    setRow: moveTo,
    /** Shows the rays' crossings: their x in the area, null for a ray that misses the row. */
    setHits(xs) {
      hits = xs;
      draw();
    },
  };
}
