// The measurement series in the page: rows taken by the button, its key and "Reihe aufnehmen",
// deleted and cleared (after the question), found again after a reload; two tabs that lose no row;
// a kept text that cannot be read kept aside, not written over; the plot's ready choices; the CSV
// file, the copied table and the PNG; a storage that refuses keeps the series on the page and says
// so; and the region never lies over the picture. The series' logic is tested under node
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
    { choice: '0', x: '1/B in 1/T', y: 'r gemessen in cm', line: /^p = e · Steigung = .*MeV\/c \(p₀ = 6,491\u202fMeV\/c\)$/ },
    { choice: '1', x: 'B in mT' },
    { choice: '2', x: 'p/p₀ in %', y: 'x in mm', line: /^R² = / },
  ];
  for (const c of cases) {
    await page.locator('#series-choice').selectOption(c.choice);
    await expect(page.locator('#series-x option:checked')).toHaveText(c.x);
    if (c.y) await expect(page.locator('#series-y option:checked')).toHaveText(c.y);
    if (c.line) await expect(page.locator('#series-fit li').filter({ hasText: c.line })).toHaveCount(1);
    await expect(page.locator('#series-plot canvas')).toHaveCount(1);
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

// A row left out stays in the table, marked, and in the plot hollow; its flag is kept over a reload.
// "Gerade durch den Ursprung" fits the core's line through the origin with its uncertainties.
test('rows left out of the fit and the line through the origin', async ({ page }) => {
  await openKept(page, '#field=2013&spread=0&divergence=100');
  await page.locator('#Button11').click();
  await page.locator('#series-start').fill('100');
  await page.locator('#series-end').fill('600');
  await page.locator('#series-rows').fill('5');
  await page.locator('#series-take button[type=submit]').click();
  await expect(rows(page)).toHaveCount(5);
  await page.locator('#series-choice').selectOption('0');
  const leaveOut = page.locator('#series-leave-out');
  await rows(page).nth(1).click();
  await expect(leaveOut).toHaveText('Nicht anpassen');
  await leaveOut.click();
  await expect(rows(page).nth(1)).toHaveClass(/left-out/);
  await expect(leaveOut).toHaveText('Wieder anpassen');
  await expect(leaveOut).toHaveAttribute('aria-pressed', 'true');
  await expect(page.locator('#series-fit li').filter({ hasText: /^1 Messpunkt ausgelassen$/ })).toHaveCount(1);

  const origin = page.getByRole('checkbox', { name: 'Gerade durch den Ursprung', exact: true });
  await origin.check();
  for (const line of [/^Gerade durch den Ursprung$/, /^Standardunsicherheit der Steigung: /, /^Standardunsicherheit von p: /]) {
    await expect(page.locator('#series-fit li').filter({ hasText: line })).toHaveCount(1);
  }
  await expect(page.locator('#series-fit li').filter({ hasText: /^Achsenabschnitt/ })).toHaveCount(0);
  await origin.uncheck();
  await expect(page.locator('#series-fit li').filter({ hasText: /^Achsenabschnitt/ })).toHaveCount(1);

  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.seriesRestored === '1');
  await page.locator('#Button11').click();
  await expect(page.locator('#series-table tbody tr.left-out')).toHaveCount(1);
  await expect(rows(page).nth(1)).toHaveClass(/left-out/);
  await rows(page).nth(1).click();
  await leaveOut.click();
  await expect(page.locator('#series-table tbody tr.left-out')).toHaveCount(0);
});

// Refused storage is said at once; a full one at the first row, and no more once it takes rows again.
test('a storage that refuses says so at once, and the series stays on the page', async ({ page }) => {
  await page.addInitScript(() => {
    Storage.prototype.setItem = () => {
      throw new DOMException('not here', 'SecurityError');
    };
  });
  await openKept(page);
  await expect(page.locator('#series-message')).toHaveText(
    'Der Browser erlaubt dieser Seite keinen Speicher: Die Messreihe bleibt nur erhalten, solange die Seite offen ist; '
    + '„Als CSV speichern“ sichert sie als Datei.');
  await page.locator('#Button10').click();
  await page.locator('#Button10').click();
  await expect(rows(page)).toHaveCount(2);
});

