// The plot of the series (uPlot on a canvas): the points of y over x, the fitted line across the
// frame, and beside it the core's lines on the fit. The core frames the plot (sim::FramePlot): the
// axes' ranges and ticks, the origin for "r über 1/B", the line's ends; uPlot only draws it. The
// numbers on the axes are written as the reader's locale writes them, with the core's decimals.

import startPlotLibrary from 'uplot';
import { fitLine, points as pointsName, leftOutPoints } from 'bahnwender-data/texts/series/window.js';

// uPlot starts with the first plot (see web/tools/build_page.py), in the page's language as Intl
// accepts it.
let uPlot = null;
const plotLibrary = (locale) => (uPlot ??= startPlotLibrary({ language: locale ?? 'en-US' }));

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

/** The ticks of an axis range { min, max, step }: from its start to its end. */
const ticksOf = ({ min, max, step }) => Array.from({ length: Math.round((max - min) / step) + 1 }, (_, n) => min + n * step);

/**
 * Makes the plot in holder, with the fit's lines in fitList (a list element). Returns
 * show(x, y, titles): plots axis y over axis x (the engine's axis indexes) with these axis titles;
 * resize(); and picture(): a canvas with the plot and the fit's lines, as saved.
 */
export function createSeriesPlot(holder, fitList, engine, locale) {
  const number = (value, decimals) => new Intl.NumberFormat(locale, {
    minimumFractionDigits: decimals, maximumFractionDigits: decimals, useGrouping: false,
  }).format(value).replace('-', '\u2212');
  let plot = null;
  let shown = null; // { x, y, titles }
  let frame = null; // as the core frames the plot shown
  let lines = [];

  // The frame's ends, the points in the order of x, and the line from end to end.
  function data() {
    frame = engine.series.plot(shown.x, shown.y);
    lines = frame.lines;
    holder.dataset.frame = [frame.x.min, frame.x.max, frame.y.min, frame.y.max].join(',');
    const { points, line, leftOut } = frame;
    const order = Array.from({ length: points.length / 2 }, (_, n) => 2 * n).sort((a, b) => points[a] - points[b]);
    const ends = (first, last, fill) => [first, ...order.map(fill), last];
    // The points fitted filled, those left out of the fit hollow, as a series of their own.
    return [ends(frame.x.min, frame.x.max, (n) => points[n]),
      ends(null, null, (n) => (leftOut[n / 2] ? null : points[n + 1])),
      ends(line?.[1] ?? null, line?.[3] ?? null, () => null),
      ends(null, null, (n) => (leftOut[n / 2] ? points[n + 1] : null))];
  }

  const size = () => ({ width: Math.max(200, holder.clientWidth), height: Math.max(120, holder.clientHeight) });

  function options() {
    const axis = (label, key) => ({
      label,
      stroke: INK,
      font: AXIS_FONT,
      labelFont: `bold ${AXIS_FONT}`,
      grid: { stroke: GRID, width: 1 },
      ticks: { stroke: GRID, width: 1 },
      splits: () => ticksOf(frame[key]),
      values: (u, splits) => splits.map((value) => number(value, frame[key].decimals)),
    });
    return {
      ...size(),
      legend: { show: false },
      cursor: { show: false },
      scales: {
        x: { time: false, range: () => [frame.x.min, frame.x.max] },
        y: { range: () => [frame.y.min, frame.y.max] },
      },
      axes: [axis(shown.titles[0], 'x'), { ...axis(shown.titles[1], 'y'), size: 64 }],
      series: [
        {},
        { label: pointsName, stroke: POINT_COLOUR, paths: () => null,
          points: { show: true, size: POINT_SIZE, stroke: POINT_COLOUR, fill: POINT_COLOUR } },
        { label: fitLine, stroke: LINE_COLOUR, width: 2, points: { show: false }, spanGaps: true },
        { label: leftOutPoints, stroke: POINT_COLOUR, paths: () => null,
          points: { show: true, size: POINT_SIZE, width: 1.5, stroke: POINT_COLOUR, fill: '#ffffff' } },
      ],
    };
  }

  const item = (line) => Object.assign(document.createElement('li'), { textContent: line });
  const showLines = () => fitList.replaceChildren(...lines.map(item));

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
  };
}
