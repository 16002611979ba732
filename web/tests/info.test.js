// The info page: "Info" shows it over everything, with its German text and the two drawings the
// core traced at load; "Zurück" hides it and draws the rays of the current setting anew.
import {
  test, expect, openPage, tracedPositions, expectCanvasLikeTracer, tracerPicture, tracerMeasurements,
  readCanvas,
} from './fixtures.js';
import { readFileSync } from 'node:fs';

// The build's version, as the window's info page names it too.
const PROJECT_VERSION = readFileSync(new URL('../../CMakeLists.txt', import.meta.url), 'utf8')
  .match(/project\(\s*\w+\s+VERSION\s+([\d.]+)/)[1];

const INFO_LOOK = JSON.parse(readFileSync(new URL('../../data/look.json', import.meta.url), 'utf8')).info;
const [areaX, areaY, areaW, areaH] = INFO_LOOK.drawingArea;
const INFO_DRAWING_AREA = { x: areaX, y: areaY, w: areaW, h: areaH };

const drawings = [
  { name: 'focus', figure: '#figure-focus', positions: [2013, 0, 100], words: ['Fokus'] },
  { name: 'fan', figure: '#figure-fan', positions: [2013, 300, 0], words: ['langsam', 'schnell'] },
];

for (const d of drawings) {
  test(`info drawing "${d.name}" is the tracer's picture at ${d.positions.join(', ')}`, async ({ page }) => {
    await openPage(page);
    await page.getByRole('button', { name: 'Info' }).click();
    const figure = page.locator(d.figure);
    await expect(figure).toBeVisible();
    // The words the core put at the rays, named for those who do not see them.
    await expect(figure.getByRole('img')).toHaveAttribute('aria-label', d.words.join(', '));
    const { x, y, w, h } = INFO_DRAWING_AREA;
    // Inside its frame, at the form's scale of 1.
    const drawn = await readCanvas(page, { layers: [`${d.figure} canvas`], cut: [1, 1, w, h] });
    const picture = tracerPicture(d.positions);
    // The cut of bahnwender-trace --png, but where the word "Fokus" and its tick stand over it: a
    // band of two lines of the words' size.
    const rows = new Set();
    for (let row = 0; row < h; ++row) {
      const cut = picture.subarray(((y + row) * 720 + x) * 4, ((y + row) * 720 + x + w) * 4);
      if (!cut.equals(drawn.subarray(row * w * 4, (row + 1) * w * 4))) rows.add(row);
    }
    const band = rows.size ? Math.max(...rows) - Math.min(...rows) + 1 : 0;
    expect(band, 'rows unlike bahnwender-trace --png').toBeLessThanOrEqual(d.words[0] === 'Fokus' ? 2 * INFO_LOOK.labelPixelSize : 0);
  });
}

test('Info covers the controls; Zurück returns and draws the rays again', async ({ page }) => {
  await openPage(page, '#field=2013&divergence=100');
  await page.getByRole('button', { name: 'Info' }).click();
  await expect(page.getByRole('heading', { level: 1 })).toHaveText('Der 90°-Bahnwender: Elektronen im magnetischen Sektorfeld');
  await expect(page.getByText('Sektormagneten', { exact: false }).first()).toBeVisible();
  await expect(page.locator('#Panel3 #Label5')).toHaveText(`Version ${PROJECT_VERSION}`);
  await expect(page.locator('#Label5')).toBeVisible();
  const back = page.getByRole('button', { name: 'Zurück', exact: true });
  await expect(back).toBeFocused();
  // Nothing under the page can be reached by the mouse.
  const covering = await page.evaluate(() => {
    const start = document.getElementById('Button1').getBoundingClientRect();
    return document.elementFromPoint(start.x + start.width / 2, start.y + start.height / 2).closest('#Panel3') !== null;
  });
  expect(covering).toBe(true);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Shift+Tab');
  await expect(back, 'Tab stays on the info page').toBeFocused();

  await page.evaluate(() => delete document.documentElement.dataset.traced);
  await page.keyboard.press('Enter');
  await expect(page.locator('#Panel3')).toBeHidden();
  await page.waitForFunction(() => document.documentElement.dataset.traced !== undefined);
  expect(await tracedPositions(page)).toEqual([2013, 0, 100]);
  await expectCanvasLikeTracer(page, [2013, 0, 100]);
});

test('Zurück right after the start draws the rays of the start positions', async ({ page }) => {
  await openPage(page);
  await page.getByRole('button', { name: 'Info' }).click();
  await page.getByRole('button', { name: 'Zurück', exact: true }).click();
  await page.waitForFunction(() => document.documentElement.dataset.traced !== undefined);
  expect(await tracedPositions(page)).toEqual([0, 0, 0]);
  await expectCanvasLikeTracer(page, [0, 0, 0]);
});

/** The numbers in a text, whatever the decimal separator of the browser's language. */
const numbersIn = (text) => (text.match(/\d+(?:[.,]\d+)?/g) || []).map((n) => Number(n.replace(',', '.')));

test('the sections at the foot fit under their rule; momentum and speed in the tracer\'s numbers', async ({ page }) => {
  await openPage(page);
  await page.getByRole('button', { name: 'Info' }).click();
  const boxes = await page.evaluate(() => ['.info-model', '.info-relativity', '#figure-fan canvas'].map((selector) => {
    const element = document.querySelector(selector);
    const { top, bottom } = element.getBoundingClientRect();
    return { top, bottom, fits: element.scrollHeight <= element.clientHeight && element.scrollWidth <= element.clientWidth };
  }));
  const [model, relativity, fanFigure] = boxes;
  expect(model.fits && relativity.fits, 'no text runs out of its section').toBe(true);
  expect(relativity.top).toBe(model.top);
  expect(relativity.top).toBeGreaterThanOrEqual(fanFigure.bottom);

  const text = await page.locator('.info-relativity').textContent();
  expect(text).toContain('Impuls, nicht Geschwindigkeit.');
  // The kinetic energy, β of the middle ray, the outermost rays' momentum difference in %, a bound
  // on their difference in speed in %, the time marks' interval in ns.
  const [energy, beta, momentumPercent, speedPercent, interval] = numbersIn(text);
  const m = tracerMeasurements([2013, 300, 0]);
  const middle = m.rays[2].beta;
  expect(energy).toBe(6);
  expect(beta).toBeCloseTo(middle, 3);
  expect(momentumPercent).toBe(m.rays[4].momentum_percent - m.rays[2].momentum_percent);
  for (const ray of [m.rays[0], m.rays[4]]) {
    expect(Math.abs(ray.beta / middle - 1) * 100).toBeLessThan(speedPercent);
  }
  expect(speedPercent).toBeLessThanOrEqual(0.2);
  expect(interval).toBe(m.time_mark_ns);
});
