// The measurement series in the page: rows taken by the button, its key and "Reihe aufnehmen",
// deleted and cleared (after the question), found again after a reload; the plot's ready choices;
// the CSV file, the copied table and the PNG; a storage that refuses keeps the series on the page;
// and the region never lies over the picture. The series' logic is tested under node
// (tests/node/series.test.js); this checks the wiring.
import { readFileSync } from 'node:fs';
import { test, expect, openPage, sliderPositions } from './fixtures.js';

// The reader writes numbers the German way.
test.use({ locale: 'de-DE' });

const rows = (page) => page.locator('#series-table tbody tr');

async function downloaded(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.locator(button).click()]);
  return download;
}

async function openKept(page, fragment = '') {
  await openPage(page, fragment);
  await page.waitForFunction(() => document.documentElement.dataset.seriesRestored === '1');
}

test('rows by the button, the key and a series; deleted, cleared after the question, and kept over a reload', async ({ page }) => {
  await openKept(page, '#field=2013&spread=0&divergence=100');
  await page.locator('#Button10').click();
  await expect(page.locator('#series')).toBeVisible();
  await page.keyboard.press('Control+m');
  await expect(rows(page)).toHaveCount(2);
  await expect(page.locator('#Button10')).toHaveAttribute('title', /\(Strg\+M\)$/);
  // Headings with their units; the cells in the reader's format.
  await expect(page.locator('#series-table thead th').nth(2)).toHaveText('B in mT');

  // Reihe aufnehmen: the field from 100 to 600 mT in 5 rows, typed with a decimal comma; the
  // sliders end at the last setting, the newest row is chosen and in view.
  await page.locator('#series-slider').selectOption('0');
  await page.locator('#series-start').fill('100,0');
  await page.locator('#series-end').fill('600');
  await page.locator('#series-rows').fill('5');
  await page.locator('#series-take button[type=submit]').click();
  await expect(rows(page)).toHaveCount(7);
  expect((await sliderPositions(page))[0]).toBe(8314);
  await expect(rows(page).last()).toHaveAttribute('aria-current', 'true');
  await expect(rows(page).last()).toBeInViewport();
  await expect(page.locator('#series-count')).toHaveText('7 Zeilen');
  // A request the core refuses says why and takes nothing.
  await page.locator('#series-rows').fill('1');
  await page.locator('#series-take button[type=submit]').click();
  await expect(page.locator('#series-hint')).toHaveText('Die Anzahl der Messwerte muss zwischen 2 und 200 liegen.');
  await expect(rows(page)).toHaveCount(7);

  // Deleting by the keyboard: the table takes the focus, Home chooses the first row, Delete deletes it.
  await page.locator('#series-scroll').focus();
  await page.keyboard.press('Home');
  await page.keyboard.press('Delete');
  await expect(rows(page)).toHaveCount(6);
  const kept = await rows(page).allTextContents();

  // After a reload the same rows are there.
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.seriesRestored === '1');
  await page.locator('#Button11').click();
  expect(await rows(page).allTextContents()).toEqual(kept);

  // Clearing asks first: "no" keeps the rows, "yes" clears them, and that too is kept.
  await page.locator('#series-clear').click();
  await expect(page.locator('#series-question-text')).toHaveText('Die ganze Messreihe löschen (6\u202fZeilen)?');
  await page.locator('#series-question button[value=no]').click();
  await expect(rows(page)).toHaveCount(6);
  await page.locator('#series-clear').click();
  await page.locator('#series-question button[value=yes]').click();
  await expect(rows(page)).toHaveCount(0);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.seriesRestored === '1');
  await page.locator('#Button11').click();
  await expect(rows(page)).toHaveCount(0);
});

