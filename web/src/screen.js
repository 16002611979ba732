// The screen's control: the canvas over the area moves the lesson's screen row (which the core draws
// with the rays' crossings) by the arrow and page keys and Home/End while it has the focus, and by
// dragging the line with the mouse or a finger. It shows nothing; its focus thickens the line.

import * as S from 'bahnwender-data/look/screen.js';

/**
 * Wires the canvas. onMove() is called whenever the user has moved the screen; onFocus() when the
 * control takes or loses the focus. Returns describe(), which tells assistive technology the row.
 */
export function wireScreenLine(canvas, engine, onMove, onFocus) {
  const rows = engine.screenRows;
  let dragging = false;
  const row = () => engine.screenRow();

  const KEYS = {
    ArrowUp: () => row() - 1,
    ArrowDown: () => row() + 1,
    PageUp: () => row() - S.pageRows,
    PageDown: () => row() + S.pageRows,
    Home: () => rows.first,
    End: () => rows.last,
  };

  // Screen readers say the row in words, as the window does.
  function describe() {
    canvas.setAttribute('aria-valuenow', String(row()));
    canvas.setAttribute('aria-valuetext', engine.screenRowText(row()));
  }

  function moveTo(wanted) {
    const before = row();
    engine.setScreenRow(Math.round(wanted));
    if (row() !== before) onMove();
  }

  function rowAt(event) {
    const box = canvas.getBoundingClientRect();
    return Math.floor(((event.clientY - box.top) * canvas.height) / box.height);
  }
  const nearLine = (event) => Math.abs(rowAt(event) - row()) <= S.grabDistance;

  canvas.setAttribute('aria-valuemin', String(rows.first));
  canvas.setAttribute('aria-valuemax', String(rows.last));
  describe();
  canvas.addEventListener('keydown', (event) => {
    const key = KEYS[event.key];
    if (!key || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    moveTo(key());
  });
  canvas.addEventListener('focus', onFocus);
  canvas.addEventListener('blur', onFocus);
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
  return describe;
}
