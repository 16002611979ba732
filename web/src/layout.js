// Scales the whole form to fit the viewport, so it fills a projector, a whiteboard, a laptop or a
// tablet alike, and centres it. The picture stays sharp: its canvas keeps its pixels and is shown
// magnified without smoothing (style.css). Where a whole number of screen pixels per picture pixel
// costs little of the size, the form takes that scale, and every ray pixel becomes an equal block.

import { extent as FORM_EXTENT } from 'bahnwender-data/form.js';
import { layOutPanelRows } from './touchrows.js';
import { seriesPlacement } from './seriesroom.js';

// The least height of a control on a touch screen, in CSS pixels: a fingertip.
const TOUCH_MIN_CSS_PX = 44;
const COARSE_POINTER = '(pointer: coarse)';
/** The event the form receives after each fit, when its size on the screen may have changed. */
export const FITTED = 'fitted';

// The share of the fitted size the form may give up for a whole factor.
const WHOLE_FACTOR_MIN_SHARE = 0.85;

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
  function fit() {
    const viewport = window.visualViewport;
    let availableWidth = document.documentElement.clientWidth;
    let availableHeight = viewport ? Math.min(viewport.height, window.innerHeight) : window.innerHeight;
    // While the series is open it takes a side of the viewport, and the form the rest.
    const root = document.documentElement;
    if (root.classList.contains('series-open') && !form.classList.contains('projector')) {
      const placement = seriesPlacement(availableWidth, availableHeight, width, height);
      root.dataset.seriesSide = placement.side;
      root.style.setProperty('--series-size', `${placement.size}px`);
      ({ width: availableWidth, height: availableHeight } = placement.room);
    }
    const fitted = Math.min(availableWidth / width, availableHeight / height);
    const scale = form.classList.contains('projector') ? fitted : sharpScale(fitted, window.devicePixelRatio || 1);
    const style = document.documentElement.style;
    style.setProperty('--scale', String(scale));
    form.style.setProperty('--scale', String(scale));
    form.style.setProperty('--left', `${Math.max(0, (availableWidth - width * scale) / 2)}px`);
    form.style.setProperty('--top', `${Math.max(0, (availableHeight - height * scale) / 2)}px`);
    // In form pixels, and a hair more, so that rounding never leaves a control short of it.
    const touchMinimum = TOUCH_MIN_CSS_PX / scale + 0.1;
    form.style.setProperty('--touch-min', `${touchMinimum}px`);
    layOutPanelRows(matchMedia(COARSE_POINTER).matches, touchMinimum);
    form.dispatchEvent(new Event(FITTED));
  }
  window.addEventListener('resize', fit);
  // A move to a screen of another pixel density, or a browser zoom, changes the ratio.
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener?.('change', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  matchMedia(COARSE_POINTER).addEventListener?.('change', fit);
  // The typing boxes come and go with the values; on a touch screen the panel's rows follow.
  const typingBoxes = new MutationObserver(fit);
  form.querySelectorAll('.spin').forEach((box) => typingBoxes.observe(box, { attributeFilter: ['hidden'] }));
  fit();
  return fit;
}
