// "Bewegung": the electrons fly along the rays on a layer of their own. Where the page puts them is
// where bahnwender-trace --measure --time says they are; playing moves the lesson's clock by the
// wall clock and stops at the motion's end without a run; the keys and a click on the picture work
// the motion, and with the motion off the picture is the tracer's again.
import { execFileSync } from 'node:child_process';
import { test, expect, openPage, TRACER, AREA, readCanvas, readoutRect, differences, tracerPicture, countRuns, runCount } from './fixtures.js';

const POSITIONS = [2013, 300, 100];
const FRAGMENT = `#field=${POSITIONS[0]}&spread=${POSITIONS[1]}&divergence=${POSITIONS[2]}`;
// Two ns after the start the five dots lie well apart, on the magnet's far edge.
const APART_NS = 2;

test.use({ viewport: { width: 1600, height: 1200 }, locale: 'de-DE' });

/** The electrons bahnwender-trace puts at time t: { end, positions: [[x, y] or null per ray] }. */
function tracerMotion(t) {
  const out = execFileSync(TRACER, ['--measure', '--time', String(t), ...POSITIONS.map(String)], { encoding: 'utf8' });
  const { motion } = JSON.parse(out);
  return { end: motion.end_ns, positions: motion.electrons.map((e) => e.position) };
}

/**
 * The dots on the motion's layer, in area pixels: the middles of the patches of strongly coloured
 * pixels (the dots in their rays' colour, not their white halos, the legend's black text or grey frame).
 */
async function dots(page) {
  const [width, height] = await page.locator('#motion').evaluate((c) => [c.width, c.height]);
  const rgba = await readCanvas(page, { layers: ['#motion'] });
  const coloured = new Uint8Array(width * height);
  for (let i = 0; i < coloured.length; ++i) {
    const [r, g, b, a] = rgba.subarray(4 * i, 4 * i + 4);
    coloured[i] = a === 255 && Math.max(r, g, b) - Math.min(r, g, b) >= 128 ? 1 : 0;
  }
  const found = [];
  for (let start = 0; start < coloured.length; ++start) {
    if (!coloured[start]) continue;
    coloured[start] = 0;
    const patch = [start];
    for (let n = 0; n < patch.length; ++n) {
      const i = patch[n];
      const [x, y] = [i % width, Math.floor(i / width)];
      for (const [nx, ny] of [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]]) {
        const j = ny * width + nx;
        if (nx >= 0 && nx < width && ny >= 0 && ny < height && coloured[j]) {
          coloured[j] = 0;
          patch.push(j);
        }
      }
    }
    if (patch.length < 10) continue; // a few stray pixels of an edge
    const mean = (f) => patch.reduce((sum, i) => sum + f(i), 0) / patch.length + 0.5;
    found.push([(mean((i) => i % width) * AREA.width) / width, (mean((i) => Math.floor(i / width)) * AREA.height) / height]);
  }
  return found;
}

/** Each electron the tracer has in the area is a dot within half a pixel of its middle, and no dot is more. */
async function expectDotsLikeTracer(page, t) {
  const shown = await dots(page);
  const expected = tracerMotion(t).positions.filter(Boolean).map(([x, y]) => [x + 0.5, y + 0.5]);
  expect(shown.length, `dots at ${t} ns`).toBe(expected.length);
  for (const [x, y] of expected) {
    const nearest = Math.min(...shown.map(([dx, dy]) => Math.hypot(dx - x, dy - y)));
    expect(nearest, `the dot of the electron at ${x}, ${y} at ${t} ns`).toBeLessThanOrEqual(0.5);
  }
}

const shownTime = (page) => page.locator('#motion').evaluate((c) => Number(c.dataset.time));
const said = (page) => page.locator('#motion-said');
const MOTION_CONTROLS = ['#Button12', '#Button13', '#Button14', '#Button15', '#ComboBox1', '#CheckBox10'];

