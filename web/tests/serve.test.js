// The page from a plain static server on 127.0.0.1: it loads, installs its service worker and
// then opens with the network switched off; copied alone onto a server it still works. And a
// browser without WebAssembly gets a German message instead of a blank page.
import { test as base, expect } from '@playwright/test';
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { PAGE_PATH, openPage, tracedPositions, expectCanvasLikeTracer } from './fixtures.js';

/** Serves a folder with python3 -m http.server on a free port of 127.0.0.1. */
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    server.once('error', reject);
    server.stdout.on('data', (chunk) => {
      const port = /port (\d+)/.exec(String(chunk));
      if (port) resolve({ origin: `http://127.0.0.1:${port[1]}`, stop: () => server.kill() });
    });
  });
}

const test = base.extend({
  served: async ({}, use) => {
    const server = await serve(path.dirname(PAGE_PATH));
    await use(server);
    server.stop();
  },
});

test('served over HTTP it works, installs its worker, and opens again offline', async ({ page, context, served }) => {
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await openPage(page, '', `${served.origin}/bahnwender.html#field=2013&spread=300`);
  expect(await page.evaluate(() => document.querySelector('link[rel=manifest]')?.getAttribute('href'))).toBe('manifest.webmanifest');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  served.stop();
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  expect(await tracedPositions(page)).toEqual([2013, 300, 0]);
  await expectCanvasLikeTracer(page, [2013, 300, 0]);
  expect(requests.filter((url) => !url.startsWith(served.origin) && !url.startsWith('data:'))).toEqual([]);
});

test('copied alone onto a server, the page works without its neighbours', async ({ page }) => {
  const folder = mkdtempSync(path.join(tmpdir(), 'bahnwender-alone-'));
  copyFileSync(PAGE_PATH, path.join(folder, 'bahnwender.html'));
  const server = await serve(folder);
  try {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await openPage(page, '', `${server.origin}/bahnwender.html#divergence=40`);
    expect(await tracedPositions(page)).toEqual([0, 0, 40]);
    await expect(page.locator('#message')).toBeHidden();
    expect(errors).toEqual([]);
  } finally {
    server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('without WebAssembly the page says so in German', async ({ page }) => {
  await page.addInitScript(() => { delete globalThis.WebAssembly; });
  await page.goto(`file://${PAGE_PATH}`);
  const message = page.locator('#message');
  await expect(message).toBeVisible();
  await expect(message).toContainText('WebAssembly');
  await expect(message).toContainText('Dieser Browser kann dieses Programm nicht ausführen');
});
