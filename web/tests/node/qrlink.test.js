// The link to a view and its QR code: the code must read back as the very link, at every length
// the page's links take.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import jsQR from 'jsqr';
import { viewLink, qrModules } from '../../src/qrlink.js';

const full = '#field=2013&spread=300&divergence=100&values=on&screen=540&grid=on&colours=on&marks=on&circle=on&construction=on';

const links = [
  { name: 'a school server’s page', address: 'https://schule.example/physik/bahnwender.html', link: `https://schule.example/physik/bahnwender.html${full}` },
  { name: 'an address with an older view', address: 'https://schule.example/bahnwender.html?x=1#field=5', link: `https://schule.example/bahnwender.html?x=1${full}` },
  { name: 'a file with a long path', address: `file:///home/lehrer/${'Unterricht/'.repeat(20)}bahnwender.html#`, link: `file:///home/lehrer/${'Unterricht/'.repeat(20)}bahnwender.html${full}` },
];

// The modules as a picture, 4 pixels each, with the quiet zone a reader needs.
function picture({ size, isDark }) {
  const scale = 4;
  const side = (size + 8) * scale;
  const data = new Uint8ClampedArray(side * side * 4).fill(255);
  for (let y = 0; y < side; ++y) {
    for (let x = 0; x < side; ++x) {
      const row = Math.floor(y / scale) - 4;
      const column = Math.floor(x / scale) - 4;
      if (row >= 0 && column >= 0 && row < size && column < size && isDark(row, column)) {
        data.fill(0, (y * side + x) * 4, (y * side + x) * 4 + 3);
      }
    }
  }
  return { data, side };
}

for (const c of links) {
  test(`${c.name}: the link, and its code reads back as it`, () => {
    const link = viewLink(c.address, full);
    assert.equal(link, c.link);
    const { data, side } = picture(qrModules(link));
    assert.equal(jsQR(data, side, side)?.data, c.link);
  });
}
