// What is drawn over the core's picture: in projector mode the rays themselves, as lines along
// their unrounded paths at the screen's own resolution rather than magnified pixels; and with the
// options a dot on every ray at equal times with the legend of their interval, and the legend of
// the ray colours. Sizes are the
// shared ones (data/look.json); the colours and the places of the marks come from the core.

import * as legend from 'bahnwender-data/look/legend.js';
import * as grid from 'bahnwender-data/look/grid.js';
import * as rayLook from 'bahnwender-data/look/rays.js';
import * as timeMarks from 'bahnwender-data/look/timeMarks.js';
import { smallMomentum as slow, largeMomentum as fast } from 'bahnwender-data/texts/legend.js';
import { Image1 } from 'bahnwender-data/form.js';
import { layoutFont } from './fonts.js';

const AREA_WIDTH = Image1.w;
const AREA_HEIGHT = Image1.h;
const LEGEND_FRAME = `rgb(${legend.frame.join(', ')})`;

/**
 * Where the legend of the ray colours lies in the area, as the window places it: near the
 * bottom-left corner, right of the grid's labels of this size (the core's place).
 */
function legendRect(context, rayCount, sizes, placeOf) {
  context.save();
  context.font = layoutFont(sizes.legend);
  const slowWord = context.measureText(slow);
  const fastWord = context.measureText(fast);
  context.restore();
  const swatches = rayCount * (legend.swatchLength + legend.swatchGap) + legend.swatchGap;
  const w = Math.ceil(slowWord.width + fastWord.width) + swatches + 2 * legend.padding;
  const h = Math.ceil(slowWord.fontBoundingBoxAscent + slowWord.fontBoundingBoxDescent) + 2 * legend.padding;
  return placeOf(w, h, sizes.labels);
}

/** Where the legend of the time marks lies in the area, as the window places it. */
export function timeMarkLegendRect(context, text, sizes) {
  context.save();
  context.font = layoutFont(sizes.legend);
  const word = context.measureText(text);
  context.restore();
  const w = Math.ceil(word.width) + 2 * legend.padding;
  const h = Math.ceil(word.fontBoundingBoxAscent + word.fontBoundingBoxDescent) + 2 * legend.padding;
  return { x: AREA_WIDTH - timeMarks.legendRight - w, y: AREA_HEIGHT - timeMarks.legendBottom - h, w, h };
}

// A legend's white box with its frame; the context is left set for its black words.
function paintLegendBox(context, box, sizes) {
  context.fillStyle = '#ffffff';
  context.fillRect(box.x, box.y, box.w, box.h);
  context.strokeStyle = LEGEND_FRAME;
  context.lineWidth = 1;
  context.strokeRect(box.x + 0.5, box.y + 0.5, box.w - 1, box.h - 1);
  context.font = layoutFont(sizes.legend);
  context.fillStyle = '#000000';
  context.textBaseline = 'middle';
}

function paintTimeMarkLegend(context, text, sizes) {
  const box = timeMarkLegendRect(context, text, sizes);
  context.save();
  paintLegendBox(context, box, sizes);
  context.fillText(text, box.x + legend.padding, box.y + box.h / 2);
  context.restore();
}

function paintLegend(context, colours, sizes, placeOf) {
  const box = legendRect(context, colours.length, sizes, placeOf);
  context.save();
  paintLegendBox(context, box, sizes);
  const middle = box.y + box.h / 2;
  const left = box.x + legend.padding;
  context.fillText(slow, left, middle);
  context.textAlign = 'right';
  context.fillText(fast, box.x + box.w - legend.padding, middle);
  let x = left + context.measureText(slow).width + legend.swatchGap;
  for (const colour of colours) {
    context.fillStyle = colour;
    context.fillRect(x, middle - legend.swatchWidth / 2, legend.swatchLength, legend.swatchWidth);
    x += legend.swatchLength + legend.swatchGap;
  }
  context.restore();
}

