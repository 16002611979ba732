// Scales the whole form to fit the viewport, so it fills a projector, a whiteboard, a laptop or a
// tablet alike, and centres it. The picture stays sharp: its canvas keeps its pixels and is shown
// magnified without smoothing (style.css). Where a whole number of screen pixels per picture pixel
// costs little of the size, the form takes that scale, and every ray pixel becomes an equal block.

import { extent as FORM_EXTENT, Image1 } from 'bahnwender-data/form.js';
import { layOutPanelRows } from './touchrows.js';
import { stripShare } from 'bahnwender-data/look/projector.js';
import { acrossArrangement, uprightArrangement, valuesBeside, valuesShortfall, arrangePanels } from './panels.js';
import { seriesPlacement } from './seriesroom.js';

// The least height of a control on a touch screen, in CSS pixels: a fingertip.
const TOUCH_MIN_CSS_PX = 44;
const COARSE_POINTER = '(pointer: coarse)';
/** The event the form receives after each fit, when its size on the screen may have changed. */
export const FITTED = 'fitted';

// The share of the fitted size the form may give up for a whole factor.
const WHOLE_FACTOR_MIN_SHARE = 0.85;
// Held upright, no text is smaller than this on the screen, in CSS pixels (style.css: --min-text).
const PORTRAIT_MIN_TEXT_CSS_PX = 11;
// The touch minimum depends on the scale, and the form's height on the touch minimum: a few rounds
// settle both.
const ARRANGING_ROUNDS = 3;

/** The form's scale for a fitted scale on a screen with this device pixel ratio. */
export function sharpScale(fitted, devicePixelRatio) {
  const whole = Math.floor(fitted * devicePixelRatio);
  if (whole < 1) return fitted;
  const snapped = whole / devicePixelRatio;
  return snapped / fitted >= WHOLE_FACTOR_MIN_SHARE ? snapped : fitted;
}

/**
 * Fits the form into the window now and whenever the window changes size; returns the function
 * that fits it, for a change of mode. In projector mode the form fills the screen exactly: the
 * rays are drawn at the screen's resolution there, so a whole factor gains nothing.
 */
export function fitToViewport(form) {
  const [width, height] = FORM_EXTENT;
  const infoPage = document.getElementById('Panel3');
  // In form pixels, and a hair more, so that rounding never leaves a control short of it.
  const touchMinimumAt = (scale) => TOUCH_MIN_CSS_PX / scale + 0.1;

  // Lays out the slider panel's rows for this scale and says where the panels go.
  function arrange(coarse, scale, upright) {
    const minimum = touchMinimumAt(scale);
    const rowsBottom = layOutPanelRows(coarse, minimum, upright ? valuesBeside() : null);
    const growth = valuesShortfall();
    const touch = coarse ? minimum : 0;
    const arrangement = upright ? uprightArrangement(rowsBottom, growth, touch) : acrossArrangement(growth, touch);
    return { ...arrangement, coarse };
  }

  // The arrangement and the scale that fits it, settled over a few rounds.
  function settle(coarse, availableWidth, availableHeight, upright) {
    let scale = Math.min(availableWidth / width, availableHeight / height);
    let arrangement = null;
    for (let round = 0; round < ARRANGING_ROUNDS; ++round) {
      arrangement = arrange(coarse, scale, upright);
      scale = Math.min(availableWidth / arrangement.extent[0], availableHeight / arrangement.extent[1]);
    }
    return { arrangement, scale, upright };
  }

  function fit() {
    const viewport = window.visualViewport;
    let availableWidth = document.documentElement.clientWidth;
    const projector = form.classList.contains('projector');
    // In projector mode the strip of key values takes the bottom of the screen.
    let availableHeight = (viewport ? Math.min(viewport.height, window.innerHeight) : window.innerHeight)
      - (projector ? Math.round(stripShare * window.innerHeight) : 0); // sim::ProjectorStripHeight
    const coarse = matchMedia(COARSE_POINTER).matches;
    // While the series is open it takes a side of the viewport, and the form the rest: reckoned
    // with the form as it is arranged on this screen (a touch screen's rows make it taller).
    const root = document.documentElement;
    if (root.classList.contains('series-open') && !projector) {
      const [formWidth, formHeight] = settle(coarse, availableWidth, availableHeight, false).arrangement.extent;
      const placement = seriesPlacement(availableWidth, availableHeight, formWidth, formHeight);
      root.dataset.seriesSide = placement.side;
      root.style.setProperty('--series-size', `${placement.size}px`);
      ({ width: availableWidth, height: availableHeight } = placement.room);
    }
    // Upright where the screen is taller than wide and that gives the form a larger scale; the
    // info page and projector mode keep the form as it is.
    const mayStandUpright = !projector && infoPage.hidden && availableHeight > availableWidth;
    let chosen = settle(coarse, availableWidth, availableHeight, false);
    if (mayStandUpright) {
      const upright = settle(coarse, availableWidth, availableHeight, true);
      chosen = upright.scale > chosen.scale ? upright : settle(coarse, availableWidth, availableHeight, false);
    }
    const { arrangement, upright } = chosen;
    const [formWidth, formHeight] = arrangement.extent;
    const scale = projector ? chosen.scale : sharpScale(chosen.scale, window.devicePixelRatio || 1);
    const style = document.documentElement.style;
    style.setProperty('--scale', String(scale));
    form.style.setProperty('--scale', String(scale));
    form.style.setProperty('--form-w', `${formWidth}px`);
    form.style.setProperty('--form-h', `${formHeight}px`);
    // The picture's corner on a whole device pixel, so that what is drawn at the screen's pixels
    // over it is shown as drawn, neither resampled nor shifted (by less than half a pixel).
    const ratio = window.devicePixelRatio || 1;
    const placed = (room, inset) => {
      const snapped = Math.round((Math.max(0, room / 2) + inset * scale) * ratio) / ratio - inset * scale;
      return Math.max(0, Math.min(snapped, room));
    };
    form.style.setProperty('--left', `${placed(availableWidth - formWidth * scale, Image1.x)}px`);
    form.style.setProperty('--top', `${placed(availableHeight - formHeight * scale, Image1.y)}px`);
    form.style.setProperty('--min-text', upright ? `${PORTRAIT_MIN_TEXT_CSS_PX / scale}px` : '0px');
    form.classList.toggle('portrait', upright);
    form.style.setProperty('--touch-min', `${touchMinimumAt(scale)}px`);
    arrangePanels(arrangement);
    form.dispatchEvent(new Event(FITTED));
  }
  window.addEventListener('resize', fit);
  // A move to a screen of another pixel density, or a browser zoom, changes the ratio.
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener?.('change', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  matchMedia(COARSE_POINTER).addEventListener?.('change', fit);
  // The typing boxes come and go with the values, and the info page covers the form as it is
  // across; the panel's rows and the arrangement follow. So they do when the values take another
  // number of lines.
  const shownOrHidden = new MutationObserver(fit);
  form.querySelectorAll('.spin').forEach((box) => shownOrHidden.observe(box, { attributeFilter: ['hidden'] }));
  shownOrHidden.observe(infoPage, { attributeFilter: ['hidden'] });
  const valueLines = new ResizeObserver(() => {
    if (valuesShortfall() > 0) fit();
  });
  for (const line of document.getElementById('Label6').children) valueLines.observe(line);
  fit();
  return fit;
}
