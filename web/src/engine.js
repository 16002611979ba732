// The page's one door to the engine, the core compiled to WebAssembly with its bindings
// (web/core/Bindings.cpp): it starts the module and adapts it to the page's modules, with numbers
// written as in the page's locale. The lesson (sim::Lesson) holds the page's state: the controls
// write it, read it and hear what changed. It imports nothing, so the tests load it under node.

/** What changed in the lesson, as the bits a listener hears (sim::Lesson::Change). */
export const CHANGED = { positions: 1, run: 2, options: 4, screenRow: 8, readout: 16, series: 32, fitChoice: 64, motion: 128 };

/**
 * Starts the engine made by createEngine (the factory Emscripten made) and adapts it; numbers are
 * written as in `locale` (a tag Intl takes, or undefined for the default). `measure` measures texts
 * for the core ({ width(text, font), lineHeight(font) }, scene.js); `form` is the area's form as the
 * core takes it (sim::AreaContent: the readout's text, box, font and colours, the screen's caption).
 * Positions are { field, spread, divergence }; a rectangle of the area is { x, y, w, h }; a display
 * is { scale (device pixels per area pixel), screenHeight (in projector mode, else 0), screenFocused }.
 */
export async function loadEngine(createEngine, locale, { measure, form }) {
  const core = await createEngine();
  // The decimal separator of the locale, as Intl writes numbers there.
  const separator = new Intl.NumberFormat(locale).formatToParts(1.5).find((part) => part.type === 'decimal')?.value;
  const style = core.numberStyle(separator ?? '.');
  const areaForm = { ...form, numberStyle: style };
  const sliders = [core.Slider.Field, core.Slider.Spread, core.Slider.Divergence];
  const [width, height] = [core.areaWidth, core.areaHeight];
  const lesson = new core.Lesson();
  const area = new core.AreaPixels();
  // Over the area's own pixels, which every run updates in place.
  const clamped = (bytes) => new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
  const pixels = clamped(area.pixels());
  const background = clamped(area.background());
  const fieldMap = background.slice(); // before the page lays anything on it
  const image = (rgba) => (typeof ImageData === 'function' ? new ImageData(rgba, width, height) : null);
  const words = (rgba) => new Uint32Array(rgba.buffer, rgba.byteOffset, width * height);
  // Does what changes the area; returns the rectangle of pixels that changed.
  const changing = (change) => { change(); return area.takeChanged(); };
  const scene = (overGround) => (display) => core.areaScene(lesson, areaForm, display, overGround, measure);
  const series = lesson.series();
  const choices = core.plotChoices();

  return {
    width,
    height,
    // The area's RGBA bytes as shown (changed in place by every run), an ImageData over them for
    // putImageData to copy from, and the bare field map; no ImageData under node.
    pixels,
    image: image(pixels),
    fieldMap: image(fieldMap),
    /** The rays alone as RGBA bytes, transparent elsewhere: what the picture shows over its background. */
    rayPixels() {
      const [shown, under, rays] = [words(pixels), words(background), new Uint32Array(width * height)];
      for (let i = 0; i < rays.length; ++i) if (shown[i] !== under[i]) rays[i] = shown[i];
      return new Uint8ClampedArray(rays.buffer);
    },
    /** Lays RGBA rows from row y on onto the background, under the rays; returns what changed. */
    setBackground(y, rgba) {
      background.set(rgba, y * width * 4);
      return changing(() => area.compose({ x: 0, y, w: width, h: rgba.length / (4 * width) }));
    },

    /** Calls listener(changes) after every change of the lesson, with the bits of CHANGED. */
    onChange: (listener) => lesson.subscribe(listener),
    positions: () => lesson.positions(),
    setPositions: (positions) => lesson.setPositions(positions),
    /** The options { values, screen, grid, colours, marks, withValues, projector, circle, construction }; setting some. */
    options: () => lesson.options(),
    setOptions: (changes) => lesson.setOptions({ ...lesson.options(), ...changes }),
    screenRow: () => lesson.screenRow(),
    setScreenRow: (row) => lesson.setScreenRow(row),
    screenRows: { first: core.firstScreenRow, last: core.lastScreenRow },
    screenRowText: (row) => core.screenRowText(row),
    /** "Start": traces the rays at the lesson's positions into the area; returns what changed. */
    trace: () => changing(() => lesson.trace(area)),
    /** Draws the rays shown again in the pens the options give them; returns what changed. */
    redrawRays: () => changing(() => lesson.redrawRays(area)),
    /** The rays shown, each a list of [x, y] points: the start, then every step. */
    rays: () => lesson.rays(),
    /** The readout of the latest run, null for a beam of equal speeds; it changes by updateReadout(). */
    readout: () => lesson.readout(),
    updateReadout: () => lesson.updateReadout(style),
    /** The readings at the lesson's positions and screen row (Bindings.cpp: reading). */
    reading: () => lesson.reading(style),
    /** Slider n's value in its unit: the number its box shows, and the words a screen reader says. */
    sliderValue: (n, positions) => ({ number: core.sliderValueNumber(sliders[n], positions, style),
      spoken: core.sliderValueText(sliders[n], positions, style) }),
    /** What a value typed into slider n's box does: { position } to move it to, or { hint } instead. */
    typedValue: (n, typed, positions) => core.typedValue(sliders[n], typed, positions, style),
    /** The view { field, spread, divergence, values, screen, row, grid, colours, marks, circle, construction }; showing one. */
    view: () => lesson.view(),
    showView: (view) => lesson.showView(view),
    /** The view a fragment opens over the view shown, or null when not one of its parts is good. */
    readViewLink: (fragment, shown) => core.readViewLink(fragment, shown),
    /** The fragment, "#" first, that names every part of the view. */
    viewLink: (view) => core.viewLinkFragment(view),

    /**
     * "Bewegung" (sim::MotionState): { on, playing, arrows, t (the flight time shown, in ns),
     * secondsPerNs (the slow motion), picked (the electron whose values show, 0 to 4, or null) }.
     */
    motion: () => lesson.motion(),
    /** The time at which the last electron leaves the area: where playing stops. */
    motionEnd: () => lesson.motionEnd(),
    setMotionOn: (on) => lesson.setMotionOn(on),
    setArrows: (on) => lesson.setArrows(on),
    setPlaying: (playing) => lesson.setPlaying(playing),
    /** Steps forward (1) or back (-1) by one time step; pauses. */
    stepMotion: (steps) => lesson.stepMotion(steps),
    rewindMotion: () => lesson.rewindMotion(),
    setSlowMotion: (secondsPerNs) => lesson.setSlowMotion(secondsPerNs),
    /** Moves a playing motion on by this many seconds of the wall clock. */
    advanceMotion: (seconds) => lesson.advanceMotion(seconds),
    /** A click at { x, y } of the area in this display picks the electron there, or none; true when that changed. */
    pickElectron: (point, display) => lesson.pickElectron(point, display),
    /** The slow motion's choices, { secondsPerNs, text }, and the one a lesson starts with. */
    slowMotionChoices: core.slowMotionChoices().map((secondsPerNs) => ({ secondsPerNs, text: core.slowMotionText(secondsPerNs, style) })),
    defaultSecondsPerNs: core.defaultSecondsPerNs,
    /** The flight time in words, for screen readers; the values of the electron picked, none without one. */
    motionTimeSpoken: (t) => core.motionTimeSpoken(t, style),
    pickedValues: () => lesson.pickedValues(style),

    // The scenes the core composes, for scene.js to replay, in area pixels unless said otherwise.
    /** Under the rays: the field map, the grid, the field's sign and the readout. */
    ground: scene(false),
    /** The rays (their picture, or lines where the display draws them), time marks, legends, screen. */
    overGround: scene(true),
    /** The electrons in motion, their arrows, legend and the values picked: a layer over the rays. */
    motionLayer: (display) => core.motionScene(lesson, areaForm, display, measure),
    raysAsPicture: (display) => core.raysAsPicture(display),
    /** The saved picture's sheet with this caption: { scene, width, height }. */
    sheet: (caption) => core.sheet(lesson, areaForm, caption, style, measure),
    /** The projector's strip in its own pixels, stripWidth wide on a screen screenHeight high; its height. */
    strip: (stripWidth, screenHeight) => core.projectorStrip(lesson, stripWidth, screenHeight, style, measure),
    stripHeight: (screenHeight) => core.projectorStripHeight(screenHeight),
    /** The caption of a saved picture: the sliders' captions with their positions, the title, the day. */
    caption: (sliderCaptions, title, date) => lesson.caption(sliderCaptions, title,
      { year: date.getFullYear(), month: date.getMonth() + 1, day: date.getDate() }, style),
    /** The values table beside a saved picture, as plain text: rows of cells. */
    valuesTable: () => lesson.valuesTable(style),
    fileName: () => core.pictureFileName(lesson.positions()),
    /** The info page's section on the model in numbers, and its paragraph on momentum and speed. */
    infoModel: () => core.infoModelText(style),
    infoRelativity: () => core.relativityParagraph(style),
    /** The info page's drawings as the tracer draws them (RGBA), and their scene; leaves no rays. */
    infoFigures() {
      const { focus, fan, scene: figures } = core.infoFigures(lesson, area, measure);
      return { drawings: [focus, fan].map((bytes) => new Uint8ClampedArray(bytes.buffer)), scene: figures };
    },

    /**
     * The lesson's measurement series: rows taken at positions with the screen's row beside them,
     * the table's texts, the plot the core frames, the files and the stored form.
     */
    series: {
      size: () => series.size(),
      /** "Messwert übernehmen" at the lesson's positions and screen row: null when taken, else the hint why not. */
      takeRow: () => lesson.takeRow(style),
      /** "Reihe aufnehmen" over slider 0, 1 or 2 from start to end as typed: { hint } or { last } (positions). */
      take: ({ slider, start, end, rows }) => lesson.take(sliders[slider], start, end, rows, style),
      remove: (index) => series.remove(index),
      clear: () => series.clear(),
      /** The table: headings with units, and each row's cells as the table shows them. */
      headings: () => core.seriesHeadings(),
      row: (index) => series.row(index, style),
      rowCountText: () => core.rowCountText(series.size(), style),
      clearQuestion: () => core.clearQuestionText(series.size(), style),
      /** The plot: every axis's title, the ready choices' names and the [x, y] axes of one ([-1, -1]: none). */
      axes: () => core.plotAxisTitles(),
      choices: () => choices.map((choice) => choice.name),
      choiceAxes: (choice) => choices[choice]?.axes ?? [-1, -1],
      /** The plot of y over x (axis indexes) as the core frames it (Bindings.cpp: plot). */
      plot: (x, y) => lesson.plot(x, y, style),
      /** That plot as the core composes it, width × height CSS pixels (Bindings.cpp: plotScene). */
      plotScene: (x, y, width, height) => lesson.plotScene(x, y, width, height, style, measure),
      /** Whether row index is left out of the fitted line; leaving it out or taking it in (false: no change). */
      leftOut: (index) => series.leftOut(index),
      setLeftOut: (index, on) => lesson.setRowLeftOut(index, on),
      /** "Gerade durch den Ursprung": the shape of the line fitted to every plot. */
      throughOrigin: () => lesson.fitThroughOrigin(),
      setThroughOrigin: (on) => lesson.setFitThroughOrigin(on),
      /** The CSV file's bytes as they are to be saved, byte order mark included. */
      csvBytes: () => series.csvBytes(),
      tabText: () => series.tabText(),
      stored: () => series.stored(),
      /**
       * Replaces the rows by those of a stored series; null when read, else the message why not (a
       * series over the row cap is read up to the cap all the same).
       */
      restore: (stored) => lesson.restore(stored),
      /**
       * Puts what another tab stored together with the rows here: { kind, message }, kind 'merged'
       * (its changes are in the rows now), 'both' (together too many rows: nothing merged), 'aside'
       * (it cannot be read) or '' (nothing new).
       */
      merge: (stored) => lesson.merge(stored),
      /** The rows as they are now were kept in the storage. */
      kept: () => lesson.kept(),
    },
  };
}