// The core's points name a pixel's centre by its own coordinates; the canvas's pixel (x, y) spans
// [x, x + 1), so its centre is half a pixel on.
const PIXEL_CENTRE = 0.5;

// marks: for each ray the centres of its dots, as the core places them.
function paintTimeMarks(context, marks, colours) {
  context.save();
  context.translate(PIXEL_CENTRE, PIXEL_CENTRE);
  marks.forEach((centres, r) => {
    context.fillStyle = colours[r];
    context.beginPath();
    for (const [x, y] of centres) {
      context.moveTo(x + timeMarks.radius, y);
      context.arc(x, y, timeMarks.radius, 0, 2 * Math.PI);
    }
    context.fill();
  });
  context.restore();
}

// The rays as the core's lines (x, y, x, y …): one picture pixel wide, and at least
// minScreenWidth pixels of the screen.
function paintLines(context, lines, colours, devicePixelsPerAreaPixel, minScreenWidth) {
  context.save();
  context.translate(PIXEL_CENTRE, PIXEL_CENTRE);
  context.lineWidth = Math.max(1, minScreenWidth / devicePixelsPerAreaPixel);
  context.lineCap = rayLook.lineCap;
  context.lineJoin = rayLook.lineJoin;
  lines.forEach((line, r) => {
    if (line.length === 0) return;
    context.strokeStyle = colours[r];
    context.beginPath();
    context.moveTo(line[0], line[1]);
    for (let n = 2; n < line.length; n += 2) context.lineTo(line[n], line[n + 1]);
    // A ray of one pixel still shows as a dot.
    if (line.length === 2) context.lineTo(line[0], line[1]);
    context.stroke();
  });
  context.restore();
}

/**
 * The layer over the area's canvas. `area` is the canvas it covers, whose size on the screen it
 * takes at the screen's resolution; `paintUnderRays(context)` paints what lies under the rays and
 * should be sharp too (the readout) where the layer draws the rays itself.
 *
 * The layer draws the rays itself in projector mode, and wherever the picture is magnified by a
 * factor that is not a whole number of screen pixels: the canvas would show its pixels in uneven
 * sizes there, one ray pixel as one screen pixel and the next as two. In that case the ground canvas
 * under the layer shows what lies under the rays, magnified without smoothing and drawn again only
 * when it changes, and the area's canvas is hidden under both; its pixels stay exactly as traced.
 */
