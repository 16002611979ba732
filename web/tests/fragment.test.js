// The address and the page show one view: a link opens traced, each bad part left out on its own;
// after every change of the fragment the address names the whole view shown; back and forward
// show the view of their address; the last change is in the address before the page is left.
import {
  test, expect, openPage, pressOn, sliderPositions, tracedPositions, expectCanvasLikeTracer,
} from './fixtures.js';
import jsQR from 'jsqr';

const START_OPTIONS = 'values=off&screen=off&grid=off&colours=off&marks=off&circle=off&construction=off';
const hashOf = (page) => new URL(page.url()).hash;
const optionsShown = (page) => page.evaluate(() => ['CheckBox1', 'CheckBox2', 'CheckBox3', 'CheckBox4', 'CheckBox5']
  .map((id) => document.getElementById(id).checked));

// Which parts count is the core's (tests/sim/ViewLinkTest.cpp) and the wrapper's (tests/node);
// here the page opens what the address asks for, shows it, and names it in the address.
const cases = [
  { name: 'an old link', fragment: '#field=2013&spread=300&divergence=100', positions: [2013, 300, 100] },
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
      expect(hashOf(page), 'an address without a view, as the picture without rays').toBe('');
    } else {
      expect(await tracedPositions(page)).toEqual(c.positions);
      await expectCanvasLikeTracer(page, c.positions);
      const [field, spread, divergence] = c.positions;
      expect(hashOf(page)).toBe(`#field=${field}&spread=${spread}&divergence=${divergence}&${START_OPTIONS}`);
    }
    expect(errors).toEqual([]);
  });
}

test('a link with every option opens them all, and a reload shows the same', async ({ page }) => {
  const fragment = '#field=2013&spread=0&divergence=100&values=on&screen=300&grid=on&colours=on&marks=on&circle=off&construction=off';
  await openPage(page, fragment);
  expect(await optionsShown(page)).toEqual([true, true, true, true, true]);
  expect(await page.locator('#Shape1').getAttribute('aria-valuenow')).toBe('300');
  expect(hashOf(page)).toBe(fragment);
  await pressOn(page, 'ScrollBar3', 'ArrowLeft');
  await page.locator('#CheckBox3').uncheck();
  await page.locator('#Shape1').focus();
  await page.keyboard.press('ArrowDown');
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  expect(await tracedPositions(page)).toEqual([2013, 0, 99]);
  expect(await optionsShown(page)).toEqual([true, true, false, true, true]);
  expect(await page.locator('#Shape1').getAttribute('aria-valuenow')).toBe('301');
});

test('after a fragment that names one slider, the address names the view shown', async ({ page }) => {
  await openPage(page, '#field=2013&spread=300&divergence=100');
  await page.evaluate(() => { location.hash = '#field=100'; });
  await expect.poll(() => tracedPositions(page)).toEqual([100, 300, 100]);
  expect(hashOf(page)).toBe(`#field=100&spread=300&divergence=100&${START_OPTIONS}`);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  expect(await tracedPositions(page)).toEqual([100, 300, 100]);
});

test('back and forward show the view of their address', async ({ page }) => {
  await openPage(page, '#field=2013&spread=300&divergence=100');
  for (const [fragment, shown] of [['#field=100', [100, 300, 100]], ['#spread=0', [100, 0, 100]]]) {
    await page.evaluate((f) => { location.hash = f; }, fragment);
    await expect.poll(() => tracedPositions(page)).toEqual(shown);
  }
  await page.goBack();
  await expect.poll(() => tracedPositions(page)).toEqual([100, 300, 100]);
  await page.goBack();
  await expect.poll(() => tracedPositions(page)).toEqual([2013, 300, 100]);
  await page.goForward();
  await expect.poll(() => tracedPositions(page)).toEqual([100, 300, 100]);
});

test('moving the sliders keeps the address current, without new entries, up to a reload at once', async ({ page }) => {
  await openPage(page, '#field=2013');
  const entries = await page.evaluate(() => history.length);
  await pressOn(page, 'ScrollBar3', 'ArrowRight', 5);
  await pressOn(page, 'ScrollBar2', 'PageDown', 2);
  // The reload follows the last change at once, well within the interval between two writes.
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  expect(await tracedPositions(page)).toEqual([2013, 6, 5]);
  expect(hashOf(page)).toBe(`#field=2013&spread=6&divergence=5&${START_OPTIONS}`);
  expect(await page.evaluate(() => history.length), 'no new history entries').toBe(entries);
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
  await expect.poll(() => hashOf(page)).toBe(`#field=0&spread=0&divergence=100&${START_OPTIONS}`);
  expect(await tracedPositions(page)).toEqual([0, 0, 100]);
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

test('"Link teilen" copies the link of the view shown and shows it as a QR code', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await openPage(page, `#field=2013&spread=300&divergence=100&values=on&screen=420&grid=on&colours=off&marks=on`);
  // A change the address may not have taken yet: the link names it all the same.
  await pressOn(page, 'ScrollBar3', 'ArrowLeft', 3);
  await page.locator('#LinkButton').click();
  const dialog = page.locator('#link-dialog');
  await expect(dialog).toBeVisible();
  const link = await dialog.locator('.link-text').inputValue();
  expect(new URL(link).hash).toBe('#field=2013&spread=300&divergence=97&values=on&screen=420&grid=on&colours=off&marks=on&circle=off&construction=off');
  expect(link.split('#')[0]).toBe(page.url().split('#')[0]);
  await expect(dialog.locator('.link-status')).toHaveText(/kopiert/);
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(link);
  const code = await dialog.locator('canvas').evaluate((canvas) => {
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { data: [...pixels.data], side: canvas.width, shown: canvas.getBoundingClientRect().width };
  });
  expect(jsQR(Uint8ClampedArray.from(code.data), code.side, code.side)?.data).toBe(link);
  expect(code.shown, 'large on the screen').toBeGreaterThan(0.5 * Math.min(...Object.values(page.viewportSize())));
  await dialog.getByRole('button').click();
  await expect(dialog).toBeHidden();
});
