// Locked-down browsers: a school server that sends a Content-Security-Policy, a browser with
// JavaScript switched off. The page either works or says in German why not, above everything and
// never behind a dead form; under the policies the README names it works without a violation.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test, expect, PAGE_PATH, openPage, tracedPositions, expectCanvasLikeTracer } from './fixtures.js';
import { serveFolder } from './server.js';

const BLOCKED = 'weil der Browser die Skripte dieser Seite nicht ausführt';
const WASM_BLOCKED = "verbietet, WebAssembly auszuführen (Content-Security-Policy ohne 'wasm-unsafe-eval')";
// The policy of keywords that the README gives for a school server.
const KEYWORDS = "default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; " +
  "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; connect-src 'self' data:";
// The one the build writes beside the page, with the hashes of this page's scripts.
const HASHES = readFileSync(path.join(path.dirname(PAGE_PATH), 'content-security-policy.txt'), 'utf8').trim();

/** Opens the page from a server that sends the policy; collects what the browser refused. */
async function openUnder(page, policy, fragment = '') {
  const server = await serveFolder(path.dirname(PAGE_PATH), { headers: { 'Content-Security-Policy': policy } });
  const refusals = [];
  page.on('console', (message) => {
    if (/Content.Security.Policy/i.test(message.text())) refusals.push(message.text().slice(0, 200));
  });
  await page.goto(`${server.origin}/bahnwender.html${fragment}`);
  return { server, refusals };
}

/** The message is shown, lies above everything (a click on it reaches it), and the form is not shown. */
async function expectMessageInsteadOfForm(page, message, text) {
  await expect(message).toBeVisible({ timeout: 10_000 });
  await expect(message).toContainText(text);
  await message.click({ trial: true, timeout: 2_000 });
  await expect(page.locator('#form')).toBeHidden();
}

const refusing = [
  { name: 'scripts and styles refused', policy: "default-src 'self'", text: BLOCKED },
  { name: 'only scripts refused', policy: "default-src 'self'; style-src 'self' 'unsafe-inline'", text: BLOCKED },
  {
    name: 'WebAssembly refused',
    policy: "default-src 'self'; script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'; img-src 'self' data:",
    text: WASM_BLOCKED,
  },
];

for (const { name, policy, text } of refusing) {
  test(`${name}: a German message says why, instead of a dead form`, async ({ page }) => {
    const { server } = await openUnder(page, policy);
    try {
      const message = page.locator('.message:visible').first();
      await expectMessageInsteadOfForm(page, message, text);
      expect(await page.locator('.message:visible').count()).toBe(1);
    } finally {
      await server.stop();
    }
  });
}

for (const { name, policy } of [{ name: 'keywords of the README', policy: KEYWORDS }, { name: "the build's hashes", policy: HASHES }]) {
  test(`under the policy of ${name} the page works, with nothing refused`, async ({ page }) => {
    const { server, refusals } = await openUnder(page, policy, '#field=2013&spread=300&divergence=100');
    try {
      await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
      expect(await tracedPositions(page)).toEqual([2013, 300, 100]);
      await expectCanvasLikeTracer(page, [2013, 300, 100]);
      // Long past the moment the message for a blocked script would show.
      await page.waitForTimeout(2500);
      await expect(page.locator('.message:visible')).toHaveCount(0);
      expect(refusals).toEqual([]);
    } finally {
      await server.stop();
    }
  });
}

test.describe('JavaScript switched off', () => {
  test.use({ javaScriptEnabled: false });

  test('the message that it needs JavaScript is the only one, above everything', async ({ page }) => {
    await page.goto(`file://${PAGE_PATH}`);
    const message = page.locator('.message:visible').first();
    await expectMessageInsteadOfForm(page, message, 'Dieses Programm braucht JavaScript');
    await page.waitForTimeout(2500);
    expect(await page.locator('.message:visible').count()).toBe(1);
  });
});

test('a normal start never shows a message', async ({ page }) => {
  await openPage(page);
  await page.waitForTimeout(2500);
  await expect(page.locator('.message:visible')).toHaveCount(0);
  await expect(page.locator('#form')).toBeVisible();
});
