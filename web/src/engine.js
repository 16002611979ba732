// The page's one door to the core compiled to WebAssembly: it calls the exported functions and
// reads the core's memory, so no other module has to.

export const AREA_WIDTH = 720;
export const AREA_HEIGHT = 570;

/** Starts the core made by createCore (the factory Emscripten made) and wraps it. */
export async function loadEngine(createCore) {
  const core = await createCore();
  if (core._bw_field_map_width() !== AREA_WIDTH || core._bw_field_map_height() !== AREA_HEIGHT) {
    throw new Error('the built-in field map is broken');
  }
  const bytes = AREA_WIDTH * AREA_HEIGHT * 4;
  // The core's memory never grows, so these views stay valid.
  const pixels = new Uint8ClampedArray(core.HEAPU8.buffer, core._bw_pixels(), bytes);
  const background = new Uint8ClampedArray(core.HEAPU8.buffer, core._bw_background(), bytes);

  function takeChanged() {
    const at = core._bw_take_changed() >> 2;
    const [x, y, w, h] = core.HEAP32.subarray(at, at + 4);
    return { x, y, w, h };
  }

  function copyOf(source, x, y, w, h) {
    const out = new Uint8ClampedArray(w * h * 4);
    for (let row = 0; row < h; ++row) {
      const from = ((y + row) * AREA_WIDTH + x) * 4;
      out.set(source.subarray(from, from + w * 4), row * w * 4);
    }
    return out;
  }

  const RAY_SLOTS = 4;
  const orNull = (value) => (Number.isNaN(value) ? null : value);

  return {
    /**
     * The simulation area as shown, 720 × 570, as an ImageData over the core's own pixels, so
     * that putImageData copies straight from them. Updated in place by every run. (Absent where
     * there is no ImageData, as under node.)
     */
    image: typeof ImageData === 'function' ? new ImageData(pixels, AREA_WIDTH, AREA_HEIGHT) : null,

    /** The background alone, without the rays, in the same way; updated in place. */
    backgroundImage: typeof ImageData === 'function' ? new ImageData(background, AREA_WIDTH, AREA_HEIGHT) : null,

    /** Traces the five rays; returns the rectangle of pixels that changed. */
    trace(field, spread, divergence) {
      core._bw_trace(field, spread, divergence);
      return takeChanged();
    },

    /**
     * Lays RGBA pixels (w × h, row by row) onto the background at (x, y), under the rays;
     * returns the rectangle of pixels that changed.
     */
    paintBackground(x, y, w, h, rgba) {
      for (let row = 0; row < h; ++row) {
        const from = row * w * 4;
        background.set(rgba.subarray(from, from + w * 4), ((y + row) * AREA_WIDTH + x) * 4);
      }
      core._bw_compose(x, y, w, h);
      return takeChanged();
    },

    /** A copy of the background's RGBA pixels in this rectangle. */
    backgroundAt(x, y, w, h) {
      return copyOf(background, x, y, w, h);
    },

    /** A copy of the RGBA pixels shown in this rectangle. */
    pixelsAt(x, y, w, h) {
      return copyOf(pixels, x, y, w, h);
    },

    /** Takes the rays away; returns the rectangle of pixels that changed. */
    clearRays() {
      core._bw_clear_rays();
      return takeChanged();
    },

    /** Each ray in its own colour, slowest first, or all in blue; returns the rectangle of pixels that changed. */
    setColoursByMomentum(on) {
      core._bw_set_colours_by_momentum(on ? 1 : 0);
      return takeChanged();
    },

    /**
     * The colours of the rays as "#rrggbb", from the slowest to the fastest: all the tracer's pen,
     * or each its own when byMomentum.
     */
    rayColours(byMomentum) {
      const colours = [];
      for (let r = 0; r < core._bw_ray_count_max(); ++r) {
        colours.push(`#${core._bw_ray_colour(r, byMomentum ? 1 : 0).toString(16).padStart(6, '0')}`);
      }
      return colours;
    },

    /** The steps between two time marks. */
    stepsPerTimeMark() {
      return core._bw_steps_per_time_mark();
    },

    /** The field B at a position of the field slider, in millitesla. */
    fieldMillitesla(field) {
      return core._bw_field_milli_tesla(field);
    },

    /** The speed spread s of the latest run. */
    speedSpread() {
      return core._bw_speed_spread();
    },

    /**
     * The core's measurements of a run at these positions with the screen at this row: the rays
     * shown if they are of these positions, else traced unseen. Absent values are null; each ray
     * has its crossing of the screen both from the middle ray (screenMm) and in the area (hitX).
     */
    measure(field, spread, divergence, screenRow) {
      const at = core._bw_measure(field, spread, divergence, screenRow) >> 3;
      const v = core.HEAPF64.subarray(at, at + 10 + 5 * RAY_SLOTS);
      const rays = [];
      for (let r = 0; r < 5; ++r) {
        const [momentumPercent, angleDeg, screenMm, hitX] = v.subarray(10 + r * RAY_SLOTS, 10 + (r + 1) * RAY_SLOTS);
        rays.push({ momentumPercent, angleDeg, screenMm: orNull(screenMm), hitX: orNull(hitX) });
      }
      return {
        fieldMilliTesla: v[0],
        radiusMm: orNull(v[1]),
        p0MeV: v[2],
        halfOpeningDeg: v[3],
        screenRow: v[4],
        widthMm: orNull(v[5]),
        focus: Number.isNaN(v[6]) ? null : { row: v[6], belowMagnetMm: v[7], widthMm: v[8] },
        speedSpread: v[9],
        rays,
      };
    },

    /** The model's numbers: the energy and momentum of the middle ray, B and its radius at a field. */
    model(field) {
      return {
        kineticEnergyMeV: core._bw_kinetic_energy_mev(),
        p0MeV: core._bw_middle_momentum_mev(),
        fieldMilliTesla: core._bw_field_milli_tesla(field),
        radiusMm: orNull(core._bw_middle_radius_mm(field)),
      };
    },

    /** The rows the screen can stand in, and its first row. */
    screenRows() {
      return { first: core._bw_first_screen_row(), last: core._bw_last_screen_row(), start: core._bw_default_screen_row() };
    },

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
  };
}
