// The sliders work like the window's scroll bars, by mouse, pen and finger alike: the thumb follows
// a drag, a press in the track beside it moves by the large change towards the press, and a press
// on an arrow at either end by the small change; both repeat while held, as Qt's and Windows'
// scroll bars do (the track only until the thumb reaches the pointer). The range input itself
// stays the control for the keyboard and for screen readers; pointers reach it only through this.

// Qt's scroll bars: the first repeat after half a second, then one every 50 ms.
export const REPEAT_DELAY_MS = 500;
export const REPEAT_INTERVAL_MS = 50;
// A fingertip's width in CSS pixels: a touch this near the thumb's middle takes the thumb.
const TOUCH_THUMB_CSS_PX = 44;

/**
 * Where a position puts the thumb's middle on a track { left, width } (screen pixels) with a thumb
 * `thumb` pixels wide, for a slider { min, max }: as a range input places it.
 */
export function thumbCentre(position, { min, max }, track, thumb) {
  const share = max > min ? (position - min) / (max - min) : 0;
  return track.left + thumb / 2 + share * (track.width - thumb);
}

/** The position whose thumb middle is nearest to x (the nearer end beyond the track). */
export function positionAt(x, range, track, thumb) {
  const span = track.width - thumb;
  if (span <= 0) return range.min;
  const share = Math.min(1, Math.max(0, (x - track.left - thumb / 2) / span));
  return range.min + Math.round(share * (range.max - range.min));
}

/**
 * What a press at x on the track takes: 'thumb', or the side of the thumb it lies on, 'back'
 * (towards the minimum) or 'on'. grab is the width about the thumb's middle that takes the thumb.
 */
export function partAt(x, centre, grab) {
  if (Math.abs(x - centre) <= grab / 2) return 'thumb';
  return x < centre ? 'back' : 'on';
}

/**
 * Wires the pointer to a slider inside its scroll bar: bar holds the slider and the two arrows
 * (.arrow.back and .arrow.on). move(position) sets the slider to a position and reacts.
 */
export function wireScrollBar(bar, slider, steps, move) {
  const range = { min: Number(slider.min), max: Number(slider.max) };
  const [backArrow, onArrow] = ['.arrow.back', '.arrow.on'].map((selector) => bar.querySelector(selector));
  let press = null; // { part, pointerId, x, grabOffset, timer }

  function geometry() {
    const box = slider.getBoundingClientRect();
    const scale = slider.offsetWidth > 0 ? box.width / slider.offsetWidth : 1;
    const thumb = parseFloat(getComputedStyle(slider).getPropertyValue('--thumb')) * scale;
    return { track: { left: box.left, width: box.width }, thumb, scale };
  }

  const position = () => Number(slider.value);
  const centre = () => {
    const { track, thumb } = geometry();
    return thumbCentre(position(), range, track, thumb);
  };

  // One step of what the press repeats; false when there is nothing more to do.
  function step() {
    switch (press.part) {
      case 'back-arrow':
        move(position() - steps.small);
        return true;
      case 'on-arrow':
        move(position() + steps.small);
        return true;
      default: {
        // The track pages towards the pointer until the thumb has reached it.
        const side = partAt(press.x, centre(), geometry().thumb);
        if (side !== press.part) return false;
        move(position() + (side === 'on' ? steps.large : -steps.large));
        return true;
      }
    }
  }

  function repeat() {
    press.timer = setTimeout(function again() {
      if (!press) return;
      if (press.outside || step()) press.timer = setTimeout(again, REPEAT_INTERVAL_MS);
    }, REPEAT_DELAY_MS);
  }

  function release() {
    if (!press) return;
    clearTimeout(press.timer);
    press = null;
    bar.classList.remove('pressed');
  }

  bar.addEventListener('pointerdown', (event) => {
    if (press || event.button !== 0 || slider.disabled) return;
    event.preventDefault();
    slider.focus({ preventScroll: true });
    bar.setPointerCapture?.(event.pointerId);
    const x = event.clientX;
    let part;
    if (backArrow.contains(event.target)) {
      part = 'back-arrow';
    } else if (onArrow.contains(event.target)) {
      part = 'on-arrow';
    } else {
      const { thumb } = geometry();
      const grab = event.pointerType === 'mouse' ? thumb : Math.max(thumb, TOUCH_THUMB_CSS_PX);
      part = partAt(x, centre(), grab);
    }
    press = { part, pointerId: event.pointerId, x, grabOffset: x - centre(), timer: 0, outside: false };
    bar.classList.add('pressed');
    if (part === 'thumb') return;
    step();
    repeat();
  });

  bar.addEventListener('pointermove', (event) => {
    if (!press || event.pointerId !== press.pointerId) return;
    press.x = event.clientX;
    if (press.part === 'thumb') {
      const { track, thumb } = geometry();
      move(positionAt(press.x - press.grabOffset, range, track, thumb));
    } else if (press.part.endsWith('-arrow')) {
      // As on a push button: off the arrow the repeat pauses, back on it it goes on.
      const arrow = press.part === 'back-arrow' ? backArrow : onArrow;
      const box = arrow.getBoundingClientRect();
      press.outside = event.clientX < box.left || event.clientX > box.right
        || event.clientY < box.top || event.clientY > box.bottom;
    }
  });
  bar.addEventListener('pointerup', release);
  bar.addEventListener('pointercancel', release);
  bar.addEventListener('lostpointercapture', release);
}
