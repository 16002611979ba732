// The page's one door to the engine, the core compiled to WebAssembly (web/core/Engine.cpp): it
// calls the exported functions and reads the engine's memory, so no other module has to. It
// imports nothing, so the tests load it under node as it is.

const TEXT_SEPARATOR = '\x1f';
const ROW_SEPARATOR = '\x1e';
// The options of a view as the engine's bits (web/core/Engine.cpp).
const VIEW_OPTIONS = [['values', 1], ['screen', 2], ['grid', 4], ['colours', 8], ['marks', 16]];
const decoder = new TextDecoder();
const encoder = new TextEncoder();

function viewOptions(view) {
  return VIEW_OPTIONS.reduce((bits, [key, bit]) => (view[key] ? bits | bit : bits), 0);
}

/** The decimal separator of a locale, as Intl writes numbers there. */
export function decimalSeparator(locale) {
  return new Intl.NumberFormat(locale).formatToParts(1.5).find((part) => part.type === 'decimal')?.value ?? '.';
}

/**
 * Starts the engine made by createEngine (the factory Emscripten made) and wraps it; numbers are
 * written as in `locale` (a tag Intl takes, or undefined for the default).
 */
export async function loadEngine(createEngine, locale) {
  const core = await createEngine();
  const width = core._bw_field_map_width();
  const height = core._bw_field_map_height();
  if (width === 0 || height === 0) throw new Error('the built-in field map is broken');
  const bytes = width * height * 4;
  // The engine's memory never grows, so these views stay valid.
  const heap = core.HEAPU8;
  const pixels = new Uint8ClampedArray(heap.buffer, core._bw_pixels(), bytes);
  const background = new Uint8ClampedArray(heap.buffer, core._bw_background(), bytes);

  function rect(at) {
    const [x, y, w, h] = core.HEAP32.subarray(at >> 2, (at >> 2) + 4);
    return { x, y, w, h };
  }

  function text(at) {
    const end = heap.indexOf(0, at);
    return decoder.decode(heap.subarray(at, end));
  }

  /** Hands texts in for the next call, one after the other. */
  function handIn(...texts) {
    const into = heap.subarray(core._bw_texts_in(), core._bw_texts_in() + core._bw_texts_in_size());
    let at = 0;
    for (const t of texts) {
      const { written } = encoder.encodeInto(`${t}\0`, into.subarray(at, into.length - 1));
      at += written;
    }
    into[at] = 0;
  }

  function copyOf(source, x, y, w, h) {
    const out = new Uint8ClampedArray(w * h * 4);
    for (let row = 0; row < h; ++row) {
      const from = ((y + row) * width + x) * 4;
      out.set(source.subarray(from, from + w * 4), row * w * 4);
    }
    return out;
  }

  handIn(decimalSeparator(locale));
  core._bw_set_decimal_separator();
  const hasImageData = typeof ImageData === 'function';

  return {
    width,
    height,
    /**
     * The simulation area as shown, as an ImageData over the engine's own pixels, so that
     * putImageData copies straight from them; updated in place by every run. (Absent where there
     * is no ImageData, as under node.)
     */
    image: hasImageData ? new ImageData(pixels, width, height) : null,
    /** The background alone, without the rays, in the same way. */
    backgroundImage: hasImageData ? new ImageData(background, width, height) : null,

    /** Traces the five rays; returns the rectangle of pixels that changed. */
    trace: (field, spread, divergence) => rect(core._bw_trace(field, spread, divergence)),
    /** Takes the rays away; returns the rectangle of pixels that changed. */
    clearRays: () => rect(core._bw_clear_rays()),
    /** Each ray in its own colour, slowest first, or all in blue; returns the rectangle that changed. */
    setColoursByMomentum: (on) => rect(core._bw_set_colours_by_momentum(on ? 1 : 0)),

    /** Lays RGBA pixels (w × h) onto the background at (x, y), under the rays; returns what changed. */
    paintBackground(x, y, w, h, rgba) {
      for (let row = 0; row < h; ++row) {
        background.set(rgba.subarray(row * w * 4, (row + 1) * w * 4), ((y + row) * width + x) * 4);
      }
      return rect(core._bw_compose(x, y, w, h));
    },
    /** Copies of the background's and of the shown RGBA pixels in a rectangle. */
    backgroundAt: (x, y, w, h) => copyOf(background, x, y, w, h),
    pixelsAt: (x, y, w, h) => copyOf(pixels, x, y, w, h),

    /** The rays of the latest run, each a list of [x, y] points: the start, then every step. */
    rays() {
      const rays = [];
      for (let r = 0; r < core._bw_ray_count(); ++r) {
        const count = core._bw_ray_point_count(r);
        const at = core._bw_ray_points(r) >> 2;
        const flat = core.HEAP32.subarray(at, at + 2 * count);
        const points = [];
        for (let n = 0; n < count; ++n) points.push([flat[2 * n], flat[2 * n + 1]]);
        rays.push(points);
      }
      return rays;
    },
    /** The colours of the rays as "#rrggbb", slowest first: the tracer's pen, or each its own. */
    rayColours(byMomentum) {
      return Array.from({ length: 5 }, (_, r) => `#${core._bw_ray_colour(r, byMomentum ? 1 : 0).toString(16).padStart(6, '0')}`);
    },
    /**
     * The rays of the latest run as lines for an enlarged picture: for each, x, y, x, y … along its
     * unrounded path.
     */
    rayLines() {
      return Array.from({ length: core._bw_ray_count() }, (_, r) => {
        const count = core._bw_ray_line(r);
        const at = core._bw_ray_line_points() >> 3;
        return core.HEAPF64.slice(at, at + 2 * count);
      });
    },
    /** The centres of the time marks of ray r of the latest run, as [x, y] in area pixels. */
    timeMarks(r) {
      const count = core._bw_time_mark_count(r);
      const at = core._bw_time_marks() >> 3;
      const flat = core.HEAPF64.subarray(at, at + 2 * count);
      return Array.from({ length: count }, (_, n) => [flat[2 * n], flat[2 * n + 1]]);
    },

    /** The readout after the latest run at this spread position; null for a beam of equal speeds. */
    readout: (spread) => text(core._bw_readout(spread)) || null,

    /**
     * The readings at these positions with the screen at this row, as the instruments show them:
     * the slider labels' values, the lines on the beam (the one at richBeamLine rich text), the table of the rays (heads and a row of
     * cells per ray), the screen's lines and the focus; and each ray's crossing of the screen row
     * in area pixels (hits, null where it misses).
     */
    reading(field, spread, divergence, screenRow) {
      const t = text(core._bw_reading(field, spread, divergence, screenRow)).split(TEXT_SEPARATOR);
      const at = core._bw_screen_hits() >> 3;
      const hits = Array.from(core.HEAPF64.subarray(at, at + 5), (x) => (Number.isNaN(x) ? null : x));
      return {
        sliderValues: t.slice(0, 3),
        beam: t.slice(3, 7),
        richBeamLine: core._bw_rich_beam_line(),
        columns: t.slice(7, 11),
        rays: Array.from({ length: 5 }, (_, r) => t.slice(11 + 4 * r, 15 + 4 * r)),
        screen: t.slice(31, 33),
        focus: t[33],
        hits,
      };
    },

    /** The caption of a saved picture: the sliders' captions with their positions, the title, the day. */
    caption({ field, spread, divergence }, sliderCaptions, title, date) {
      handIn(...sliderCaptions, title);
      return text(core._bw_caption(field, spread, divergence, date.getFullYear(), date.getMonth() + 1, date.getDate()));
    },
    /** The projector's strip: B, r, and the focus or the beam's width, with the screen at this row. */
    projectorStrip: ({ field, spread, divergence }, screenRow) =>
      text(core._bw_projector_strip(field, spread, divergence, screenRow)).split(TEXT_SEPARATOR).slice(0, 3),
    /**
     * The instruments' values as a table for a saved or printed picture: rows of cells; a row of
     * one cell is a line of its own, a row of four one of the table of the rays.
     */
    valuesTable({ field, spread, divergence }, screenRow) {
      const flat = text(core._bw_values_table(field, spread, divergence, screenRow));
      return flat.split(ROW_SEPARATOR).slice(0, -1).map((row) => row.split(TEXT_SEPARATOR).slice(0, -1));
    },
    /** The size of the grid's labels or the legend (normal size in area pixels) on a screen of this height at this scale; screenHeight 0: normal. */
    legiblePixelSize: (normal, screenHeight, areaScale) => core._bw_legible_pixel_size(normal, screenHeight, areaScale),
    /** Where the legend (w × h) lies, clear of the grid's labels of this size: { x, y, w, h }. */
    legendBox(w, h, labelPixelSize) {
      const at = core._bw_legend_box(w, h, labelPixelSize) >> 3;
      const [x, y, bw, bh] = core.HEAPF64.subarray(at, at + 4);
      return { x, y, w: bw, h: bh };
    },
    /** Where the screen's caption (w × h) lies for the line at this row and width: { x, y, w, h }. */
    screenCaptionBox(row, lineWidth, w, h, labelPixelSize) {
      const at = core._bw_screen_caption_box(row, lineWidth, w, h, labelPixelSize) >> 3;
      const [x, y, bw, bh] = core.HEAPF64.subarray(at, at + 4);
      return { x, y, w: bw, h: bh };
    },
    fileName: ({ field, spread, divergence }) => text(core._bw_file_name(field, spread, divergence)),
    gridLabel: (centimetres) => text(core._bw_grid_label(centimetres)),
    screenRowText: (row) => text(core._bw_screen_row_text(row)),
    /** The rows the screen can stand in, and its first row. */
    screenRows: () => ({ first: core._bw_first_screen_row(), last: core._bw_last_screen_row(), start: core._bw_default_screen_row() }),

    /**
     * The view a fragment opens over the view shown, or null when not one of its parts is good.
     * A view is { field, spread, divergence, values, screen, row, grid, colours, marks }: the
     * positions, the screen's row and the options as true or false.
     */
    readViewLink(fragment, shown) {
      handIn(fragment);
      if (!core._bw_read_view_link(shown.field, shown.spread, shown.divergence, shown.row, viewOptions(shown))) return null;
      const at = core._bw_view_read() >> 2;
      const [field, spread, divergence, row, options] = core.HEAP32.subarray(at, at + 5);
      return { field, spread, divergence, row, ...Object.fromEntries(VIEW_OPTIONS.map(([key, bit]) => [key, (options & bit) !== 0])) };
    },
    /** The fragment, "#" first, that names every part of the view. */
    viewLink: (view) => text(core._bw_view_link(view.field, view.spread, view.divergence, view.row, viewOptions(view))),

    /** The measurement series, kept in the engine (see seriesOf). */
    series: seriesOf(core, text),

    /** The info page's section on the model in numbers, and its paragraph on momentum and speed. */
    infoModel: () => text(core._bw_info_model()),
    infoRelativity: () => text(core._bw_info_relativity()),
    /** The legend of the time marks: the time between two marks. */
    timeMarkLegend: () => text(core._bw_time_mark_legend()),

    /**
     * What a value typed into slider n's box (0 field, 1 spread, 2 divergence) does, the sliders at
     * these positions: { position } to move it to, or { hint } to show beside the box instead.
     */
    typedValue(n, typed, { field, spread, divergence }) {
      handIn(typed);
      const [position, hint] = text(core._bw_typed_value(n, field, spread, divergence)).split(TEXT_SEPARATOR);
      return position === '' ? { position: null, hint } : { position: Number(position), hint: '' };
    },
    /** Slider n's value in its unit: the number its box shows, and the words a screen reader says. */
    sliderValue(n, { field, spread, divergence }) {
      const [number, spoken] = text(core._bw_slider_value(n, field, spread, divergence)).split(TEXT_SEPARATOR);
      return { number, spoken };
    },
    /** The marks of the info drawings, in their pixels: the focus { x, y } and the fan's [left, right] ends. */
    infoMarks() {
      const at = core._bw_info_marks() >> 2;
      const [x, y, left, right] = core.HEAP32.subarray(at, at + 4);
      return { focus: x < 0 ? null : { x, y }, fan: left < 0 ? null : [left, right] };
    },
  };
}