/** Opens the page at POSITIONS with "Bewegung" on. */
async function openWithMotion(page) {
  await openPage(page, FRAGMENT);
  await page.locator('#CheckBox9').check();
}

async function stepTo(page, t) {
  for (let n = 0; n < Math.round(t / 0.05); ++n) await page.locator('#Button15').click();
  await expect.poll(() => shownTime(page)).toBeCloseTo(t, 9);
}

test.describe('a reader who asks for reduced motion', () => {
  test.use({ reducedMotion: 'reduce' });
  test('"Bewegung" on: the five at the source, standing still, the controls usable', async ({ page }) => {
    await openPage(page, FRAGMENT);
    for (const control of MOTION_CONTROLS) await expect(page.locator(control)).toBeDisabled();
    await expect(page.locator('#motion')).toBeHidden();
    await page.locator('#CheckBox9').check();
    for (const control of MOTION_CONTROLS) await expect(page.locator(control)).toBeEnabled();
    await expect(page.locator('#Button14')).toHaveAccessibleName('Abspielen');
    // A few frames later nothing has moved by itself.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 300)))));
    expect(await shownTime(page)).toBe(0);
    // The five leave the origin together: one dot, the last drawn over the others.
    const [source] = tracerMotion(0).positions;
    expect(tracerMotion(0).positions).toEqual(Array(5).fill(source));
    const [dot, ...more] = await dots(page);
    expect(more).toEqual([]);
    expect(Math.hypot(dot[0] - source[0] - 0.5, dot[1] - source[1] - 0.5), 'the dot at the source').toBeLessThanOrEqual(0.5);
  });
});

test('a step forward and back puts the dots where the tracer has the electrons then', async ({ page }) => {
  await openWithMotion(page);
  await stepTo(page, APART_NS);
  await expectDotsLikeTracer(page, APART_NS);
  await page.locator('#Button13').click();
  await expect.poll(() => shownTime(page)).toBeCloseTo(APART_NS - 0.05, 9);
  await expectDotsLikeTracer(page, APART_NS - 0.05);
  await expect(said(page)).toHaveText('Flugzeit 1,95 Nanosekunden');
});

test('playing moves the clock on without a run and stops at the end', async ({ page }) => {
  await openWithMotion(page);
  const { end } = tracerMotion(0);
  await page.locator('#ComboBox1').selectOption('1'); // 1 ns in 1 s: the fastest
  await countRuns(page);
  await page.locator('#Button14').click();
  await expect(page.locator('#Button14')).toHaveAccessibleName('Anhalten');
  await expect(said(page)).toHaveText('läuft');
  await expect.poll(() => shownTime(page)).toBeGreaterThan(0.3);
  expect(await shownTime(page)).toBeLessThan(end);
  await expect(page.locator('#Button14')).toHaveAccessibleName('Abspielen', { timeout: 10_000 });
  expect(await shownTime(page)).toBeCloseTo(end, 3);
  await expect(said(page)).toHaveText(/^Flugzeit 3,29 Nanosekunden$/);
  expect(await runCount(page), 'runs while playing').toBe(0);
  await expectDotsLikeTracer(page, end);
  // Nobody sees the electrons under the info page: opening it pauses them.
  await page.locator('#Button14').click();
  await expect(page.locator('#Button14')).toHaveAccessibleName('Anhalten');
  await page.getByRole('button', { name: 'Info', exact: true }).click();
  await page.getByRole('button', { name: 'Zurück', exact: true }).click();
  await expect(page.locator('#Button14')).toHaveAccessibleName('Abspielen');
});

