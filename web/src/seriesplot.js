// The plot of the series (uPlot on a canvas): the points of y over x, the fitted line through them,
// and beside it the core's lines on the fit. The numbers on the axes are written as the reader's
// locale writes them; every other number comes from the core.

import startPlotLibrary from 'uplot';
import { fitLine, points as pointsName } from 'bahnwender-data/texts/series/window.js';

let uPlot = null;
// uPlot starts with the first plot (see web/tools/build_page.py), and formats the axes' numbers in
// the language it is given: the page's, as Intl accepts it.
function plotLibrary(locale) {
  uPlot ??= startPlotLibrary({ language: locale ?? 'en-US' });
  return uPlot;
}

const POINT_COLOUR = '#1f4fd6';
const LINE_COLOUR = '#c0392b';
const INK = '#000000';
const GRID = '#dddddd';
const POINT_SIZE = 7;
const AXIS_FONT = '12px sans-serif';
const FIT_FONT_PX = 13;
const FIT_LINE_HEIGHT = 18;
const FIT_WIDTH = 320; // CSS pixels beside the plot in the saved picture
const PADDING = 12;
// The share of the range left free on each side, so that no point sits on the frame.
const MARGIN_SHARE = 0.05;

function padded(min, max) {
  if (min === null || max === null) return [0, 1];
  if (min === max) {
    const half = min === 0 ? 1 : Math.abs(min) * 0.1;
    return [min - half, max + half];
  }
  const margin = (max - min) * MARGIN_SHARE;
  return [min - margin, max + margin];
}

/**
 * Makes the plot in holder, with the fit's lines in fitList (a list element). Returns
 * show(x, y, titles): plots axis y over axis x (the engine's axis indexes) with these axis titles;
 * resize(); and picture(): a canvas with the plot and the fit's lines, as saved.
 */
export function createSeriesPlot(holder, fitList, engine, locale) {
  const format = new Intl.NumberFormat(locale, { maximumSignificantDigits: 6, useGrouping: false });
  const number = (value) => format.format(value).replace('-', '\u2212');
  let plot = null;
  let shown = null; // { x, y, titles }
  let lines = [];

  function data() {
    const { xs, ys } = engine.series.points(shown.x, shown.y);
    const order = Array.from(xs.keys()).sort((a, b) => xs[a] - xs[b]);
    const fit = engine.series.fit(shown.x, shown.y);
    lines = fit.lines;
    const x = order.map((n) => xs[n]);
    return [x, order.map((n) => ys[n]), x.map((v) => (fit.line ? fit.line.slope * v + fit.line.intercept : null))];
  }

  function size() {
    return { width: Math.max(200, holder.clientWidth), height: Math.max(120, holder.clientHeight) };
  }

  function options() {
    const axis = (label) => ({
      label,
      stroke: INK,
      font: AXIS_FONT,
      labelFont: `bold ${AXIS_FONT}`,
      grid: { stroke: GRID, width: 1 },
      ticks: { stroke: GRID, width: 1 },
      values: (u, splits) => splits.map(number),
    });
    return {
      ...size(),
      legend: { show: false },
      cursor: { show: false },
      scales: {
        x: { time: false, range: (u, min, max) => padded(min, max) },
        y: { range: (u, min, max) => padded(min, max) },
      },
      axes: [axis(shown.titles[0]), { ...axis(shown.titles[1]), size: 64 }],
      series: [
        {},
        { label: pointsName, stroke: POINT_COLOUR, paths: () => null,
          points: { show: true, size: POINT_SIZE, stroke: POINT_COLOUR, fill: POINT_COLOUR } },
        { label: fitLine, stroke: LINE_COLOUR, width: 2, points: { show: false }, spanGaps: true },
      ],
    };
  }

  function showLines() {
    fitList.replaceChildren(...lines.map((line) => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
  }

  return {
    show(x, y, titles) {
      const axesChanged = !shown || shown.x !== x || shown.y !== y;
      shown = { x, y, titles };
      const values = data();
      if (!plot || axesChanged) {
        plot?.destroy();
        const Plot = plotLibrary(locale);
        plot = new Plot(options(), values, holder);
      } else {
        plot.setData(values);
      }
      plot.root.querySelector('canvas')?.setAttribute('aria-hidden', 'true');
      showLines();
    },
    resize() {
      if (plot) plot.setSize(size());
    },
    /** The plot with the fit's lines beside it, on a white ground. */
    picture() {
      const source = plot.ctx.canvas;
      const ratio = source.width / plot.width;
      const canvas = document.createElement('canvas');
      canvas.width = source.width + Math.round(FIT_WIDTH * ratio);
      canvas.height = Math.max(source.height, Math.round((PADDING * 2 + lines.length * FIT_LINE_HEIGHT) * ratio));
      const context = canvas.getContext('2d');
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.drawImage(source, 0, 0);
      context.scale(ratio, ratio);
      context.fillStyle = INK;
      context.font = `${FIT_FONT_PX}px sans-serif`;
      context.textBaseline = 'top';
      lines.forEach((line, n) => context.fillText(line, plot.width + PADDING, PADDING + n * FIT_LINE_HEIGHT,
        FIT_WIDTH - 2 * PADDING));
      return canvas;
    },
    /** The points shown, for the tests: how many, in the order of x. */
    get pointCount() {
      return plot ? plot.data[0].length : 0;
    },
  };
}
