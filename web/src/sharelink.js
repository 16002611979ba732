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

/** Wires the button; `fragment()` gives the fragment of the view shown. */
export function wireShareLink({ button, fragment }) {
  const dialog = document.createElement('dialog');
  dialog.id = 'link-dialog';
  dialog.setAttribute('aria-label', button.textContent);
  const canvas = document.createElement('canvas');
  canvas.className = 'link-code';
  canvas.setAttribute('role', 'img');
  const field = document.createElement('input');
  field.type = 'text';
  field.readOnly = true;
  field.className = 'link-text';
  field.setAttribute('aria-label', button.textContent);
  const status = document.createElement('p');
  status.className = 'link-status';
  status.setAttribute('role', 'status');
  const close = document.createElement('button');
  close.type = 'button';
  close.textContent = texts.close;
  close.addEventListener('click', () => dialog.close());
  dialog.append(canvas, field, status, close);
  document.body.append(dialog);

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
