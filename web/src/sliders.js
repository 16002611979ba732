// The three sliders: native range inputs with step 1, so that a drag reaches every position, and
// the window's own keys: the arrow keys move by the small change, the page keys by the large one,
// both with Left, Up and Page Up towards the minimum; Home and End go to the ends. Mouse, pen and
// finger work them as the window's scroll bars (scrollbar.js).

import { wireScrollBar } from './scrollbar.js';

const KEY_STEPS = {
  ArrowLeft: (s) => -s.small,
  ArrowUp: (s) => -s.small,
  ArrowRight: (s) => s.small,
  ArrowDown: (s) => s.small,
  PageUp: (s) => -s.large,
  PageDown: (s) => s.large,
  Home: (s) => -Infinity,
  End: (s) => Infinity,
};

/**
 * Calls onChange(slider) whenever the slider's position has really changed, by drag, touch,
 * click or key; a key at an end, or an input event that leaves the position as it was, calls
 * nothing.
 */
export function wireSlider(slider, onChange) {
  const steps = { small: Number(slider.dataset.small), large: Number(slider.dataset.large) };
  const min = Number(slider.min);
  const max = Number(slider.max);
  let position = Number(slider.value);

  function changed() {
    const now = Number(slider.value);
    if (now === position) return;
    position = now;
    onChange(slider);
  }

  slider.addEventListener('input', changed);
  slider.addEventListener('change', changed);
  function moveTo(wanted) {
    slider.value = String(Math.min(max, Math.max(min, wanted)));
    changed();
  }

  slider.addEventListener('keydown', (event) => {
    const step = KEY_STEPS[event.key];
    if (!step || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    moveTo(Number(slider.value) + step(steps));
  });
  const bar = slider.closest('.scrollbar');
  if (bar) wireScrollBar(bar, slider, steps, moveTo);

  return {
    /** Moves the slider without the reaction, for a caller that reacts once for several. */
    setQuietly(value) {
      slider.value = String(value);
      position = Number(slider.value);
    },
  };
}
