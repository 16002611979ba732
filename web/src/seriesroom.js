// Where the series' region goes while it is open: beside the form or below it, whichever leaves the
// form the larger scale, so that it never lies over the picture; the form is scaled to the rest.

// The region's share of the viewport, and the least room it takes, in CSS pixels.
const SHARE = 0.4;
const LEAST_WIDTH = 360;
const LEAST_HEIGHT = 300;
// The form keeps at least this share of the scale it has alone, before the region's least room:
// on a screen smaller than that room (a phone's 320 × 240) the form would shrink to nothing.
const LEAST_FORM_SHARE = 0.5;

/**
 * The place of the series' region in a viewport of width × height for a form of formWidth ×
 * formHeight: { side: 'right' | 'bottom', size } (its width or height), and the room the form keeps.
 */
export function seriesPlacement(width, height, formWidth, formHeight) {
  const least = LEAST_FORM_SHARE * Math.min(width / formWidth, height / formHeight);
  const right = Math.min(Math.floor(width - least * formWidth), Math.max(LEAST_WIDTH, Math.round(width * SHARE)));
  const bottom = Math.min(Math.floor(height - least * formHeight), Math.max(LEAST_HEIGHT, Math.round(height * SHARE)));
  const scaleBeside = Math.min((width - right) / formWidth, height / formHeight);
  const scaleBelow = Math.min(width / formWidth, (height - bottom) / formHeight);
  return scaleBeside >= scaleBelow
    ? { side: 'right', size: right, room: { width: width - right, height } }
    : { side: 'bottom', size: bottom, room: { width, height: height - bottom } };
}
