// The form scales as one to fit the screen, from a projector to an iPad held upright: it lies
// inside the viewport, the picture keeps its 720 × 570 pixels and its proportions and is shown
// without smoothing, and on touch screens every control is at least 44 CSS pixels tall, with no
// control reaching over another. Held upright, the panels lie below the picture, and there every
// value shows without a scroll and no text is smaller than 11 CSS pixels.
import { test, expect, openPage } from './fixtures.js';

const screens = [
  { name: 'projector 1920 × 1080', viewport: { width: 1920, height: 1080 } },
  { name: 'laptop 1366 × 768', viewport: { width: 1366, height: 768 } },
  { name: 'iPad upright 768 × 1024', viewport: { width: 768, height: 1024 }, touch: true, deviceScaleFactor: 2, upright: true },
  { name: 'monitor upright 1080 × 1920', viewport: { width: 1080, height: 1920 }, upright: true },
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
      // The three sliders, Start, Info, the three presets, Projektor, Link teilen, Bild speichern, the ten
      // check boxes' labels, the series' two buttons, the motion's four buttons and its slow motion.
      const controls = page.locator('input[type=range], button:visible, label.check, select.choice');
      expect(await controls.count()).toBe(28);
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
        const boxes = await page.locator('.scrollbar, input.spin:visible, button:visible, label.check, select.choice, .slider-label')
          .evaluateAll((controls) => controls.map((c) => {
            const r = c.getBoundingClientRect();
            return { id: c.id || c.querySelector('input').id, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
          }));
        expect(boxes.length).toBe(instruments === 'on' ? 34 : 31);
        // With a mouse a slider's label with its value spans its typing box, as in the window.
        const isLabelAndBox = (a, b) => !s.touch && [a.id, b.id].some((id) => id.startsWith('Label'))
          && [a.id, b.id].some((id) => id.startsWith('SpinEdit'));
        for (const [i, a] of boxes.entries()) {
          for (const b of boxes.slice(i + 1).filter((other) => !isLabelAndBox(a, other))) {
            const overlap = Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5
              && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
            expect(overlap, `${a.id} and ${b.id} with the instruments ${instruments}`).toBe(false);
          }
        }
      }
    });

    test('where the panels lie, and every value and text legible in full', async ({ page }) => {
      await openPage(page, '#field=2013&spread=0&divergence=100&values=on&screen=420');
      const area = await page.locator('#area').boundingBox();
      const panel = await page.locator('#Panel1').boundingBox();
      if (s.upright) expect(panel.y, 'the slider panel below the picture').toBeGreaterThanOrEqual(area.y + area.height);
      else expect(panel.x, 'the slider panel beside the picture').toBeGreaterThanOrEqual(area.x + area.width);
      const values = await page.locator('#Label6').evaluate((box) => ({
        hidden: box.scrollHeight - box.clientHeight,
        cut: box.scrollWidth - box.clientWidth,
        bottom: box.getBoundingClientRect().bottom,
        focus: box.querySelector('.focus').getBoundingClientRect().bottom,
      }));
      expect(values.hidden, 'values scrolled out of the box').toBeLessThanOrEqual(0);
      expect(values.cut, 'the rays\' table cut at the right').toBeLessThanOrEqual(0);
      expect(values.focus, 'the focus line inside the box').toBeLessThanOrEqual(values.bottom + 0.5);
      // The commands under the values neither cover them nor leave the panel.
      const take = await page.locator('#Button10').boundingBox();
      expect(values.focus, 'the values above "Messwert übernehmen"').toBeLessThanOrEqual(take.y + 0.5);
      expect(take.y + take.height, '"Messwert übernehmen" in the slider panel').toBeLessThanOrEqual(panel.y + panel.height + 0.5);
      if (!s.upright) return;
      // The font size each text is shown at, on the screen.
      const smallest = await page.locator('#form').evaluate((form) => {
        const scale = form.getBoundingClientRect().width / form.offsetWidth;
        const sizes = [...form.querySelectorAll('#Panel1, #Panel2, #Panel1Instruments, #Panel2Commands')]
          .flatMap((panel) => [...panel.querySelectorAll('*')])
          .filter((e) => [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim()) && e.checkVisibility())
          .map((e) => ({ text: e.textContent.trim().slice(0, 20), px: parseFloat(getComputedStyle(e).fontSize) * scale }));
        return sizes.sort((a, b) => a.px - b.px)[0];
      });
      expect(smallest.px, `"${smallest.text}"`).toBeGreaterThanOrEqual(10.99);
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
