// Memory of the browser edition under long use, in headless Chromium (Debian's), from file://. Not a
// test: it prints figures for docs/performance.md.
//
//   node web/bench/soak.mjs [build-web/bahnwender.html] [--steps 20000] [--per-frame 4]
//                           [--every 5000] [--options colours,marks,values,screen,grid | none]
//                           [--rounds normal,projector,motion]
//
// Each round opens the page at (2013, 300, 100), switches the options on ("Farben nach Impuls",
// "Zeitmarken", "Messwerte", "Schirm", "Raster" by default) and sweeps the field slider back and
// forth over its whole range by arrow-key steps, a few in each animation frame, so that the page
// paints as it does under a held key. The "normal" round runs at 1366 × 768, the "projector" round
// at 1920 × 1080 in projector mode. After a warm-up of a thousand steps and then after every
// `--every` steps it prints the memory of the renderer processes (private and resident, read from
// /proc), the GPU process's private memory and the JavaScript heap after a full collection; the
// growth is counted from the end of the warm-up. `--per-frame 100000` makes every measured stretch
// one long task, without a frame between the steps. The "motion" round plays "Bewegung" with the
// arrows in projector mode instead, at 1 s per ns and again from the start at its end; a step is one
// animation frame, so at 60 Hz 36 000 steps are ten minutes of playing.
import { chromium } from 'playwright-core';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

const { values: flags, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    steps: { type: 'string', default: '20000' },
    'warm-up': { type: 'string', default: '1000' },
    'per-frame': { type: 'string', default: '4' },
    every: { type: 'string', default: '5000' },
    options: { type: 'string', default: 'colours,marks,values,screen,grid' },
    rounds: { type: 'string', default: 'normal,projector' },
  },
});

const OPTIONS = {
  colours: 'CheckBox4', // Farben nach Impuls
  marks: 'CheckBox5', // Zeitmarken
  values: 'CheckBox1', // Messwerte
  screen: 'CheckBox2', // Schirm
  grid: 'CheckBox3', // Raster
};
const ROUNDS = {
  normal: { title: 'at 1366 × 768', viewport: { width: 1366, height: 768 }, projector: false },
  projector: { title: 'in projector mode at 1920 × 1080', viewport: { width: 1920, height: 1080 }, projector: true },
  motion: { title: 'in projector mode at 1920 × 1080', viewport: { width: 1920, height: 1080 }, projector: true, motion: true },
};

function listOf(text, known, what) {
  const names = text === 'none' ? [] : text.split(',');
  for (const name of names) {
    if (!(name in known)) throw new Error(`unknown ${what} "${name}" (known: ${Object.keys(known).join(', ')})`);
  }
  return names;
}

function count(text, what) {
  const n = Number(text);
  if (!Number.isInteger(n) || n < 0) throw new Error(`--${what} wants a whole number, not "${text}"`);
  return n;
}

const chosen = listOf(flags.options, OPTIONS, 'option');
const rounds = listOf(flags.rounds, ROUNDS, 'round');
const STEPS = count(flags.steps, 'steps');
const WARM_UP = count(flags['warm-up'], 'warm-up');
const PER_FRAME = Math.max(1, count(flags['per-frame'], 'per-frame'));
const EVERY = Math.max(1, count(flags.every, 'every'));
const pagePath = path.resolve(positionals[0] || 'build-web/bahnwender.html');

const MiB = 1024 * 1024;
const mib = (bytes) => `${(bytes / MiB).toFixed(1)} MiB`;
const signedMib = (bytes) => `${bytes >= 0 ? '+' : '−'}${mib(Math.abs(bytes))}`;

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
// The browser names its processes and their kinds itself.
const browserSession = await browser.newBrowserCDPSession();

/** A process's private memory (what it alone holds) and its resident memory, from /proc. */
function memoryOf(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const bytes = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(rollup)[1]) * 1024;
  return { private: bytes('Private_Clean') + bytes('Private_Dirty'), resident: bytes('Rss') };
}

/** The memory of the renderer processes (the page's and the browser's idle ones) and of the GPU process. */
async function processMemory() {
  const sums = { renderer: { private: 0, resident: 0 }, GPU: { private: 0, resident: 0 } };
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  for (const { type, id } of processInfo) {
    if (!(type in sums)) continue;
    const m = memoryOf(id);
    sums[type].private += m.private;
    sums[type].resident += m.resident;
  }
  return sums;
}

