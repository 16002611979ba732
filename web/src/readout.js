// The readout over the picture, with the rules of the window: "monoenergetisch" (the form's caption
// of the readout) while the speed spread is 0, else the speed difference of neighbouring rays as a
// percentage of the central speed, with one decimal and the decimal separator of the language.

import { FORM, TEXTS } from './data.js';

const CENTRAL_SPEED = 3;
const READOUT_DECIMALS = 1;

/** The speed difference of neighbouring rays in percent of the central speed, for a speed spread s. */
export function dispersionPercent(speedSpread) {
  return (100 * speedSpread) / CENTRAL_SPEED;
}

/** The readout's text after a run with this spread position and speed spread s. */
export function readoutText(spreadPosition, speedSpread, locale) {
  if (spreadPosition === 0) return FORM.Label4.text;
  const percent = dispersionPercent(speedSpread);
  const number = new Intl.NumberFormat(locale, {
    minimumFractionDigits: READOUT_DECIMALS,
    maximumFractionDigits: READOUT_DECIMALS,
    useGrouping: false,
  }).format(percent);
  return TEXTS.readout.dispersion.replace('%1', number);
}