test('a full storage says so, and no more once it keeps the series again', async ({ page }) => {
  await page.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function full(key, value) {
      if (globalThis.storageFull && !key.endsWith('probe')) throw new DOMException('no room', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  await openKept(page);
  await page.evaluate(() => { globalThis.storageFull = true; });
  await page.locator('#Button10').click();
  await expect(page.locator('#series-message')).toContainText('Der Speicher ist voll.');
  await page.evaluate(() => { globalThis.storageFull = false; });
  await page.locator('#Button10').click();
  await expect(page.locator('#series-message')).toBeHidden();
  await expect(rows(page)).toHaveCount(2);
});

const storedHead = 'Bahnwender-Messreihe;1\nFeldposition;Dispersionsposition;Divergenzposition;Schirmzeile\n';
const storedRows = (count, version = 1) => `${storedHead.replace(';1\n', `;${version}\n`)}${
  Array.from({ length: count }, (_, n) => `${n};0;0;540\n`).join('')}Ende;${count}\n`;
const unreadable = [
  { name: 'cut short', text: storedRows(3).slice(0, 80), reason: 'Die gespeicherte Messreihe ist in Zeile', loaded: 0 },
  { name: 'of a newer version', text: storedRows(2, 3), reason: 'Die gespeicherte Messreihe stammt aus einer neueren Version', loaded: 0 },
  { name: 'over the row cap', text: storedRows(1001), reason: 'Die gespeicherte Messreihe hat mehr als 1000 Zeilen; die ersten 1000 sind geladen.', loaded: 1000 },
  { name: 'over the reader\'s bytes', text: storedRows(5000), reason: 'Die gespeicherte Messreihe hat mehr als 1000 Zeilen', loaded: 1000 },
  { name: 'garbage', text: '{"rows":[[2013,0,100,540]]}', reason: 'Die gespeicherten Daten sind keine Messreihe dieses Programms', loaded: 0 },
  { name: 'empty', text: '', reason: 'Die gespeicherten Daten sind keine Messreihe dieses Programms', loaded: 0 },
];
for (const u of unreadable) {
  test(`a kept text ${u.name} is kept aside under a second name before anything is written`, async ({ page }) => {
    await openKept(page);
    const key = await page.evaluate(() => `bahnwender-messreihe:file://${location.pathname}`);
    await page.evaluate(([k, text]) => { localStorage.clear(); localStorage.setItem(k, text); }, [key, u.text]);
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.seriesRestored === '1');
    const message = await page.locator('#series-message').textContent();
    expect(message.startsWith(u.reason), message).toBe(true);
    const aside = await page.evaluate((k) => Object.keys(localStorage).filter((n) => n.startsWith(`${k}:`)), key);
    expect(aside).toHaveLength(1);
    expect(aside[0]).toMatch(/:\d{4}-\d\d-\d\d$/);
    expect(message).toContain(`„${aside[0]}“`);
    await expect(rows(page)).toHaveCount(u.loaded);
    if (u.loaded === 0) await page.locator('#Button10').click();
    const stored = await page.evaluate(([k, a]) => [localStorage.getItem(k), localStorage.getItem(a)], [key, aside[0]]);
    expect(stored[1]).toBe(u.text);
    expect(stored[0].split('\n').at(-2)).toBe(`Ende;${u.loaded || 1}`);
  });
}

// Two tabs of the same file: A takes two rows, B, opened before, one; the storage and both tabs
// hold all three, and A's next row comes after them. A row deleted in one goes in the other.
test('two tabs share one series and lose no row', async ({ page, context }) => {
  const other = await context.newPage();
  await openKept(page);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.seriesRestored === '1');
  await openKept(other);
  const fieldsKept = () => page.evaluate(() => {
    const text = Object.entries(localStorage).find(([k]) => k.startsWith('bahnwender-messreihe:'))?.[1] ?? '';
    return text.split('\n').slice(2, -2).map((line) => Number(line.split(';')[0]));
  });
  const fieldsShown = async (tab) => (await tab.locator('#series-table tbody tr th + td').allTextContents()).map(Number);
  const take = async (tab, field) => {
    await tab.evaluate((f) => { location.hash = `#field=${f}`; }, field);
    await expect.poll(() => tab.evaluate(() => document.documentElement.dataset.traced)).toBe(`${field},0,0`);
    await tab.locator('#Button10').click();
  };

  await take(page, 1000);
  await take(page, 2000);
  await take(other, 5000);
  await expect.poll(fieldsKept).toEqual([1000, 2000, 5000]);
  await expect.poll(() => fieldsShown(other)).toEqual([1000, 2000, 5000]);
  await expect.poll(() => fieldsShown(page)).toEqual([1000, 2000, 5000]);
  await take(page, 3000);
  await expect.poll(fieldsKept).toEqual([1000, 2000, 5000, 3000]);
  await expect.poll(() => fieldsShown(other)).toEqual([1000, 2000, 5000, 3000]);

  await other.locator('#series-table tbody tr').first().click();
  await other.locator('#series-delete').click();
  await expect.poll(fieldsKept).toEqual([2000, 5000, 3000]);
  await expect.poll(() => fieldsShown(page)).toEqual([2000, 5000, 3000]);
});

// Written by the other tab while this one had not yet heard of it: both tabs' rows are merged.
test('a row taken before the other tab\'s is heard of is merged, not written over', async ({ page, context }) => {
  await openKept(page);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.seriesRestored === '1');
  // The storage changes under the page without its event, as from a tab not heard of yet.
  const key = await page.evaluate(() => {
    globalThis.addEventListener('storage', (event) => event.stopImmediatePropagation(), true);
    return `bahnwender-messreihe:file://${location.pathname}`;
  });
  await page.evaluate(([k, text]) => localStorage.setItem(k, text), [key, storedRows(2)]);
  await page.locator('#Button10').click();
  const kept = await page.evaluate((k) => localStorage.getItem(k), key);
  // Each row ends with its flag "left out of the fit" (0: in the fit).
  expect(kept.split('\n').slice(2, -2)).toEqual(['0;0;0;540;0', '1;0;0;540;0', '0;0;0;540;0']);
  await expect(rows(page)).toHaveCount(3);
  await expect(page.locator('#series-message')).toHaveText(
    'Die Messreihe wurde zugleich in einem anderen Tab geändert; die Änderungen von dort sind übernommen.');
});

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

test.describe('a phone across, 320 × 240', () => {
  test.use({ viewport: { width: 320, height: 240 }, hasTouch: true, isMobile: true });
  test('with the series open the form keeps a scale and the series the rest', async ({ page }) => {
    await openKept(page, '#field=2013&divergence=100');
    const alone = await page.locator('#area').boundingBox();
    await page.locator('#Button11').click();
    await expect(page.locator('#series')).toBeVisible();
    const area = await page.locator('#area').boundingBox();
    const region = await page.locator('#series').boundingBox();
    expect(area.width, JSON.stringify({ alone, area })).toBeGreaterThanOrEqual(alone.width / 2 - 1);
    expect(region.width * region.height).toBeGreaterThan(0);
    const apart = region.x >= area.x + area.width - 0.5 || region.y >= area.y + area.height - 0.5;
    expect(apart, JSON.stringify({ area, region })).toBe(true);
  });
});
