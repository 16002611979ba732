// The form scales as one to fit the screen, from a projector to an iPad held upright: it lies
// inside the viewport, the picture keeps its 720 × 570 pixels and its proportions and is shown
// without smoothing, and on touch screens every control is at least 44 CSS pixels tall, with no
// control reaching over another.
import { test, expect, openPage } from './fixtures.js';

const screens = [
  { name: 'projector 1920 × 1080', viewport: { width: 1920, height: 1080 } },
  { name: 'laptop 1366 × 768', viewport: { width: 1366, height: 768 } },
  { name: 'iPad upright 768 × 1024', viewport: { width: 768, height: 1024 }, touch: true, deviceScaleFactor: 2 },
  { name: 'iPad landscape 1024 × 768', viewport: { width: 1024, height: 768 }, touch: true, deviceScaleFactor: 2 },
];

for (const s of screens) {
  test.describe(s.name, () => {
    test.use({ viewport: s.viewport, hasTouch: !!s.touch, isMobile: !!s.touch, deviceScaleFactor: s.deviceScaleFactor ?? 1 });

    test('the form fits and the picture is shown sharp', async ({ page }) => {
      await openPage(page);
      const form = await page.locator('#form').boundingBox();
      expect(form.x).toBeGreaterThanOrEqual(0);
      expect(form.y).toBeGreaterThanOrEqual(0);
      expect(form.x + form.width).toBeLessThanOrEqual(s.viewport.width + 0.5);
      expect(form.y + form.height).toBeLessThanOrEqual(s.viewport.height + 0.5);
      // It fills the viewport in one direction, or nearly so where it takes a whole factor.
      expect(Math.max(form.width / s.viewport.width, form.height / s.viewport.height)).toBeGreaterThan(0.85);
      const area = page.locator('#area');
      const shown = await area.boundingBox();
      expect(shown.width / shown.height).toBeCloseTo(720 / 570, 2);
      expect(await area.evaluate((c) => [c.width, c.height, getComputedStyle(c).imageRendering]))
        .toEqual([720, 570, 'pixelated']);
    });

    test('every control is reachable and, on touch screens, tall enough for a finger', async ({ page }) => {
      await openPage(page);
      // The three sliders, Start, Info, the three presets, Projektor, Bild speichern, the five
      // check boxes' labels and the series' two buttons.
      const controls = page.locator('input[type=range], button:visible, label.check');
      expect(await controls.count()).toBe(17);
      for (const control of await controls.all()) {
        const box = await control.boundingBox();
        if (s.touch) expect(box.height, await control.getAttribute('id')).toBeGreaterThanOrEqual(44);
        expect(box.x + box.width).toBeLessThanOrEqual(s.viewport.width);
      }
    });

    test('no control reaches over another, with the instruments off and on', async ({ page }) => {
      await openPage(page);
      for (const instruments of ['off', 'on']) {
        if (instruments === 'on') {
          for (const id of ['CheckBox1', 'CheckBox2', 'CheckBox3']) await page.locator(`#${id}`).check();
        }
        const boxes = await page.locator('input[type=range], input[type=number]:visible, button:visible, label.check')
          .evaluateAll((controls) => controls.map((c) => {
            const r = c.getBoundingClientRect();
            return { id: c.id || c.querySelector('input').id, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
          }));
        expect(boxes.length).toBe(instruments === 'on' ? 20 : 17);
        for (const [i, a] of boxes.entries()) {
          for (const b of boxes.slice(i + 1)) {
            const overlap = Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5
              && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
            expect(overlap, `${a.id} and ${b.id} with the instruments ${instruments}`).toBe(false);
          }
        }
      }
    });
  });
}

test.describe('touch', () => {
  test.use({ viewport: { width: 768, height: 1024 }, hasTouch: true, isMobile: true });
  test('a tap on "Info" and on "Zurück" works', async ({ page }) => {
    await openPage(page, '#field=2013');
    await page.locator('#Button2').tap();
    await expect(page.locator('#Panel3')).toBeVisible();
    await page.locator('#Button4').tap();
    await expect(page.locator('#Panel3')).toBeHidden();
  });
});
