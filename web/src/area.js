// The simulation area: the canvas that shows the pixels the core drew, and the readout label.
//
// The readout lies at the window's place over the picture and under the rays. It is painted into
// the core's background, so the core lays the rays over it exactly as over the field map: the
// canvas then holds the whole picture the user sees, one set of pixels to show, compare and copy,
// and no second layer has to be kept in step with it. Outside the label's rectangle the canvas
// equals bahnwender-trace --png pixel for pixel.

import { Image1, Label4 } from 'bahnwender-data/form.js';
import { layoutFont } from './fonts.js';

/** Shows the engine's picture on the canvas and keeps the readout label painted under the rays. */
export function createAreaView(canvas, engine) {
  // Kept in memory rather than on the graphics card: a run changes only its pixels, and a copy
  // into memory costs far less than waiting for the card on every slider step.
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const label = Label4;
  const picture = Image1;
  const labelX = label.x - picture.x;
  const labelY = label.y - picture.y;
  const labelHeight = label.h;
  // The field map, and the ground under the label (the field map with the marks the page laid on
  // it) in the rows the label can cover, to restore under a shorter text.
  const fieldMap = engine.backgroundAt(0, 0, canvas.width, canvas.height);
  const bandWidth = canvas.width - labelX;
  let groundBand = engine.backgroundAt(labelX, labelY, bandWidth, labelHeight);
  let readoutText = '';
  const scratch = document.createElement('canvas');
  scratch.width = bandWidth;
  scratch.height = labelHeight;
  const scratchContext = scratch.getContext('2d', { willReadFrequently: true });
  let labelWidth = 0;
  // In projector mode the rays are drawn larger over the canvas, which then shows what lies under them.
  let shown = engine.image;
  let groundChanged = () => {};

  function show(changed) {
    if (changed.w > 0 && changed.h > 0) {
      context.putImageData(shown, 0, 0, changed.x, changed.y, changed.w, changed.h);
    }
  }

  function setReadout(text) {
    readoutText = text;
    scratchContext.putImageData(new ImageData(groundBand.slice(), bandWidth, labelHeight), 0, 0);
    scratchContext.font = layoutFont(label.fontPx);
    // A label sizes itself to its text.
    const width = Math.min(bandWidth, Math.ceil(scratchContext.measureText(text).width));
    scratchContext.fillStyle = label.background;
    scratchContext.fillRect(0, 0, width, labelHeight);
    scratchContext.fillStyle = label.ink;
    scratchContext.textBaseline = 'middle';
    scratchContext.fillText(text, 0, labelHeight / 2);
    // Only the old and the new label's extent change.
    const span = Math.max(width, labelWidth);
    labelWidth = width;
    const pixels = scratchContext.getImageData(0, 0, span, labelHeight).data;
    // For tests and drivers: where the picture shows the readout rather than the field map.
    canvas.dataset.readoutRect = `${labelX},${labelY},${width},${labelHeight}`;
    show(engine.paintBackground(labelX, labelY, span, labelHeight, pixels));
    groundChanged();
  }

  return {
    /** Copies what the core changed to the screen. */
    show,

    /** Paints the readout's text into the picture, under the rays. */
    setReadout,

    /**
     * Lays marks on the field map, under the readout and the rays: draw(context) draws them into
     * a 2D context that holds the field map (nothing drawn: the bare field map again).
     */
    setMarks(draw) {
      const ground = document.createElement('canvas');
      ground.width = canvas.width;
      ground.height = canvas.height;
      const groundContext = ground.getContext('2d', { willReadFrequently: true });
      groundContext.putImageData(new ImageData(fieldMap.slice(), canvas.width, canvas.height), 0, 0);
      draw(groundContext);
      const pixels = groundContext.getImageData(0, 0, canvas.width, canvas.height).data;
      groundBand = groundContext.getImageData(labelX, labelY, bandWidth, labelHeight).data;
      show(engine.paintBackground(0, 0, canvas.width, canvas.height, pixels));
      labelWidth = bandWidth; // the label is painted anew over the whole band
      setReadout(readoutText);
    },

    /** Calls listener whenever what lies under the rays changes: the readout, the marks. */
    onGroundChange(listener) {
      groundChanged = listener;
    },

    /** Shows the picture with its rays, or only what lies under them. */
    setRaysShown(on) {
      shown = on ? engine.image : engine.backgroundImage;
      show({ x: 0, y: 0, w: canvas.width, h: canvas.height });
    },

    /**
     * Paints the readout as it lies in the picture, into a context that draws in area pixels at a
     * larger resolution, so that its text is sharp where the picture is enlarged.
     */
    paintReadout(target) {
      target.save();
      target.font = layoutFont(label.fontPx);
      target.fillStyle = label.background;
      target.fillRect(labelX, labelY, labelWidth, labelHeight);
      target.fillStyle = label.ink;
      target.textBaseline = 'middle';
      target.fillText(readoutText, labelX, labelY + labelHeight / 2);
      target.restore();
    },

    /** The label's rectangle in the picture, where it covers the field map. */
    labelRect() {
      return { x: labelX, y: labelY, w: labelWidth, h: labelHeight };
    },
  };
}
