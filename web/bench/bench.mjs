// Speed of the browser edition in headless Chromium (Debian's), from file://. Not a test: it
// prints figures for docs/performance.md.
//
//   node web/bench/bench.mjs [build-web/bahnwender.html]
//
// - one run of the core at the heaviest setting (2013, 300, 100): the tracer, its rays rastered and
//   laid over the picture, in a second instance of the page's core, median of batches
//   (performance.now() is coarse in a file:// page, so whole batches are timed);
// - the same through "Start": the run and the copy to the canvas;
// - the page's whole reaction to one slider step (key handler, run, readout, putImageData), median
//   of batches of steps on the field slider at the heaviest setting;
// - from opening the file to the first picture on the canvas, median of several openings;
// - a drag over the whole field slider: whether every step of the thumb was traced and drawn before
//   the next frame;
// - one slider step at 1920 × 1080, where the picture is drawn anew at the screen's resolution,
//   without and with the instruments "Messwerte" and "Schirm";
// - one slider step in projector mode at 1920 × 1080 with "Farben nach Impuls" and "Zeitmarken":
//   run, readout and the rays drawn anew from the traced points at the screen's size, and the
//   frames of a drag there;
// - the electrons in motion there with the arrows and every option on: the work of each frame.
import { chromium } from 'playwright-core';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const page_path = path.resolve(process.argv[2] || 'build-web/bahnwender.html');
const url = pathToFileURL(page_path).href;
const BATCHES = 31;
const RUNS_PER_BATCH = 20;
const OPENINGS = 10;
// Long enough for the optimising compiler to take over the WebAssembly and the handlers, which it
// does in the background once they have run for a while.
const WARM_UP_MS = 1000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(3)} ms`;

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
const page = await context.newPage();

async function open(fragment = '') {
  await page.goto('about:blank');
  await page.goto(url + fragment);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
}

// One run of the engine alone, in an instance of its own so that the page's picture stays as it is.
await open('#field=2013&spread=300&divergence=100');
const coreBatches = await page.evaluate(async ({ batches, runs, warmUpMs }) => {
  const core = await globalThis.createBahnwenderEngine();
  const [lesson, area] = [new core.Lesson(), new core.AreaPixels()];
  // Alternating between two neighbouring fields, so that every run replaces different rays.
  const trace = (r) => {
    lesson.setPositions({ field: 2013 - (r & 1), spread: 300, divergence: 100 });
    lesson.trace(area);
    area.takeChanged();
  };
  for (let r = 0, until = performance.now() + warmUpMs; performance.now() < until; ++r) trace(r);
  const times = [];
  for (let b = 0; b < batches; ++b) {
    const t = performance.now();
    for (let r = 0; r < runs; ++r) trace(r);
    times.push((performance.now() - t) / runs);
  }
  return times;
}, { batches: BATCHES, runs: RUNS_PER_BATCH, warmUpMs: WARM_UP_MS });
console.log(`one run of the core at (2013, 300, 100), trace and raster: median ${ms(median(coreBatches))}`);

// One run as the page makes it: "Start" traces, composes and copies the changed pixels to the canvas.
await open('#field=2013&spread=300&divergence=100');
const runBatches = await page.evaluate(({ batches, runs, warmUpMs }) => {
  const start = document.getElementById('Button1');
  for (const until = performance.now() + warmUpMs; performance.now() < until;) start.click();
  const times = [];
  for (let b = 0; b < batches; ++b) {
    const t = performance.now();
    for (let r = 0; r < runs; ++r) start.click();
    times.push((performance.now() - t) / runs);
  }
  return times;
}, { batches: BATCHES, runs: RUNS_PER_BATCH, warmUpMs: WARM_UP_MS });
console.log(`one run at (2013, 300, 100), trace, compose and show: median ${ms(median(runBatches))}`);

// Field-slider steps at the heaviest setting, in a page set up by prepare().
async function medianStep(prepare) {
  await open('#field=2013&spread=300&divergence=100');
  await prepare();
  return median(await page.evaluate(async ({ batches, steps, warmUpMs }) => {
    const slider = document.getElementById('ScrollBar1');
    // A step ends when what the page draws of it once per event is drawn, after the handler.
    const step = (s) => {
      slider.dispatchEvent(new KeyboardEvent('keydown', { key: s & 1 ? 'ArrowLeft' : 'ArrowRight', bubbles: true, cancelable: true }));
      return Promise.resolve();
    };
    for (let s = 0, until = performance.now() + warmUpMs; performance.now() < until; ++s) await step(s);
    const times = [];
    for (let b = 0; b < batches; ++b) {
      const start = performance.now();
      for (let s = 0; s < steps; ++s) await step(s);
      times.push((performance.now() - start) / steps);
    }
    return times;
  }, { batches: BATCHES, steps: RUNS_PER_BATCH, warmUpMs: WARM_UP_MS }));
}

// One slider step: the page's own key handler, the run, and the copy to the canvas.
console.log(`one slider step at (2013, 300, 100), handler to putImageData: median ${ms(await medianStep(async () => {}))}`);

// Opening the file to the first picture.
const openings = [];
for (let n = 0; n < OPENINGS; ++n) {
  await open();
  openings.push(await page.evaluate(() => performance.getEntriesByName('bahnwender-ready')[0].startTime));
}
console.log(`open to first picture: median ${ms(median(openings))} (of ${OPENINGS}: ${openings.map((t) => t.toFixed(0)).join(', ')})`);

// A drag over the whole field slider at the heaviest setting.
await open('#spread=300&divergence=100');
await page.evaluate(() => {
  const log = { inputs: 0, traced: 0, handler: [], frames: [] };
  window.dragLog = log;
  // The scroll bar moves the slider from its pointer handler: each move that changes the position
  // is one step, timed from before that handler to after it.
  const slider = document.getElementById('ScrollBar1');
  let start = 0;
  let before = '';
  document.addEventListener('pointermove', () => { start = performance.now(); before = slider.value; }, true);
  document.addEventListener('pointermove', () => {
    if (slider.value === before) return;
    ++log.inputs;
    log.handler.push(performance.now() - start);
  });
  new MutationObserver(() => ++log.traced).observe(document.documentElement, { attributeFilter: ['data-traced'] });
  const frame = (t) => { log.frames.push(t); requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
});
// The track is the range input between the scroll bar's arrows; its thumb is --thumb wide.
const track = await page.evaluate(() => {
  const slider = document.getElementById('ScrollBar1');
  const box = slider.getBoundingClientRect();
  const thumb = parseFloat(getComputedStyle(slider).getPropertyValue('--thumb')) * (box.width / slider.offsetWidth);
  return { left: box.left, width: box.width, y: box.top + box.height / 2, thumb };
});
await page.mouse.move(track.left + track.thumb / 2, track.y);
await page.mouse.down();
await page.mouse.move(track.left + track.width - track.thumb / 2, track.y, { steps: 300 });
await page.mouse.up();
const drag = await page.evaluate(() => {
  const log = window.dragLog;
  const gaps = log.frames.slice(1).map((t, i) => t - log.frames[i]);
  return { ...log, longestHandler: Math.max(...log.handler), medianHandler: log.handler.sort((a, b) => a - b)[log.handler.length >> 1], longestFrameGap: Math.max(...gaps), medianFrameGap: gaps.sort((a, b) => a - b)[gaps.length >> 1], position: document.getElementById('ScrollBar1').value };
});
console.log(`drag over the field slider: ${drag.inputs} steps, ${drag.traced} runs drawn, slider at ${drag.position}; ` +
  `handler median ${ms(drag.medianHandler)}, longest ${ms(drag.longestHandler)}; frame interval median ${ms(drag.medianFrameGap)}, longest ${ms(drag.longestFrameGap)}`);
const late = drag.handler.filter((t) => t > drag.medianFrameGap).length;
console.log(`${drag.inputs === drag.traced ? 'every' : 'NOT every'} step was traced and drawn; ` +
  `${late} of ${drag.handler.length} took longer than one frame`);

// On a 1920 × 1080 screen the form is magnified by a factor that is not whole, and the page draws
// the picture anew at the screen's resolution; with "Messwerte" and "Schirm" each step also measures.
await page.setViewportSize({ width: 1920, height: 1080 });
console.log(`1920 × 1080, picture drawn at the screen's resolution, one slider step: median ${ms(await medianStep(async () => {}))}`);
console.log(`the same with "Messwerte" and "Schirm": median ${ms(await medianStep(async () => {
  await page.click('#CheckBox1');
  await page.click('#CheckBox2');
}))}`);

