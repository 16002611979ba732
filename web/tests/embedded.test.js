// The page inside a learning platform's page, from another address, with the embed code of the user
// guide: it opens traced, projector mode takes the full screen, "Bild speichern" downloads, and
// "Link teilen" copies the link of the page itself. In a sandboxed frame without same-origin rights
// (so without storage and without offline use) it starts all the same, and says at once that the
// series is not kept.
import { test, expect } from '@playwright/test';
import { copyFileSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { PAGE_PATH } from './fixtures.js';
import { serveFolder } from './server.js';

const PAGE = path.basename(PAGE_PATH);

test('embedded in a platform\'s page, the page works as on its own', async ({ page, context }) => {
  const pageFolder = mkdtempSync(path.join(tmpdir(), 'bahnwender-embedded-'));
  const platformFolder = mkdtempSync(path.join(tmpdir(), 'bahnwender-platform-'));
  for (const name of readdirSync(path.dirname(PAGE_PATH), { withFileTypes: true })) {
    if (name.isFile()) copyFileSync(path.join(path.dirname(PAGE_PATH), name.name), path.join(pageFolder, name.name));
  }
  const server = await serveFolder(pageFolder);
  const platform = await serveFolder(platformFolder, { index: 'course.html' });
  try {
    const address = `${server.origin}/${PAGE}#field=2013&spread=300&divergence=100`;
    // The embed code of the user guide, with the page's address.
    writeFileSync(path.join(platformFolder, 'course.html'), `<!doctype html><title>Kurs</title>
      <iframe src="${address}" width="1024" height="700" style="border:0"
              allow="fullscreen; clipboard-write" title="90°- Bahnwender"></iframe>`);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
    await page.setViewportSize({ width: 1100, height: 760 });
    await page.goto(`${platform.origin}/`);
    const frame = page.frameLocator('iframe');
    await expect(frame.locator('html[data-traced]')).toHaveCount(1);

    await frame.locator('#Button8').click();
    await expect(frame.locator('#Button8')).toHaveAttribute('aria-pressed', 'true');
    const inFrame = page.frames().find((f) => f.url().startsWith(server.origin));
    await inFrame.waitForFunction(() => document.fullscreenElement !== null);
    await frame.locator('#Button8').click();
    await inFrame.waitForFunction(() => document.fullscreenElement === null);

    const [file] = await Promise.all([page.waitForEvent('download'), frame.locator('#Button9').click()]);
    expect(file.suggestedFilename()).toBe('bahnwender-2013-300-100.png');

    await frame.locator('#LinkButton').click();
    await expect(frame.locator('#link-dialog .link-status')).toHaveText(/kopiert/);
    expect(await frame.locator('#link-dialog .link-text').inputValue()).toMatch(new RegExp(`^${server.origin}/${PAGE}#field=2013&`));
  } finally {
    await Promise.all([server.stop(), platform.stop()]);
    rmSync(pageFolder, { recursive: true, force: true });
    rmSync(platformFolder, { recursive: true, force: true });
  }
});

test('in a sandboxed frame without same-origin rights the page starts and says the series is not kept', async ({ page }) => {
  const pageFolder = mkdtempSync(path.join(tmpdir(), 'bahnwender-sandboxed-'));
  const platformFolder = mkdtempSync(path.join(tmpdir(), 'bahnwender-platform-'));
  for (const name of readdirSync(path.dirname(PAGE_PATH), { withFileTypes: true })) {
    if (name.isFile()) copyFileSync(path.join(path.dirname(PAGE_PATH), name.name), path.join(pageFolder, name.name));
  }
  const server = await serveFolder(pageFolder);
  const platform = await serveFolder(platformFolder, { index: 'course.html' });
  try {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    writeFileSync(path.join(platformFolder, 'course.html'), `<!doctype html><title>Kurs</title>
      <iframe src="${server.origin}/${PAGE}#field=2013&divergence=100" width="1024" height="700" style="border:0"
              sandbox="allow-scripts" title="90°- Bahnwender"></iframe>`);
    await page.setViewportSize({ width: 1100, height: 760 });
    await page.goto(`${platform.origin}/`);
    const frame = page.frameLocator('iframe');
    await expect(frame.locator('html[data-traced="2013,0,100"]')).toHaveCount(1);
    await expect(frame.locator('#message')).toBeHidden();
    await expect(frame.locator('html[data-series-restored]')).toHaveCount(1);
    // Said at once, before the first row.
    await expect(frame.locator('#series-message')).toHaveText(/^Der Browser erlaubt dieser Seite keinen Speicher: /);
    await expect(frame.locator('#series')).toBeVisible();
    // What needs neither storage nor same-origin rights works: the presets, the series, also
    // "Reihe aufnehmen" by Enter, where the frame may send no form.
    await frame.locator('#Button5').click();
    await frame.locator('#Button10').click();
    await frame.locator('#series-start').fill('100');
    await frame.locator('#series-end').fill('600');
    await frame.locator('#series-rows').fill('3');
    await frame.locator('#series-rows').press('Enter');
    await expect(frame.locator('#series-table tbody tr')).toHaveCount(4);
    expect(errors).toEqual([]);
  } finally {
    await Promise.all([server.stop(), platform.stop()]);
    rmSync(pageFolder, { recursive: true, force: true });
    rmSync(platformFolder, { recursive: true, force: true });
  }
});
