// The page's one door to the engine, the core compiled to WebAssembly with its bindings
// (web/core/Bindings.cpp): it starts the module and adapts it to the calls the page's modules make,
// with the numbers written as in the page's locale. It imports nothing, so the tests load it under
// node as it is.

/** The decimal separator of a locale, as Intl writes numbers there. */
export function decimalSeparator(locale) {
  return new Intl.NumberFormat(locale).formatToParts(1.5).find((part) => part.type === 'decimal')?.value ?? '.';
}

/**
 * Starts the engine made by createEngine (the factory Emscripten made) and adapts it; numbers are
 * written as in `locale` (a tag Intl takes, or undefined for the default). Positions are
 * { field, spread, divergence }; a rectangle of the area is { x, y, w, h }.
 */
export async function loadEngine(createEngine, locale) {
  const core = await createEngine();
  const width = core.fieldMapWidth();
  const height = core.fieldMapHeight();
  if (width === 0 || height === 0) throw new Error('the built-in field map is broken');
  const style = core.numberStyle(decimalSeparator(locale));
  const sliders = [core.Slider.Field, core.Slider.Spread, core.Slider.Divergence];
  const area = new core.LayerCompositor();
  // Over the area's own pixels, which every run updates in place.
  const clamped = (bytes) => new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
  const pixels = clamped(area.pixels());
  const background = clamped(area.background());
  const hasImageData = typeof ImageData === 'function';

  /** Does what changes the area; returns the rectangle of pixels that changed. */
  function changing(change) {
    change();
    return area.takeChanged();
  }

  function copyOf(source, x, y, w, h) {
    const out = new Uint8ClampedArray(w * h * 4);
    for (let row = 0; row < h; ++row) {
      const from = ((y + row) * width + x) * 4;
      out.set(source.subarray(from, from + w * 4), row * w * 4);
    }
    return out;
  }

  return {
    width,
    height,
    /**
     * The simulation area as shown, as an ImageData over the engine's own pixels, so that
     * putImageData copies straight from them. (Absent where there is no ImageData, as under node.)
     */
    image: hasImageData ? new ImageData(pixels, width, height) : null,
    /** The background alone, without the rays, in the same way. */
    backgroundImage: hasImageData ? new ImageData(background, width, height) : null,

    trace: (field, spread, divergence) => changing(() => area.trace({ field, spread, divergence })),
    /** Takes the rays away: the background shows alone. */
    clearRays: () => changing(() => area.clearRays()),
    /** Each ray in its own colour, slowest first, or all in blue. */
    setColoursByMomentum: (on) => changing(() => area.setColoursByMomentum(on)),
    /** Lays RGBA pixels (w × h) onto the background at (x, y), under the rays. */
    paintBackground(x, y, w, h, rgba) {
      for (let row = 0; row < h; ++row) {
        background.set(rgba.subarray(row * w * 4, (row + 1) * w * 4), ((y + row) * width + x) * 4);
      }
      return changing(() => area.compose({ x, y, w, h }));
    },
    /** Copies of the background's and of the shown RGBA pixels in a rectangle. */
    backgroundAt: (x, y, w, h) => copyOf(background, x, y, w, h),
    pixelsAt: (x, y, w, h) => copyOf(pixels, x, y, w, h),

    /** The rays of the latest run, each a list of [x, y] points: the start, then every step. */
    rays: () => area.rays(),
    /** The colours of the rays as "#rrggbb", slowest first: the tracer's pen, or each its own. */
    rayColours: (byMomentum) => area.rayColours(byMomentum).map((c) => `#${c.toString(16).padStart(6, '0')}`),
    /** The rays of the latest run as lines for an enlarged picture: x, y, x, y … along each unrounded path. */
    rayLines: () => area.rayLines(),
    /** For each ray of the latest run the centres of its time marks, as [x, y] in area pixels. */
    timeMarks: () => area.timeMarks(),
    /** The legend of the time marks: the time between two marks. */
    timeMarkLegend: () => core.timeMarkLegend(style),

    /** The readout after the latest run at this spread position; null for a beam of equal speeds. */
    readout: (spread) => area.readout(spread, style),
    /**
     * The readings at these positions with the screen at this row: the slider labels' values, the
     * lines on the beam (the one at richBeamLine rich text), the table of the rays (columns, and a
     * row of cells per ray), the screen's lines, the focus, and each ray's crossing of the screen
     * row in area pixels (hits, null where it misses).
     */
    reading: (field, spread, divergence, screenRow) => area.reading({ field, spread, divergence }, screenRow, style),
    /** Slider n's value in its unit: the number its box shows, and the words a screen reader says. */
    sliderValue: (n, positions) => ({
      number: core.sliderValueNumber(sliders[n], positions, style),
      spoken: core.sliderValueText(sliders[n], positions, style),
    }),
    /** What a value typed into slider n's box does: { position } to move it to, or { hint } instead. */
    typedValue: (n, typed, positions) => core.typedValue(sliders[n], typed, positions, style),
    gridLabel: (centimetres) => core.gridLabelText(centimetres),
    screenRowText: (row) => core.screenRowText(row),
    /** The rows the screen can stand in, and its first row. */
    screenRows: () => ({ first: core.firstScreenRow, last: core.lastScreenRow, start: core.defaultScreenRow }),

    /** The caption of a saved picture: the sliders' captions with their positions, the title, the day. */
    caption: (positions, sliderCaptions, title, date) => core.caption(positions, sliderCaptions, title,
      { year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate() }, style),
    /** The projector's strip: B, r, and the focus or the beam's width, with the screen at this row. */
    projectorStrip: (positions, screenRow) => area.projectorStrip(positions, screenRow, style),
    /** The values table of a saved picture: rows of cells; one cell a line, four a row of the rays' table. */
    valuesTable: (positions, screenRow) => area.valuesTable(positions, screenRow, style),
    fileName: (positions) => core.pictureFileName(positions),
    /** The size of the grid's labels or the legend on a screen of this height at this scale; 0: normal. */
    legiblePixelSize: (normal, screenHeight, areaScale) => core.legiblePixelSize(normal, screenHeight, areaScale),
    /** Where the legend (w × h) lies, clear of the grid's labels of this size. */
    legendBox: (w, h, labelPixelSize) => core.legendBox(w, h, labelPixelSize),
    /** Where the screen's caption (w × h) lies for the line at this row and width. */
    screenCaptionBox: (row, lineWidth, w, h, labelPixelSize) => core.screenCaptionBox(row, lineWidth, w, h, labelPixelSize),

    /**
     * The view a fragment opens over the view shown, or null when not one of its parts is good.
     * A view is { field, spread, divergence, values, screen, row, grid, colours, marks }.
     */
    readViewLink: (fragment, shown) => core.readViewLink(fragment, shown),
    /** The fragment, "#" first, that names every part of the view. */
    viewLink: (view) => core.viewLinkFragment(view),

    /** The info page's section on the model in numbers, and its paragraph on momentum and speed. */
    infoModel: () => core.infoModelText(style),
    infoRelativity: () => core.relativityParagraph(style),
    /** The marks of the info drawings, in their pixels: the focus [x, y] and the fan's [left, right] ends. */
    infoMarks: () => core.infoMarks(),

    series: seriesOf(core, style, sliders),
  };
}