async function measure(page, cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  // A frame and a moment after the collection, so that what it freed is given back.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 50))));
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  const dom = await cdp.send('Memory.getDOMCounters');
  return { ...(await processMemory()), jsHeap: usedSize, nodes: dom.nodes };
}

function describe(m) {
  return `renderer ${mib(m.renderer.private)} private, ${mib(m.renderer.resident)} resident; ` +
    `GPU process ${mib(m.GPU.private)} private; JS heap ${mib(m.jsHeap)}; ${m.nodes} DOM nodes`;
}

/** n arrow-key steps on the field slider, PER_FRAME in each animation frame, turning at its ends. */
async function sweep(page, n) {
  await page.evaluate(({ n, perFrame }) => new Promise((resolve) => {
    const slider = document.getElementById('ScrollBar1');
    window.soakDirection ??= 1;
    let done = 0;
    const frame = () => {
      for (let k = 0; k < perFrame && done < n; ++k, ++done) {
        const value = Number(slider.value);
        if (value >= Number(slider.max)) window.soakDirection = -1;
        if (value <= Number(slider.min)) window.soakDirection = 1;
        const key = window.soakDirection > 0 ? 'ArrowRight' : 'ArrowLeft';
        slider.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
      }
      if (done < n) requestAnimationFrame(frame);
      else resolve();
    };
    requestAnimationFrame(frame);
  }), { n, perFrame: PER_FRAME });
}

/** n animation frames of the playing motion, played again from the start whenever it ends. */
async function play(page, n) {
  await page.evaluate((n) => new Promise((resolve) => {
    const button = document.getElementById('Button14');
    let done = 0;
    const frame = () => {
      if (button.getAttribute('aria-label') === button.dataset.playName) button.click();
      if (++done < n) requestAnimationFrame(frame);
      else resolve();
    };
    requestAnimationFrame(frame);
  }), n);
}

async function soak({ title, viewport, projector, motion }) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await page.goto(`${pathToFileURL(pagePath).href}#field=2013&spread=300&divergence=100`);
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1');
  for (const name of chosen) await page.click(`#${OPTIONS[name]}`);
  if (motion) {
    for (const id of ['CheckBox9', 'CheckBox10']) await page.click(`#${id}`); // Bewegung, Pfeile
    await page.selectOption('#ComboBox1', '1');
    // The play button's name while the motion stands: pressed then, it plays.
    await page.evaluate(() => { const b = document.getElementById('Button14'); b.dataset.playName = b.getAttribute('aria-label'); });
  }
  if (projector) await page.click('#Button8');
  const label = chosen.length ? chosen.join(', ') : 'no options';
  const steps = motion ? play : sweep;
  console.log(motion ? `${STEPS} frames of the electrons in motion with the arrows ${title} with ${label}:`
    : `${STEPS} field-slider steps ${title} with ${label}, ${PER_FRAME} a frame:`);
  console.log(`  opened:                  ${describe(await measure(page, cdp))}`);
  await steps(page, WARM_UP);
  const warm = await measure(page, cdp);
  console.log(`  after ${String(WARM_UP).padStart(6)} of warm-up: ${describe(warm)}`);
  const started = Date.now();
  let last = warm;
  for (let done = 0; done < STEPS;) {
    const n = Math.min(EVERY, STEPS - done);
    await steps(page, n);
    done += n;
    last = await measure(page, cdp);
    console.log(`  after ${String(done).padStart(6)} more:      ${describe(last)}`);
  }
  console.log(`  growth over ${STEPS} steps after the warm-up: renderer ${signedMib(last.renderer.private - warm.renderer.private)} private, ` +
    `${signedMib(last.renderer.resident - warm.renderer.resident)} resident; GPU process ${signedMib(last.GPU.private - warm.GPU.private)}; ` +
    `JS heap ${signedMib(last.jsHeap - warm.jsHeap)} (${((Date.now() - started) / 1000).toFixed(0)} s)`);
  await context.close();
}

try {
  for (const name of rounds) await soak(ROUNDS[name]);
} finally {
  await browser.close();
}