// Projector mode on a 1920 × 1080 screen, with both ray options.
console.log(`projector mode at 1920 × 1080 with colours and time marks, one slider step, handler to drawn layer: median ${ms(await medianStep(async () => {
  await page.click('#Button8'); // Projektor
  await page.click('#CheckBox4'); // Farben nach Impuls
  await page.click('#CheckBox5'); // Zeitmarken
}))}`);
// Frames while stepping once per frame: the layer's raster work happens when the frame is made.
const projectorFrames = await page.evaluate(() => new Promise((resolve) => {
  const slider = document.getElementById('ScrollBar1');
  const gaps = [];
  let last = 0;
  let n = 0;
  const frame = (t) => {
    if (last) gaps.push(t - last);
    last = t;
    slider.dispatchEvent(new KeyboardEvent('keydown', { key: n & 1 ? 'ArrowLeft' : 'ArrowRight', bubbles: true, cancelable: true }));
    if (++n < 240) requestAnimationFrame(frame);
    else resolve(gaps.sort((a, b) => a - b));
  };
  requestAnimationFrame(frame);
}));
console.log(`projector mode, one step per frame over 240 frames: frame interval median ${ms(projectorFrames[projectorFrames.length >> 1])}, ` +
  `95th percentile ${ms(projectorFrames[Math.floor(projectorFrames.length * 0.95)])}`);