test('the plot choices, the CSV file, the copied table and the PNG', async ({ page, context }) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // A spread, so that the five paths hit the screen at five momenta.
  await openKept(page, '#field=2013&spread=300&divergence=100');
  await page.locator('#Button11').click();
  await page.locator('#series-start').fill('100');
  await page.locator('#series-end').fill('600');
  await page.locator('#series-rows').fill('6');
  await page.locator('#series-take button[type=submit]').click();
  await expect(rows(page)).toHaveCount(6);

  const cases = [
    { choice: '0', x: '1/B in 1/T', y: 'r in cm', line: /^p = e · Steigung = .*MeV\/c \(p₀ = 6,491\u202fMeV\/c\)$/ },
    { choice: '1', x: 'B in mT' },
    { choice: '2', x: 'p/p₀ in %', y: 'x in mm', line: /^R² = / },
  ];
  for (const c of cases) {
    await page.locator('#series-choice').selectOption(c.choice);
    await expect(page.locator('#series-x option:checked')).toHaveText(c.x);
    if (c.y) await expect(page.locator('#series-y option:checked')).toHaveText(c.y);
    if (c.line) await expect(page.locator('#series-fit li').filter({ hasText: c.line })).toHaveCount(1);
    await expect(page.locator('#series-plot .u-axis')).toHaveCount(2);
  }
  // "r über 1/B" shows the origin, so that the line through it can be seen.
  await page.locator('#series-choice').selectOption('0');
  const [xMin, xMax, yMin, yMax] = (await page.locator('#series-plot').getAttribute('data-frame')).split(',').map(Number);
  expect(xMin).toBe(0);
  expect(yMin <= 0 && yMax > 0 && xMax > 0).toBe(true);
  // Axes of one's own leave the ready choices.
  await page.locator('#series-x').selectOption({ label: 'B in mT' });
  await expect(page.locator('#series-choice option:checked')).toHaveText(await page.locator('#series-choice option').last().textContent());

  const csv = await downloaded(page, '#series-csv');
  expect(csv.suggestedFilename()).toBe('Messreihe.csv');
  const bytes = readFileSync(await csv.path());
  expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
  const lines = bytes.subarray(3).toString('utf8').split('\r\n');
  expect(lines.length).toBe(8);
  expect(lines[0]).toContain(';B in mT;');

  await page.locator('#series-copy').click();
  await expect(page.locator('#series-message')).toHaveText(/Zwischenablage/);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  expect(copied.split('\n').filter(Boolean).map((line) => line.split('\t').length))
    .toEqual(Array(7).fill(lines[0].split(';').length));

  const png = await downloaded(page, '#series-png');
  expect(png.suggestedFilename()).toBe('Messreihe-Diagramm.png');
  expect([...readFileSync(await png.path()).subarray(1, 4)]).toEqual([0x50, 0x4e, 0x47]);
});

const refusals = [
  { name: 'full', error: 'QuotaExceededError', reason: 'Der Speicher ist voll.' },
  { name: 'refused', error: 'SecurityError', reason: 'Der Browser erlaubt dieser Seite keinen Speicher.' },
];
for (const r of refusals) {
  test(`a ${r.name} storage says so and the series stays on the page`, async ({ page }) => {
    await page.addInitScript((name) => {
      Storage.prototype.setItem = () => {
        throw new DOMException('no room', name);
      };
    }, r.error);
    await openKept(page);
    await page.locator('#Button10').click();
    await page.locator('#Button10').click();
    await expect(page.locator('#series-message')).toContainText(r.reason);
    await expect(rows(page)).toHaveCount(2);
  });
}

const screens = [
  { name: 'laptop 1366 × 768', viewport: { width: 1366, height: 768 } },
  { name: 'iPad upright 768 × 1024', viewport: { width: 768, height: 1024 }, touch: true },
  { name: 'iPad across 1024 × 768', viewport: { width: 1024, height: 768 }, touch: true },
];
for (const s of screens) {
  test.describe(s.name, () => {
    test.use({ viewport: s.viewport, hasTouch: !!s.touch, isMobile: !!s.touch });
    test('the open series lies beside or below the picture, never over it', async ({ page }) => {
      await openKept(page);
      await page.locator('#Button10').click();
      const area = await page.locator('#area').boundingBox();
      const region = await page.locator('#series').boundingBox();
      const apart = region.x >= area.x + area.width - 0.5 || region.y >= area.y + area.height - 0.5;
      expect(apart, JSON.stringify({ area, region })).toBe(true);
      expect(region.x + region.width).toBeLessThanOrEqual(s.viewport.width + 0.5);
      expect(region.y + region.height).toBeLessThanOrEqual(s.viewport.height + 0.5);
      await expect(rows(page).last()).toBeInViewport();
    });
  });
}