export function createRayLayer(canvas, groundCanvas, area, engine, paintUnderRays) {
  const context = canvas.getContext('2d');
  const groundContext = groundCanvas.getContext('2d');
  const options = { coloursByMomentum: false, timeMarks: false, projector: false };
  let lines = null; // the rays of the latest run as lines, taken from the core when first needed
  let marks = null; // and the centres of their time marks
  const markLegend = engine.timeMarkLegend();
  const background = document.createElement('canvas'); // the core's ground at its own size
  background.width = AREA_WIDTH;
  background.height = AREA_HEIGHT;
  let groundFresh = false;
  const sizes = { legend: legend.pixelSize, labels: grid.labelPixelSize };

  function colours() {
    return engine.rayColours(options.coloursByMomentum);
  }

  function currentLines() {
    lines ??= engine.rayLines();
    return lines;
  }

  function currentMarks() {
    marks ??= engine.timeMarks();
    return marks;
  }

  /** The time marks and the legend as the options want them, drawn in area pixels. */
  function paintOptions(target) {
    // Within the area: a dot at its edge stays off a caption strip under it.
    target.save();
    target.beginPath();
    target.rect(0, 0, AREA_WIDTH, AREA_HEIGHT);
    target.clip();
    if (options.timeMarks) {
      paintTimeMarks(target, currentMarks(), colours());
      paintTimeMarkLegend(target, markLegend, sizes);
    }
    if (options.coloursByMomentum) paintLegend(target, colours(), sizes, engine.legendBox);
    target.restore();
  }

  function fitCanvas(target, width, height) {
    if (target.width === width && target.height === height) return false;
    target.width = width;
    target.height = height;
    return true;
  }

  function paintGround(width, height) {
    if (!fitCanvas(groundCanvas, width, height) && groundFresh) return;
    background.getContext('2d').putImageData(engine.backgroundImage, 0, 0);
    groundContext.setTransform(width / AREA_WIDTH, 0, 0, height / AREA_HEIGHT, 0, 0);
    groundContext.imageSmoothingEnabled = false;
    groundContext.drawImage(background, 0, 0);
    paintUnderRays(groundContext);
    groundFresh = true;
  }

  // The area's size in screen pixels, measured once per change of the form's size: measuring it
  // makes the browser lay the page out, which would cost every slider step a layout.
  let screenSize = null;
  function areaScreenSize() {
    if (!screenSize) {
      // One pixel of the layer for each pixel of the screen under it.
      const ratio = window.devicePixelRatio || 1;
      const shown = area.getBoundingClientRect();
      screenSize = { width: Math.max(1, Math.round(shown.width * ratio)), height: Math.max(1, Math.round(shown.height * ratio)) };
    }
    return screenSize;
  }

  function redraw() {
    const { width, height } = areaScreenSize();
    const scale = width / AREA_WIDTH;
    const redrawn = !options.projector && Math.abs(scale - Math.round(scale)) > 1e-3;
    // Written only when they change: each write makes the browser look at the page's style again.
    if (area.classList.contains('under-layer') !== redrawn) area.classList.toggle('under-layer', redrawn);
    if (groundCanvas.hidden !== !redrawn) groundCanvas.hidden = !redrawn;
    if (redrawn) paintGround(width, height);
    const active = options.projector || redrawn || options.timeMarks || options.coloursByMomentum;
    if (canvas.hidden !== !active) canvas.hidden = !active;
    if (!active) return;
    fitCanvas(canvas, width, height);
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, width, height);
    context.setTransform(scale, 0, 0, height / AREA_HEIGHT, 0, 0);
    if (options.projector) paintUnderRays(context);
    if (options.projector || redrawn) {
      paintLines(context, currentLines(), colours(), scale, options.projector ? rayLook.minScreenWidth : 0);
    }
    paintOptions(context);
    // For tests and drivers: where the legend covers the picture.
    if (options.coloursByMomentum) {
      const { x, y, w, h } = legendRect(context, colours().length, sizes, engine.legendBox);
      canvas.dataset.legendRect = `${x},${y},${w},${h}`;
    }
    if (options.timeMarks) {
      const { x, y, w, h } = timeMarkLegendRect(context, markLegend, sizes);
      canvas.dataset.timeMarkLegendRect = `${x},${y},${w},${h}`;
    }
  }

  return {
    options,
    /** Takes the rays of the run just traced. */
    traced() {
      lines = null;
      marks = null;
      redraw();
    },
    /** After a change of what lies under the rays (the readout, the marks). */
    groundChanged() {
      groundFresh = false;
      // In projector mode the readout is drawn on the layer itself; otherwise the rays stay as
      // they are, and only a ground on show is drawn again.
      if (options.projector) redraw();
      else if (!groundCanvas.hidden) {
        const { width, height } = areaScreenSize();
        paintGround(width, height);
      }
    },
    /** Changes options ({ coloursByMomentum, timeMarks, projector }) and draws anew. */
    set(changes) {
      Object.assign(options, changes);
      redraw();
    },
    /** After the form was fitted to a changed window. */
    resized() {
      screenSize = null;
      redraw();
    },
    /** The legend and the grid's labels are this large now ({ legend, labels }, area pixels). */
    setSizes(changed) {
      Object.assign(sizes, changed);
      redraw();
    },
    redraw,
    paintOptions,
  };
}
