// A shared setting in the address opens traced; each bad part is left out on its own and that
// slider keeps its start position; moving a slider keeps the address current.
import {
  test, expect, openPage, pressOn, sliderPositions, tracedPositions, expectCanvasLikeTracer,
} from './fixtures.js';

// Which parts count is tested under node (tests/node/fragment.test.js); here the page opens what
// the address asks for, and nothing more.
const cases = [
  { name: 'all three', fragment: '#field=2013&spread=300&divergence=100', positions: [2013, 300, 100] },
  { name: 'a bad part among good ones', fragment: '#field=abc&spread=300', positions: [0, 300, 0] },
  { name: 'garbage', fragment: '#%E0%A4%A&&==&field', positions: [0, 0, 0], traced: false },
];

for (const c of cases) {
  test(`fragment: ${c.name}`, async ({ page }) => {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await openPage(page, c.fragment);
    expect(await sliderPositions(page)).toEqual(c.positions);
    if (c.traced === false) {
      expect(await tracedPositions(page)).toBeNull();
    } else {
      expect(await tracedPositions(page)).toEqual(c.positions);
      await expectCanvasLikeTracer(page, c.positions);
    }
    expect(errors).toEqual([]);
  });
}

test('moving a slider keeps the address current, and that address opens the same setting', async ({ page }) => {
  await openPage(page, '#field=2013');
  const entries = await page.evaluate(() => history.length);
  await pressOn(page, 'ScrollBar3', 'ArrowRight', 5);
  await pressOn(page, 'ScrollBar2', 'PageDown', 2);
  await expect.poll(() => new URL(page.url()).hash).toBe('#field=2013&spread=6&divergence=5');
  const url = page.url();
  expect(await page.evaluate(() => history.length), 'no new history entries').toBe(entries);
  await page.goto('about:blank');
  await openPage(page, '', url);
  expect(await tracedPositions(page)).toEqual([2013, 6, 5]);
});

test('before the first run the field map shows without rays', async ({ page }) => {
  await openPage(page);
  expect(await tracedPositions(page)).toBeNull();
  const blue = await page.evaluate(() => {
    const c = document.getElementById('area');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let count = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 255) ++count;
    return count;
  });
  expect(blue).toBe(0);
});

test('after a burst of changes the address still follows', async ({ page }) => {
  await openPage(page);
  await page.evaluate(() => {
    const slider = document.getElementById('ScrollBar3');
    for (let n = 0; n < 250; ++n) {
      slider.dispatchEvent(new KeyboardEvent('keydown', { key: n % 2 ? 'ArrowLeft' : 'ArrowRight', bubbles: true }));
    }
    slider.dispatchEvent(new KeyboardEvent('keydown', { key: 'End', bubbles: true }));
  });
  await expect.poll(() => new URL(page.url()).hash).toBe('#field=0&spread=0&divergence=100');
  expect(await tracedPositions(page)).toEqual([0, 0, 100]);
});