// The electrons in motion in projector mode at 1920 × 1080 with the arrows and every option on:
// the work of each animation frame (the clock moved on, the motion's layer composed and drawn),
// timed around the page's own frame callbacks, over 600 frames of playing at 10 s per ns.
await open('#field=2013&spread=300&divergence=100&values=on&screen=540&grid=on&colours=on&marks=on&circle=on&construction=on');
for (const id of ['CheckBox9', 'CheckBox10']) await page.click(`#${id}`); // Bewegung, Pfeile
await page.selectOption('#ComboBox1', '10');
await page.click('#Button8'); // Projektor
const motionFrames = await page.evaluate(() => new Promise((resolve) => {
  const work = [];
  const gaps = [];
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => ask((t) => {
    const start = performance.now();
    callback(t);
    work.push(performance.now() - start);
  });
  document.getElementById('Button14').click(); // Abspielen
  const sorted = (values) => values.sort((a, b) => a - b);
  const until = (t0, last) => (t) => {
    gaps.push(t - last);
    if (t - t0 < 10_000 && work.length < 600) ask(until(t0, t));
    else resolve({ work: sorted(work), gaps: sorted(gaps) });
  };
  ask((t) => ask(until(t, t)));
}));
const percentile = (values, p) => values[Math.min(values.length - 1, Math.floor(values.length * p))];
console.log(`electrons in motion, projector mode at 1920 × 1080 with the arrows and every option on, over ${motionFrames.work.length} frames: ` +
  `the page's work per frame median ${ms(percentile(motionFrames.work, 0.5))}, 95th percentile ${ms(percentile(motionFrames.work, 0.95))}, ` +
  `longest ${ms(percentile(motionFrames.work, 1))}; frame interval median ${ms(percentile(motionFrames.gaps, 0.5))}, ` +
  `95th percentile ${ms(percentile(motionFrames.gaps, 0.95))}`);

// The measurement series: "Reihe aufnehmen" with 200 rows through the page's form (the core traces
// and measures each setting unseen, the table gets 200 rows, the plot and its fit are drawn, the
// series is kept in the local storage), then the same series taken up again as after a reload.
await page.setViewportSize({ width: 1366, height: 768 });
const SERIES_ROUNDS = 7;
await open('#field=2013&spread=300&divergence=100');
await page.waitForFunction(() => document.documentElement.dataset.seriesRestored === '1');
await page.click('#Button11');
const seriesTimes = await page.evaluate(async ({ rounds }) => {
  const byId = (id) => document.getElementById(id);
  const takes = [];
  for (let n = 0; n < rounds; ++n) {
    byId('series-clear').click();
    document.querySelector('#series-question button[value=yes]')?.click();
    byId('series-slider').value = '0';
    byId('series-start').value = '100';
    byId('series-end').value = '600';
    byId('series-rows').value = '200';
    const t = performance.now();
    byId('series-take').querySelector('button[type=submit]').click();
    // Until the table, the plot and the sliders are drawn.
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    takes.push(performance.now() - t);
  }
  return { takes, rows: byId('series-table').tBodies[0].rows.length };
}, { rounds: SERIES_ROUNDS });
console.log(`Reihe aufnehmen, 200 rows at spread 300, divergence 100, to the drawn table and plot: median ${ms(median(seriesTimes.takes))} ` +
  `(${seriesTimes.rows} rows; of ${SERIES_ROUNDS}: ${seriesTimes.takes.map((t) => t.toFixed(0)).join(', ')})`);
const restores = [];
for (let n = 0; n < SERIES_ROUNDS; ++n) {
  await open();
  await page.waitForFunction(() => document.documentElement.dataset.seriesRestored === '1');
  restores.push(await page.evaluate(() => performance.getEntriesByName('bahnwender-series-restore')[0].duration));
}
console.log(`the kept 200 rows taken up again after opening (read, measured again, table made): median ${ms(median(restores))} ` +
  `(of ${SERIES_ROUNDS}: ${restores.map((t) => t.toFixed(0)).join(', ')})`);

await browser.close();
