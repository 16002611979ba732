// The simulation area and the projector's strip: the canvas shows the pixels the core traced
// (sim::AreaPixels), and canvases over it replay at the screen's resolution what the core composed.
// What lies under the rays is replayed into the core's background, so the core lays the rays over
// it exactly as over the field map: at a whole number of screen pixels per area pixel the canvas is
// the picture (with nothing laid on it exactly bahnwender-trace --png), and the layer holds what lies
// over the rays. At other scales and in projector mode the layer replays the whole area at the
// screen's resolution, every text sharp, and the canvas under it keeps its exact pixels unseen.

import { Image1, Label4, CheckBox2 } from 'bahnwender-data/form.js';
import { replayScene, replayInto, canvasOf } from './scene.js';

const W = Image1.w;
const H = Image1.h;
const [FRAME, IMAGE] = [1, 6]; // primitives' kinds: a framed box, a picture the page holds
// The area as a saved picture shows it: one canvas pixel per area pixel, outside projector mode.
export const FLAT = { scale: 1, screenHeight: 0, screenFocused: false };
const rect = ({ box: { x, y, w, h } }) => `${x},${y},${w},${h}`;

const rgba = (hex) => {
  const [r, g, b] = [1, 3, 5].map((n) => parseInt(hex.slice(n, n + 2), 16));
  return { r, g, b, a: 255 };
};
const readoutBox = { x: Label4.x - Image1.x, y: Label4.y - Image1.y, w: 0, h: Label4.h };

/** The area's form as the core takes it: the readout's place, font and colours, the screen's caption. */
export const AREA_FORM = {
  readout: Label4.text, readoutBox, readoutFont: { family: 0, pixelSize: Label4.fontPx, bold: Label4.bold },
  readoutInk: rgba(Label4.ink), readoutGround: rgba(Label4.background), screenCaption: CheckBox2.text,
};

/**
 * Shows the area on `canvas` with `layer` over it, the electrons in motion on `motion` over that,
 * and the strip in projector mode. focused(): the screen line has the keyboard's focus.
 */
export function createArea({ engine, canvas, layer, motion, strip, focused }) {
  // Kept in memory rather than on the graphics card: a run changes only its pixels, and a copy
  // into memory costs far less than waiting for the card on every slider step.
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const groundContext = Object.assign(document.createElement('canvas'), { width: W, height: H })
    .getContext('2d', { willReadFrequently: true });
  const pictures = [canvasOf(engine.fieldMap)];
  // The area's size in device pixels, measured once per change of the form's size: measuring it
  // makes the browser lay the page out, which would cost every slider step a layout.
  let screenSize = null;

  function show(changed) {
    if (changed.w > 0 && changed.h > 0) context.putImageData(engine.image, 0, 0, changed.x, changed.y, changed.w, changed.h);
  }

  // How the area is shown now, as paint() last found it.
  let display = FLAT;

  // The electrons in motion at the screen's resolution; cleared and hidden while the motion is off.
  function paintMotion() {
    const scene = screenSize ? engine.motionLayer(display) : [];
    if (motion.hidden !== !scene.length) motion.hidden = !scene.length;
    if (!scene.length) {
      if (motion.width !== 1) [motion.width, motion.height] = [1, 1]; // empty, and no memory kept
      delete motion.dataset.time;
      return;
    }
    replayInto(motion, scene, [], [screenSize.width, screenSize.height], [0, 0, W, H]);
    // For tests and drivers: the flight time shown.
    motion.dataset.time = String(engine.motion().t);
  }

  // The projector's strip along the bottom of the screen, in projector mode; its texts as its name.
  function paintStrip(on, ratio) {
    if (strip.hidden === on) strip.hidden = !on;
    if (!on) return;
    const height = engine.stripHeight(window.innerHeight);
    strip.style.height = `${height}px`;
    const scene = engine.strip(window.innerWidth, window.innerHeight);
    const width = window.innerWidth;
    replayInto(strip, scene, [], [Math.round(width * ratio), Math.round(height * ratio)], [0, 0, width, height]);
    const texts = scene.filter((p) => p.text);
    strip.setAttribute('aria-label', texts.map((p) => p.text).join(' · '));
    strip.dataset.textSize = String(texts[0].font.pixelSize);
  }

  return {
    /** Copies what the core changed to the screen. */
    show,

    /** Replays what lies under the rays into the core's background: all of it, or the readout's rows. */
    layGround(readoutOnly = false) {
      const scene = engine.ground(FLAT);
      replayScene(groundContext, scene, pictures);
      const [y, h] = readoutOnly ? [readoutBox.y, readoutBox.h] : [0, H];
      show(engine.setBackground(y, groundContext.getImageData(0, y, W, h).data));
      // For tests and drivers: where the picture shows the readout (its ground, the scene's last
      // fill) rather than the field map.
      canvas.dataset.readoutRect = rect(scene.at(-2));
    },

    /** Replays the motion's layer alone, as it is now: every frame while the electrons fly. */
    paintMotion,

    /** How the area is shown now (a display as the core takes it), and a point on the screen in area pixels. */
    display: () => display,
    areaPoint(clientX, clientY) {
      const box = canvas.getBoundingClientRect();
      return { x: ((clientX - box.left) * W) / box.width, y: ((clientY - box.top) * H) / box.height };
    },

    /** Replays the layer over the canvas and the strip as they are now; after a fit, measured anew. */
    paint({ resized = false } = {}) {
      const ratio = window.devicePixelRatio || 1;
      const { projector, marks, colours } = engine.options();
      paintStrip(projector, ratio);
      if (resized || !screenSize) {
        const { width, height } = canvas.getBoundingClientRect();
        screenSize = { width: Math.max(1, Math.round(width * ratio)), height: Math.max(1, Math.round(height * ratio)) };
      }
      const screenHeight = projector ? window.innerHeight * ratio : 0;
      const shown = { scale: screenSize.width / W, screenHeight, screenFocused: focused() };
      display = shown;
      paintMotion();
      const exact = engine.raysAsPicture(shown);
      // Written only when they change: each write makes the browser look at the page's style again.
      if (canvas.classList.contains('under-layer') === exact) canvas.classList.toggle('under-layer', !exact);
      const scene = exact ? engine.overGround(shown).filter((p) => p.kind !== IMAGE)
        : [...engine.ground(shown), ...engine.overGround(shown)];
      if (layer.hidden !== !scene.length) layer.hidden = !scene.length;
      if (!scene.length) return;
      replayInto(layer, scene, pictures, [screenSize.width, screenSize.height], [0, 0, W, H]);
      // For tests and drivers: where the legends cover the picture, the framed boxes over the rays
      // (the time marks' first).
      const frames = scene.filter((p) => p.kind === FRAME).map(rect);
      if (marks) layer.dataset.timeMarkLegendRect = frames.shift();
      if (colours) layer.dataset.legendRect = frames.shift();
    },
  };
}
