// "Link teilen": the link that opens the view shown, copied and shown with its QR code, large
// enough to scan from the back of the room on a projector.

import * as texts from 'bahnwender-data/texts/link.js';
import { viewLink, qrModules } from './qrlink.js';

// Light modules around the code, as readers expect.
const QUIET_ZONE = 4;

function drawCode(canvas, text) {
  const { size, isDark } = qrModules(text);
  const side = size + 2 * QUIET_ZONE;
  canvas.width = side;
  canvas.height = side;
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, side, side);
  context.fillStyle = '#000';
  for (let row = 0; row < size; ++row) {
    for (let column = 0; column < size; ++column) {
      if (isDark(row, column)) context.fillRect(column + QUIET_ZONE, row + QUIET_ZONE, 1, 1);
    }
  }
}

/** Wires the button and its dialog (in the page); `fragment()` gives the fragment of the view shown. */
export function wireShareLink({ button, fragment }) {
  const dialog = document.getElementById('link-dialog');
  const [canvas, field, status, close] = dialog.children;
  close.addEventListener('click', () => dialog.close());

  button.addEventListener('click', async () => {
    const link = viewLink(location.href, fragment());
    field.value = link;
    canvas.setAttribute('aria-label', link);
    drawCode(canvas, link);
    status.textContent = '';
    dialog.showModal();
    field.focus();
    field.select();
    try {
      await navigator.clipboard.writeText(link);
      status.textContent = texts.copied;
    } catch {
      status.textContent = texts.notCopied;
    }
  });
}
