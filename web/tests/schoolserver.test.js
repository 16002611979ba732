// The page on a school's server, kept by its service worker: the folder's address opens offline as
// the page's own does, and a new version put on the server reaches a returning visitor by the second
// visit after it, also where the server sends no cache headers and the new files carry old times;
// offline the kept page still opens. What is not the page, whole (a captive portal's login page, a
// page cut short in the upload), never replaces the kept one. No request routing here: the browser's
// own HTTP cache must work as it does for a visitor (Playwright's routing switches it off).
import { test, expect } from '@playwright/test';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { PAGE_PATH, tracedPositions } from './fixtures.js';
import { serveFolder } from './server.js';

const PAGE = path.basename(PAGE_PATH);
// Files as a school copies them: long ago, by the times they carry.
const LONG_AGO = new Date('2020-01-06T08:00:00Z');

/** A folder with the page and the neighbours a server hands out with it, all with old times. */
function serverFolder() {
  const folder = mkdtempSync(path.join(tmpdir(), 'bahnwender-school-'));
  for (const name of readdirSync(path.dirname(PAGE_PATH), { withFileTypes: true })) {
    if (name.isFile()) copyFileSync(path.join(path.dirname(PAGE_PATH), name.name), path.join(folder, name.name));
  }
  touchLongAgo(folder);
  return folder;
}

function touchLongAgo(folder) {
  for (const name of readdirSync(folder)) utimesSync(path.join(folder, name), LONG_AGO, LONG_AGO);
}

/** A page changed as a new build changes it, sealed anew as the build seals it (build_page.py). */
function sealed(html) {
  const body = html.replace(/<!-- bahnwender-page sha256=[0-9a-f]{64} -->\n$/, '');
  return `${body}<!-- bahnwender-page sha256=${createHash('sha256').update(body).digest('hex')} -->\n`;
}

/** The version named by the info page's version line. */
const versionLine = (page) => page.locator('#Label5').textContent();

/** Opens the address anew, as a visitor who comes back does (not as a change of the fragment). */
async function visit(page, url) {
  await page.goto('about:blank');
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
}

/** Waits until the service worker controls the page and keeps the page. */
async function kept(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

test('the folder address opens offline as the page address does', async ({ page, context }) => {
  const folder = serverFolder();
  // Nothing kept by the browser's HTTP cache, which could stand in for the worker.
  const server = await serveFolder(folder, { index: PAGE, headers: { 'Cache-Control': 'no-store' } });
  try {
    await visit(page, `${server.origin}/#field=2013&spread=300`);
    await kept(page);
    await server.stop();
    await context.setOffline(true);
    for (const address of [`${server.origin}/#divergence=40`, `${server.origin}/${PAGE}#field=100`]) {
      await visit(page, address);
      expect(await tracedPositions(page), address).toEqual(address.endsWith('40') ? [0, 0, 40] : [100, 0, 0]);
    }
  } finally {
    await server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a new version on the server arrives by the second visit, and opens offline after', async ({ page, context }) => {
  const folder = serverFolder();
  const server = await serveFolder(folder, { index: PAGE });
  const url = `${server.origin}/${PAGE}`;
  try {
    await visit(page, url);
    await kept(page);
    const first = await versionLine(page);
    expect(first).toMatch(/^Version \S+$/);

    // Version 2: another version line, and so another page and another worker, as a new build
    // gives; copied onto the server with the same old times.
    const second = `${first}.1`;
    const pageFile = path.join(folder, PAGE);
    const html = readFileSync(pageFile, 'utf8');
    expect(html.split(`>${first}<`).length).toBe(2);
    writeFileSync(pageFile, sealed(html.replace(`>${first}<`, `>${second}<`)));
    const workerFile = path.join(folder, 'sw.js');
    writeFileSync(workerFile, readFileSync(workerFile, 'utf8').replace(/(const CACHE = ")([^"]+)"/, '$1$2-1"'));
    touchLongAgo(folder);

    await visit(page, url);
    // A visitor comes back later: by then what the visit started in the background is done.
    await expect.poll(async () => {
      const keptPage = await page.evaluate(async (name) => (await caches.match(name)).text(), PAGE);
      return keptPage.includes(`>${second}<`);
    }, { timeout: 15_000 }).toBe(true);
    await visit(page, url);
    expect(await versionLine(page)).toBe(second);

    await server.stop();
    await context.setOffline(true);
    await visit(page, `${url}#field=2013&divergence=100`);
    expect(await versionLine(page)).toBe(second);
    expect(await tracedPositions(page)).toEqual([2013, 0, 100]);
  } finally {
    await server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

// A captive portal answers every address with its login page; an upload not yet finished leaves the
// new page cut short on the server. Neither replaces the kept page, online or offline: the page the
// visitor had opens, runs, and blames no server policy.
const impostors = [
  { name: 'a captive portal\'s login page', files: (html) => ({
    'bahnwender.html': '<!doctype html><title>WLAN-Anmeldung</title><form><input name=code><button>Anmelden</button></form>',
    'manifest.webmanifest': '<!doctype html><title>WLAN-Anmeldung</title>',
  }) },
  { name: 'a new page cut short in the upload', files: (html) => ({
    'bahnwender.html': (({ body }) => body.slice(0, body.length / 2))({ body: sealed(html.replace('<title>', '<title>Neu ')) }),
  }) },
];
for (const impostor of impostors) {
  test(`${impostor.name} never replaces the kept page`, async ({ page, context }) => {
    const folder = serverFolder();
    const server = await serveFolder(folder, { index: PAGE });
    const url = `${server.origin}/${PAGE}`;
    try {
      await visit(page, url);
      await kept(page);
      const version = await versionLine(page);
      const html = readFileSync(path.join(folder, PAGE), 'utf8');
      for (const [name, text] of Object.entries(impostor.files(html))) writeFileSync(path.join(folder, name), text);
      touchLongAgo(folder);

      // The visit opens the kept page, and the worker asks the server for a new one in the background.
      const asked = server.requests.filter((r) => r === `/${PAGE}`).length;
      await visit(page, url);
      await expect.poll(() => server.requests.filter((r) => r === `/${PAGE}`).length).toBeGreaterThan(asked);
      await page.waitForTimeout(2000);
      const keptPage = await page.evaluate(async (name) => (await caches.match(name)).text(), PAGE);
      expect(keptPage === html, 'the page kept is the one of before').toBe(true);
      await visit(page, url);
      expect(await versionLine(page)).toBe(version);

      await server.stop();
      await context.setOffline(true);
      await visit(page, `${url}#field=2013&divergence=100`);
      expect(await tracedPositions(page)).toEqual([2013, 0, 100]);
      await expect(page.locator('#blocked')).toHaveCount(0);
      await expect(page.locator('#message')).toBeHidden();
    } finally {
      await server.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  });
}