test('the keys of a focused motion control, named in the tooltips', async ({ page }) => {
  await openWithMotion(page);
  const named = { '#Button12': 'Zum Start (Pos1)', '#Button13': 'Schritt zurück (Pfeil links)',
    '#Button14': 'Abspielen (Leertaste)', '#Button15': 'Schritt vor (Pfeil rechts)' };
  for (const [button, title] of Object.entries(named)) await expect(page.locator(button)).toHaveAttribute('title', title);
  await page.locator('#Button12').focus();
  for (const [key, t] of [['ArrowRight', 0.05], ['ArrowRight', 0.1], ['ArrowRight', 0.15], ['ArrowLeft', 0.1], ['Home', 0]]) {
    await page.keyboard.press(key);
    await expect.poll(() => shownTime(page), `after ${key}`).toBeCloseTo(t, 9);
  }
  await page.keyboard.press('ArrowRight');
  await expect(said(page)).toHaveText('Flugzeit 0,05 Nanosekunden');
  // On the rewind button Space plays and pauses rather than pressing it.
  await page.keyboard.press('Space');
  await expect(page.locator('#Button14')).toHaveAccessibleName('Anhalten');
  await expect.poll(() => shownTime(page)).toBeGreaterThan(0.05);
  await page.keyboard.press('Space');
  await expect(page.locator('#Button14')).toHaveAccessibleName('Abspielen');
  expect(await shownTime(page)).toBeGreaterThan(0.05);
  // On "Pfeile" Space stays the box's own key.
  await page.locator('#CheckBox10').focus();
  await page.keyboard.press('Space');
  await expect(page.locator('#CheckBox10')).toBeChecked();
  await expect(page.locator('#Button14')).toHaveAccessibleName('Abspielen');
});

/** Where area point (x, y) is on the screen. */
async function onScreen(page, [x, y]) {
  const box = await page.locator('#area').boundingBox();
  return [box.x + ((x + 0.5) * box.width) / AREA.width, box.y + ((y + 0.5) * box.height) / AREA.height];
}

test('a click on an electron shows its values, through the screen line too, which keeps its drag', async ({ page }) => {
  await openWithMotion(page);
  await stepTo(page, APART_NS);
  const { positions } = tracerMotion(APART_NS);
  const before = await readCanvas(page, { layers: ['#motion'] });
  await page.mouse.click(...(await onScreen(page, positions[1])));
  await expect(said(page)).toContainText('Elektron auf Bahn 2');
  await expect(said(page)).toContainText('v/c = ');
  expect((await readCanvas(page, { layers: ['#motion'] })).equals(before), 'the values drawn beside the dot').toBe(false);
  // A click where no electron is takes the values away.
  await page.mouse.click(...(await onScreen(page, [300, 450])));
  await expect(said(page)).toHaveText('Flugzeit 2,00 Nanosekunden');

  // The screen line lies over the picture: a press on the line drags it and picks nothing, a
  // click beside it still picks.
  await page.locator('#CheckBox2').check();
  const row = Number(await page.locator('#Shape1').getAttribute('aria-valuenow'));
  const [lineX, lineY] = await onScreen(page, [200, row]);
  await page.mouse.move(lineX, lineY);
  await page.mouse.down();
  await page.mouse.move(lineX, lineY + 40, { steps: 4 });
  await page.mouse.up();
  expect(Number(await page.locator('#Shape1').getAttribute('aria-valuenow'))).toBeGreaterThan(row);
  await expect(said(page)).toHaveText('Flugzeit 2,00 Nanosekunden');
  await page.mouse.click(...(await onScreen(page, positions[3])));
  await expect(said(page)).toContainText('Elektron auf Bahn 4');
});

test('"Bewegung" off: the picture is the tracer\'s again, nothing over it', async ({ page }) => {
  await openWithMotion(page);
  await page.locator('#CheckBox10').check();
  await stepTo(page, 1);
  await page.locator('#CheckBox9').uncheck();
  await expect(page.locator('#motion')).toBeHidden();
  for (const control of MOTION_CONTROLS) await expect(page.locator(control)).toBeDisabled();
  // The picture with the motion's layer drawn over it, at the picture's own pixels.
  const shown = await readCanvas(page, { layers: ['#area', '#motion'], size: [AREA.width, AREA.height] });
  const { count, found } = differences(shown, tracerPicture(POSITIONS), await readoutRect(page));
  expect(found, `${count} pixels differ from bahnwender-trace --png`).toEqual([]);
});