/**
 * The measurement series as the engine keeps it: rows taken at positions with the screen's row
 * beside them, the table's texts, the plot's points and fit, the files and the stored form.
 */
function seriesOf(core, style, sliders) {
  const series = new core.Series();
  return {
    size: () => series.size(),
    /** "Messwert übernehmen": null when taken, else the hint why not. */
    takeRow: (positions, screenRow) => series.takeRow(positions, screenRow, style),
    /**
     * "Reihe aufnehmen": slider 0 (field), 1 (spread) or 2 (divergence), start and end as typed.
     * Returns { hint } when nothing was taken, else { last }: the last positions measured.
     */
    take: ({ slider, start, end, rows }, positions, screenRow) =>
      series.take(sliders[slider], start, end, rows, positions, screenRow, style),
    remove: (index) => series.remove(index),
    clear: () => series.clear(),
    /** The table: headings with units, and each row's cells as the table shows them. */
    headings: () => core.seriesHeadings(),
    row: (index) => series.row(index, style),
    rowCountText: () => core.rowCountText(series.size(), style),
    clearQuestion: () => core.clearQuestionText(series.size(), style),
    /** The plot: every axis's title, the ready choices' names and the [x, y] axes of one. */
    axes: () => core.plotAxisTitles(),
    choices: () => core.plotChoiceNames(),
    choiceAxes: (choice) => core.plotChoiceAxes(choice),
    /** The points of y over x (axis indexes) as { xs, ys }, in the order of the rows. */
    points: (x, y) => series.points(x, y),
    /** The lines beside the plot, and the fitted line { slope, intercept } (null where there is none). */
    fit: (x, y) => series.fit(x, y, style),
    /** The CSV file's bytes as they are to be saved, byte order mark included. */
    csvBytes: () => series.csvBytes(),
    tabText: () => series.tabText(),
    stored: () => series.stored(),
    /**
     * Replaces the rows by those of a stored series; null when read, else the message why not (a
     * series over the row cap is read up to the cap all the same).
     */
    restore: (stored) => series.restore(stored),
    /**
     * Puts what another tab stored together with the rows here: { kind, message }, kind 'merged'
     * (its changes are in the rows now), 'both' (together too many rows: nothing merged), 'aside'
     * (it cannot be read) or '' (nothing new).
     */
    merge: (stored) => series.merge(stored),
    /** The rows as they are now were kept in the storage. */
    kept: () => series.kept(),
  };
}
