// The plot of the series: the core composes it at the plot's size (sim::ComposePlot), the same
// frame, ticks, numbers, titles, points and line as the window shows, and scene.js replays it;
// beside it the core's lines on the fit.

import { replayInto } from './scene.js';

const FIT_FONT_PX = 13;
const FIT_LINE_HEIGHT = 18;
const FIT_WIDTH = 320; // CSS pixels beside the plot in the saved picture
const PADDING = 12;
// The least plot that still holds its frame with the numbers around it, as the window's.
const LEAST_WIDTH = 200;
const LEAST_HEIGHT = 120;

/**
 * Makes the plot in holder, with the fit's lines in fitList (a list element). Returns show(x, y):
 * plots axis y over axis x (the engine's axis indexes); resize(); and picture(): a canvas with the
 * plot and the fit's lines, as saved.
 */
export function createSeriesPlot(holder, fitList, engine) {
  const canvas = document.createElement('canvas');
  canvas.setAttribute('aria-hidden', 'true');
  holder.replaceChildren(canvas);
  let shown = null; // { x, y }
  let lines = [];
  let width = 0;

  function draw() {
    if (!shown) return;
    width = Math.max(LEAST_WIDTH, holder.clientWidth);
    const height = Math.max(LEAST_HEIGHT, holder.clientHeight);
    const ratio = window.devicePixelRatio || 1;
    Object.assign(canvas.style, { width: `${width}px`, height: `${height}px`, display: 'block' });
    const frame = engine.series.plot(shown.x, shown.y);
    lines = frame.lines;
    // For tests and drivers: the frame's ends.
    holder.dataset.frame = [frame.x.min, frame.x.max, frame.y.min, frame.y.max].join(',');
    replayInto(canvas, engine.series.plotScene(shown.x, shown.y, width, height), [],
      [Math.round(width * ratio), Math.round(height * ratio)], [0, 0, width, height]);
    fitList.replaceChildren(...lines.map((line) => Object.assign(document.createElement('li'), { textContent: line })));
  }

  return {
    show(x, y) {
      shown = { x, y };
      draw();
    },
    resize: draw,
    /** The plot with the fit's lines beside it, on a white ground. */
    picture() {
      const ratio = canvas.width / width;
      const out = document.createElement('canvas');
      out.width = canvas.width + Math.round(FIT_WIDTH * ratio);
      out.height = Math.max(canvas.height, Math.round((PADDING * 2 + lines.length * FIT_LINE_HEIGHT) * ratio));
      const context = out.getContext('2d');
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, out.width, out.height);
      context.drawImage(canvas, 0, 0);
      context.scale(ratio, ratio);
      context.fillStyle = '#000000';
      context.font = `${FIT_FONT_PX}px sans-serif`;
      context.textBaseline = 'top';
      lines.forEach((line, n) => context.fillText(line, width + PADDING, PADDING + n * FIT_LINE_HEIGHT, FIT_WIDTH - 2 * PADDING));
      return out;
    },
  };
}
