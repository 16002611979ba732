// Projector mode's strip along the bottom of the screen: the three key values (B, r, and the focus
// or the beam's width) large enough to be read from the back of the room. Its texts come from the
// core, its place and sizes from the shared data (data/look.json), as in the window.

import * as P from 'bahnwender-data/look/projector.js';
import { layoutFont } from './fonts.js';
import { rgba } from './marks.js';

/** The strip's height on a screen this high, in CSS pixels. */
export function stripHeight(screenHeight) {
  return Math.round(P.stripShare * screenHeight);
}

/** Creates the strip (hidden) at the end of the body; texts() gives its three texts. */
export function createProjectorStrip(texts) {
  const strip = document.createElement('div');
  strip.id = 'strip';
  strip.setAttribute('role', 'status');
  strip.hidden = true;
  Object.assign(strip.style, {
    position: 'fixed',
    left: '0',
    right: '0',
    bottom: '0',
    display: 'none',
    alignItems: 'center',
    justifyContent: 'space-evenly',
    whiteSpace: 'nowrap',
    overflow: 'hidden',
    background: rgba(P.stripGround),
    color: rgba(P.stripInk),
    zIndex: '10',
  });
  const values = [0, 1, 2].map(() => document.createElement('span'));
  const rule = () => {
    const line = document.createElement('span');
    Object.assign(line.style, { width: '1px', height: '60%', background: rgba(P.stripRule) });
    line.setAttribute('aria-hidden', 'true');
    return line;
  };
  strip.append(values[0], rule(), values[1], rule(), values[2]);
  document.body.append(strip);

  // The text at its share of the screen's height, smaller where the screen is too narrow for it,
  // never below the least share. This runs on every slider step: the texts are measured on a
  // canvas, and the strip, which spans the window, is taken as wide as the window, so that no
  // layout is forced in between.
  let measure = null;
  function fitText() {
    const screenHeight = window.innerHeight;
    const height = `${stripHeight(screenHeight)}px`;
    if (strip.style.height !== height) strip.style.height = height;
    const least = Math.ceil(P.stripLeastTextShare * screenHeight);
    let size = Math.ceil(P.stripTextShare * screenHeight);
    measure ??= document.createElement('canvas').getContext('2d');
    const wanted = (px) => {
      measure.font = layoutFont(px, true);
      return values.reduce((sum, v) => sum + measure.measureText(v.textContent).width, 0) + px * (values.length + 1);
    };
    while (size > least && wanted(size) > window.innerWidth) size -= 1;
    const font = layoutFont(size, true);
    if (strip.style.font !== font) strip.style.font = font;
    strip.dataset.textSize = String(size);
  }

  return {
    element: strip,
    show(on) {
      // The inline display would outweigh the hidden attribute.
      strip.hidden = !on;
      strip.style.display = on ? 'flex' : 'none';
      if (on) this.update();
    },
    /** After a run, a move of the screen or a change of the window's size. */
    update() {
      if (strip.hidden) return;
      texts().forEach((text, n) => { values[n].textContent = text; });
      fitText();
    },
  };
}