/**
 * The measurement series as the engine keeps it: rows taken at settings, the table's texts, the
 * plot's points and fit, the files and the stored form. A setting is { field, spread, divergence }
 * with the screen's row beside it.
 */
function seriesOf(core, text) {
  const parts = (at) => {
    const all = text(at);
    return all === '' ? [] : all.split(TEXT_SEPARATOR);
  };
  /** Writes UTF-8 into the engine's input for the series; returns the bytes written. */
  function handIn(value) {
    const into = core.HEAPU8.subarray(core._bw_series_text_in(), core._bw_series_text_in() + core._bw_series_text_in_size());
    return encoder.encodeInto(value, into).written;
  }
  return {
    size: () => core._bw_series_size(),
    /** "Messwert übernehmen": null when taken, else the hint why not. */
    takeRow: ({ field, spread, divergence }, screenRow) =>
      text(core._bw_series_take_row(field, spread, divergence, screenRow)) || null,
    /**
     * "Reihe aufnehmen": slider 0 (field), 1 (spread) or 2 (divergence), start and end as typed.
     * Returns { hint } when nothing was taken, else { last }: the last setting measured.
     */
    take({ slider, start, end, rows }, { field, spread, divergence }, screenRow) {
      handIn(`${start}\0${end}\0`);
      const hint = text(core._bw_series_take(slider, rows, field, spread, divergence, screenRow));
      if (hint) return { hint };
      const at = core._bw_series_last() >> 2;
      const [f, s, d] = core.HEAP32.subarray(at, at + 3);
      return { last: { field: f, spread: s, divergence: d } };
    },
    remove: (index) => core._bw_series_remove(index) === 1,
    clear: () => core._bw_series_clear(),
    /** The table: headings with units, and each row's cells as the table shows them. */
    headings: () => parts(core._bw_series_headings()),
    row: (index) => text(core._bw_series_row(index)).split(TEXT_SEPARATOR),
    rowCountText: () => text(core._bw_series_row_count_text()),
    clearQuestion: () => text(core._bw_series_clear_question()),
    /** The plot: every axis's title, the ready choices' names and the [x, y] axes of one. */
    axes: () => parts(core._bw_series_axes()),
    choices: () => parts(core._bw_series_choices()),
    choiceAxes(choice) {
      const at = core._bw_series_choice_axes(choice) >> 2;
      return Array.from(core.HEAP32.subarray(at, at + 2));
    },
    /** The points of y over x (axis indexes) as two arrays, in the order of the rows. */
    points(x, y) {
      const count = core._bw_series_plot(x, y);
      const at = core._bw_series_numbers() >> 3;
      const flat = core.HEAPF64.subarray(at, at + 2 * count);
      const xs = new Float64Array(count);
      const ys = new Float64Array(count);
      for (let n = 0; n < count; ++n) {
        xs[n] = flat[2 * n];
        ys[n] = flat[2 * n + 1];
      }
      return { xs, ys };
    },
    /** The lines beside the plot, and the fitted line (null where there is none). */
    fit(x, y) {
      const lines = parts(core._bw_series_fit(x, y));
      const at = core._bw_series_numbers() >> 3;
      const [slope, intercept] = core.HEAPF64.subarray(at, at + 2);
      return { lines, line: Number.isNaN(slope) ? null : { slope, intercept } };
    },
    /** The CSV file's bytes as they are to be saved, byte order mark included (a decoder drops it). */
    csvBytes() {
      const at = core._bw_series_csv();
      return core.HEAPU8.slice(at, core.HEAPU8.indexOf(0, at));
    },
    tabText: () => text(core._bw_series_tab_text()),
    stored: () => text(core._bw_series_stored()),
    /**
     * Replaces the rows by those of a stored series; null when read, else the message why not (a
     * series over the row cap is read up to the cap all the same).
     */
    restore: (stored) => text(core._bw_series_restore(handIn(stored))) || null,
    /**
     * Puts what another tab stored together with the rows here: { kind, message }, kind 'merged'
     * (its changes are in the rows now), 'both' (together too many rows: nothing merged), 'aside'
     * (it cannot be read) or '' (nothing new).
     */
    merge(stored) {
      const [kind, message = ''] = text(core._bw_series_merge(handIn(stored))).split(TEXT_SEPARATOR);
      return { kind, message };
    },
    /** The rows as they are now were kept in the storage. */
    kept: () => core._bw_series_kept(),
  };
}
