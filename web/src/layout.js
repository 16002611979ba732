// Scales the whole form to fit the viewport, so it fills a projector, a whiteboard, a laptop or a
// tablet alike, and centres it. The picture stays sharp: its canvas keeps its pixels and is shown
// magnified without smoothing (style.css).

import { FORM_EXTENT } from './data.js';

/** Fits the form into the window now and whenever the window changes size. */
export function fitToViewport(form) {
  const [width, height] = FORM_EXTENT;
  function fit() {
    const viewport = window.visualViewport;
    const availableWidth = document.documentElement.clientWidth;
    const availableHeight = viewport ? Math.min(viewport.height, window.innerHeight) : window.innerHeight;
    const scale = Math.min(availableWidth / width, availableHeight / height);
    const style = document.documentElement.style;
    style.setProperty('--scale', String(scale));
    form.style.setProperty('--scale', String(scale));
    form.style.setProperty('--left', `${Math.max(0, (availableWidth - width * scale) / 2)}px`);
    form.style.setProperty('--top', `${Math.max(0, (availableHeight - height * scale) / 2)}px`);
  }
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  fit();
}
