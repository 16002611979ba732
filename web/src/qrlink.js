// The link to a view and its QR code.

import qrcode from 'qrcode-generator';

// Error correction M: survives a glare spot on a projected code and keeps links of the page's
// length at a version a phone reads from afar.
const CORRECTION = 'M';

/** The address without its fragment, and the view's fragment after it. */
export function viewLink(address, fragment) {
  const hash = address.indexOf('#');
  return (hash < 0 ? address : address.slice(0, hash)) + fragment;
}

/** The QR code of the text: its size in modules and whether the module at (row, column) is dark. */
export function qrModules(text) {
  const code = qrcode(0, CORRECTION);
  code.addData(text, 'Byte');
  code.make();
  return { size: code.getModuleCount(), isDark: (row, column) => code.isDark(row, column) };
}
