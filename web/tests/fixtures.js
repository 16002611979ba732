// What the browser tests share: where the page and the tracer are, opening the page with every
// network request refused, setting and reading the sliders, reading the canvas, and the tracer's
// picture and rays for the same positions.
import { test as base, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { PNG } from 'pngjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repository = path.resolve(here, '..', '..');

export const PAGE_PATH = path.resolve(process.env.BAHNWENDER_PAGE || path.join(repository, 'build-web', 'bahnwender.html'));
export const TRACER = path.resolve(process.env.BAHNWENDER_TRACE || path.join(repository, 'build', 'tools', 'trace', 'bahnwender-trace'));
export const AREA = { width: 720, height: 570 };
export const SLIDERS = { field: 'ScrollBar1', spread: 'ScrollBar2', divergence: 'ScrollBar3' };

/** The page's file:// address with an optional fragment ("#field=…"). */
export function pageUrl(fragment = '') {
  return pathToFileURL(PAGE_PATH).href + fragment;
}

export const test = base.extend({
  // Every request that would leave the machine is refused, and counted, so a test can say none was made.
  refused: async ({ context }, use) => {
    const refused = [];
    await context.route(/^https?:\/\/(?!127\.0\.0\.1[:/])/, (route) => {
      refused.push(route.request().url());
      return route.abort();
    });
    await use(refused);
  },
  // An exception that escapes the page's code fails the test, whatever the test looked at.
  page: async ({ page, refused }, use) => {
    const escaped = [];
    page.on('pageerror', (error) => escaped.push(error.message));
    await use(page);
    expect(refused, 'requests to the network').toEqual([]);
    expect(escaped, 'exceptions escaping the page').toEqual([]);
  },
});
export { expect };

/** Opens the page (file:// unless a url is given) and waits until it is set up. */
export async function openPage(page, fragment = '', url = pageUrl(fragment)) {
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
}

/** The positions of the latest run, from the page's contract, as [field, spread, divergence]. */
export async function tracedPositions(page) {
  const traced = await page.evaluate(() => document.documentElement.dataset.traced ?? null);
  return traced === null ? null : traced.split(',').map(Number);
}

export async function sliderPositions(page) {
  return page.evaluate((ids) => ids.map((id) => Number(document.getElementById(id).value)), Object.values(SLIDERS));
}

/** Presses a key on a slider `times` times. */
export async function pressOn(page, sliderId, key, times = 1) {
  await page.focus(`#${sliderId}`);
  for (let n = 0; n < times; ++n) await page.keyboard.press(key);
}

/**
 * Where a slider's thumb stands for a position on the screen, and the track: the range input between
 * the scroll bar's arrows, with a thumb as wide as its --thumb (style.css).
 */
export async function sliderGeometry(page, sliderId) {
  const g = await page.evaluate((id) => {
    const s = document.getElementById(id);
    const box = s.getBoundingClientRect();
    const thumb = parseFloat(getComputedStyle(s).getPropertyValue('--thumb')) * (box.width / s.offsetWidth);
    return { value: Number(s.value), min: Number(s.min), max: Number(s.max), thumb, left: box.left, width: box.width, y: box.top + box.height / 2 };
  }, sliderId);
  return { ...g, xOf: (position) => g.left + g.thumb / 2 + ((position - g.min) / (g.max - g.min)) * (g.width - g.thumb) };
}

/** Drags a slider's thumb with the mouse from where it stands to a fraction of its track. */
export async function dragTo(page, sliderId, fraction) {
  const g = await sliderGeometry(page, sliderId);
  await page.mouse.move(g.xOf(g.value), g.y);
  await page.mouse.down();
  await page.mouse.move(g.xOf(g.min + fraction * (g.max - g.min)), g.y, { steps: 12 });
  await page.mouse.up();
}

/**
 * The RGBA bytes of canvases (CSS selectors) laid over each other as on the screen: the area by default,
 * at each canvas's own size, or each drawn to `size` ([w, h]); `cut` ([x, y, w, h]) takes a part.
 * They cross as base64: a plain array of a whole picture takes seconds.
 */
export async function readCanvas(page, { layers = ['#area'], size, cut } = {}) {
  const base64 = await page.evaluate(({ layers, size, cut }) => {
    const first = document.querySelector(layers[0]);
    const [w, h] = size ?? [first.width, first.height];
    const out = Object.assign(document.createElement('canvas'), { width: w, height: h });
    const context = out.getContext('2d');
    for (const selector of layers) {
      const layer = document.querySelector(selector);
      if (size) context.drawImage(layer, 0, 0, w, h); else context.drawImage(layer, 0, 0);
    }
    const [x, y, cw, ch] = cut ?? [0, 0, w, h];
    const bytes = context.getImageData(x, y, cw, ch).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, { layers, size, cut });
  return Buffer.from(base64, 'base64');
}

/** The readout's rectangle in the canvas, [x, y, w, h]. */
export async function readoutRect(page) {
  const rect = await page.evaluate(() => document.getElementById('area').dataset.readoutRect);
  return rect.split(',').map(Number);
}

export async function readoutText(page) {
  return page.locator('#readout').textContent();
}

function runTracer(args) {
  return execFileSync(TRACER, args, { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
}

/** The picture bahnwender-trace --png writes for these positions, as RGBA bytes. */
export function tracerPicture([field, spread, divergence]) {
  const folder = mkdtempSync(path.join(tmpdir(), 'bahnwender-'));
  try {
    const file = path.join(folder, 'area.png');
    runTracer(['--png', file, String(field), String(spread), String(divergence)]);
    return PNG.sync.read(readFileSync(file)).data;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

/** The rays bahnwender-trace writes for these positions, parsed from its JSON. */
export function tracerRays([field, spread, divergence]) {
  return JSON.parse(runTracer([String(field), String(spread), String(divergence)]));
}

const isRayPixel = (rgba, i) => rgba[i] === 0 && rgba[i + 1] === 0 && rgba[i + 2] === 255;

/**
 * Where the canvas differs from the tracer's picture: every pixel outside the readout's rectangle
 * must be equal; inside it, where the readout covers the field map, every ray pixel of the
 * tracer's picture must be a ray pixel of the canvas too (the rays lie over the readout). Returns
 * up to `limit` differences as "x,y: canvas r,g,b,a / tracer r,g,b,a", and their count.
 */
export function differences(canvas, picture, [lx, ly, lw, lh], limit = 8) {
  const found = [];
  let count = 0;
  for (let y = 0; y < AREA.height; ++y) {
    for (let x = 0; x < AREA.width; ++x) {
      const i = (y * AREA.width + x) * 4;
      const inLabel = x >= lx && x < lx + lw && y >= ly && y < ly + lh;
      const same = inLabel
        ? isRayPixel(picture, i) === isRayPixel(canvas, i)
        : canvas[i] === picture[i] && canvas[i + 1] === picture[i + 1] && canvas[i + 2] === picture[i + 2] &&
          canvas[i + 3] === picture[i + 3];
      if (!same && count++ < limit) {
        found.push(`${x},${y}: canvas ${[...canvas.subarray(i, i + 4)]} / tracer ${[...picture.subarray(i, i + 4)]}`);
      }
    }
  }
  return { count, found };
}

/** Checks that the canvas shows exactly the tracer's picture for these positions. */
export async function expectCanvasLikeTracer(page, positions) {
  const canvas = await readCanvas(page);
  const { count, found } = differences(canvas, tracerPicture(positions), await readoutRect(page));
  expect(found, `${count} pixels differ from bahnwender-trace --png ${positions.join(' ')}`).toEqual([]);
}

/** The "measurements" object of bahnwender-trace --measure for these positions (and screen row). */
export function tracerMeasurements([field, spread, divergence], screenRow) {
  const row = screenRow === undefined ? [] : ['--screen-row', String(screenRow)];
  return JSON.parse(runTracer(['--measure', ...row, String(field), String(spread), String(divergence)])).measurements;
}

/** Counts the runs from now on (each sets data-traced); read the count with runCount(). */
export async function countRuns(page) {
  await page.evaluate(() => {
    window.runs = 0;
    new MutationObserver(() => ++window.runs).observe(document.documentElement, { attributeFilter: ['data-traced'] });
  });
}

export async function runCount(page) {
  return page.evaluate(() => window.runs);
}
