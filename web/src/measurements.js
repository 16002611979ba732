// The instruments' German texts with the core's numbers in the language's format, as the window
// shows them: the words and units from data/de.json (a thin space before every unit), the
// decimals from the window's own choice of them.

import { INSTRUMENTS, TEXTS } from './data.js';
import { dispersionPercent } from './readout.js';
import { fill } from './fill.js';

const DECIMALS = INSTRUMENTS.decimals;
const TEXT = TEXTS.measure;

/** A number with this many decimals; one that rounds to zero shows as 0, never as -0. */
export function formatNumber(value, decimals, locale) {
  const scale = 10 ** decimals;
  if (Math.round(value * scale) === 0) value = 0;
  return new Intl.NumberFormat(locale, {
    minimumFractionDigits: decimals,
    maximumFractionDigits: decimals,
    useGrouping: false,
  }).format(value);
}

/** What the three slider labels show under their captions: B, the speed dispersion, the half opening. */
export function sliderValues(m, locale) {
  return [
    fill(TEXT.sliders.field, formatNumber(m.fieldMilliTesla, DECIMALS.kFieldDecimals, locale)),
    fill(TEXT.sliders.spread, formatNumber(dispersionPercent(m.speedSpread), DECIMALS.kPercentDecimals, locale)),
    fill(TEXT.sliders.divergence, formatNumber(m.halfOpeningDeg, DECIMALS.kAngleDecimals, locale)),
  ];
}

/**
 * The values under the sliders, in their parts: the lines on the beam, a table of the five rays,
 * the lines on the screen, and the focus.
 */
export function valueTexts(m, locale, kineticEnergyMeV) {
  const n = (value, decimals) => formatNumber(value, decimals, locale);
  return {
    beam: [
      fill(TEXT.field, n(m.fieldMilliTesla, DECIMALS.kFieldDecimals)),
      m.radiusMm === null ? TEXT.noRadius : fill(TEXT.radius, n(m.radiusMm / 10, DECIMALS.kRadiusCmDecimals)),
      fill(TEXT.momentum, n(m.p0MeV, DECIMALS.kMomentumDecimals), n(kineticEnergyMeV, 0)),
      fill(TEXT.halfOpening, n(m.halfOpeningDeg, DECIMALS.kAngleDecimals)),
    ],
    columns: TEXT.columns,
    rays: m.rays.map((ray, r) => [
      n(r + 1, 0),
      fill(TEXT.percent, n(ray.momentumPercent, DECIMALS.kPercentDecimals)),
      fill(TEXT.degrees, n(ray.angleDeg, DECIMALS.kAngleDecimals)),
      ray.screenMm === null ? TEXT.missed : fill(TEXT.millimetres, n(ray.screenMm, DECIMALS.kMillimetreDecimals)),
    ]),
    screen: [
      fill(TEXT.screenRow, n(m.screenRow, 0)),
      m.widthMm === null ? TEXT.noWidth : fill(TEXT.width, n(m.widthMm, DECIMALS.kMillimetreDecimals)),
    ],
    focus: m.focus === null
      ? TEXT.noFocus
      : fill(TEXT.focus, n(m.focus.belowMagnetMm / 10, DECIMALS.kFocusCmDecimals), n(m.focus.widthMm, DECIMALS.kMillimetreDecimals)),
  };
}

function element(tag, text, className) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  if (className) node.className = className;
  return node;
}

/** Sets an element's text, changing its one text node in place where it has one. */
function setText(node, text) {
  const shown = node.firstChild;
  if (shown && shown.nodeType === Node.TEXT_NODE && !shown.nextSibling) {
    if (shown.data !== text) shown.data = text;
  } else {
    node.textContent = text;
  }
}

/**
 * Shows the values in the panel's values box. Its elements are made once and afterwards only
 * their texts change: Chromium keeps a little of every new table head whose style it computes,
 * so a table made anew on every slider step made the page grow without end.
 */
export function showValues(box, texts) {
  const [beam, table, screen, focus] = box.children;
  if (!table) {
    const made = element('table');
    const head = made.createTHead().insertRow();
    for (const column of texts.columns) head.append(element('th', column));
    const body = made.createTBody();
    for (const cells of texts.rays) {
      const row = body.insertRow();
      for (const cell of cells) row.append(element('td', cell));
    }
    box.replaceChildren(
      element('p', texts.beam.join('\n')),
      made,
      element('p', texts.screen.join('\n')),
      element('p', texts.focus, 'focus'),
    );
    return;
  }
  setText(beam, texts.beam.join('\n'));
  texts.columns.forEach((column, n) => setText(table.tHead.rows[0].cells[n], column));
  texts.rays.forEach((cells, r) => cells.forEach((cell, n) => setText(table.tBodies[0].rows[r].cells[n], cell)));
  setText(screen, texts.screen.join('\n'));
  setText(focus, texts.focus);
}
