// For the front of the class and the worksheet: "Bild speichern" downloads the area as the canvas
// shows it with a caption strip under it; "Farben nach Impuls" and "Zeitmarken" change only the
// rays; projector mode fills the screen with the rays drawn along their unrounded paths and
// comes back to the exact picture; a picture magnified by a factor that is not whole is drawn the
// same way; the keys of the commands work and are named in the tooltips.
import { PNG } from 'pngjs';
import {
  test, expect, openPage, readCanvas, readoutRect, tracerPicture, tracerMeasurements, differences,
  expectCanvasLikeTracer, AREA,
} from './fixtures.js';

const isBlue = (rgba, i) => rgba[i] === 0 && rgba[i + 1] === 0 && rgba[i + 2] === 255;
const inside = ([x, y, w, h], px, py) => px >= x && px < x + w && py >= y && py < y + h;

async function download(page) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#Button9')]);
  const chunks = [];
  for await (const chunk of await file.createReadStream()) chunks.push(chunk);
  return { name: file.suggestedFilename(), png: PNG.sync.read(Buffer.concat(chunks)) };
}

/** The top 720 × 570 pixels of a picture at least that large, as RGBA bytes. */
function topOf(png) {
  return png.data.subarray(0, AREA.width * AREA.height * 4);
}

/** The pixels (as [x, y]) where two area pictures differ. */
function changedPixels(a, b) {
  const changed = [];
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      changed.push([(i / 4) % AREA.width, Math.floor(i / 4 / AREA.width)]);
    }
  }
  return changed;
}

/**
 * Expects the rays of these positions on the screen, drawn at the screen's resolution along their
 * unrounded paths, sampled at the core's time marks, which lie on them: blueness (how much bluer than grey: 255 for pure blue, 0
 * for white or grey) above `centre` at every sampled point and, if `neighbours` is given, above it
 * at the four screen pixels around it, which only a line at least three screen pixels wide covers.
 */
async function expectRaysOnScreen(page, positions, { centre, neighbours }) {
  const area = await page.locator('#area').boundingBox();
  const scale = area.width / AREA.width;
  const shot = PNG.sync.read(await page.screenshot());
  const at = (x, y) => (Math.floor(y) * shot.width + Math.floor(x)) * 4;
  const around = neighbours === undefined ? [[0, 0]] : [[0, 0], [-1, 0], [1, 0], [0, -1], [0, 1]];
  let sampled = 0;
  for (const ray of tracerMeasurements(positions).rays) {
    for (let n = 0; n < ray.time_marks.length; ++n) {
      const [x, y] = ray.time_marks[n];
      if (x < 2 || y < 2 || x >= AREA.width - 2 || y >= AREA.height - 2) continue;
      const cx = area.x + (x + 0.5) * scale;
      const cy = area.y + (y + 0.5) * scale;
      for (const [dx, dy] of around) {
        const i = at(cx + dx, cy + dy);
        const rgb = [...shot.data.subarray(i, i + 3)];
        const blueness = rgb[2] - (rgb[0] + rgb[1]) / 2;
        expect(blueness > (dx === 0 && dy === 0 ? centre : neighbours), `ray ${ray.ray} point ${n} (${x}, ${y}) +${dx},${dy}: ${rgb}`).toBe(true);
      }
      ++sampled;
    }
  }
  expect(sampled).toBeGreaterThan(30);
}

async function legendRect(page) {
  return (await page.evaluate(() => document.getElementById('rays').dataset.legendRect)).split(',').map(Number);
}

const downloads = [
  { name: 'plain rays', positions: [2013, 0, 100], options: [] },
  { name: 'colours by momentum', positions: [2013, 300, 0], options: ['CheckBox4'], colours: 5 },
  // Without a spread of speeds the momenta differ by the divergence alone (at most 0.22 %): one colour.
  { name: 'colours by momentum, equal momenta', positions: [2013, 0, 100], options: ['CheckBox4'], colours: 1 },
  // Momenta 20 % apart, yet the marks stay level: the core's marks at equal times.
  { name: 'time marks', positions: [2013, 300, 0], options: ['CheckBox5'] },
];

test.describe('Bild speichern', () => {
  for (const d of downloads) {
    test(`${d.name}: the download is the area with a caption strip, the options change only the rays`, async ({ page }) => {
      const [field, spread, divergence] = d.positions;
      await openPage(page, `#field=${field}&spread=${spread}&divergence=${divergence}`);
      const plainCanvas = await readCanvas(page);
      for (const id of d.options) await page.click(`#${id}`);
      const canvas = await readCanvas(page);
      const { name, png } = await download(page);
      expect(name).toBe(`bahnwender-${field}-${spread}-${divergence}.png`);
      expect(png.width).toBe(AREA.width);
      expect(png.height).toBeGreaterThan(AREA.height + 12);
      const top = topOf(png);
      const tracer = tracerPicture(d.positions);
      const readout = await readoutRect(page);

      if (d.options.length === 0) {
        expect(changedPixels(top, canvas)).toEqual([]);
        const { count, found } = differences(top, tracer, readout);
        expect(found, `${count} pixels differ from bahnwender-trace --png`).toEqual([]);
      }
      if (d.options.includes('CheckBox4')) {
        // On the canvas only the rays change colour, each ray pixel into the colour of its momentum.
        const recoloured = changedPixels(canvas, plainCanvas);
        expect(recoloured.length).toBeGreaterThan(100);
        expect(recoloured.filter(([x, y]) => !isBlue(tracer, (y * AREA.width + x) * 4))).toEqual([]);
        const colours = new Set(recoloured.map(([x, y]) => [...canvas.subarray((y * AREA.width + x) * 4, (y * AREA.width + x) * 4 + 3)].join(',')));
        expect(colours.size).toBe(d.colours);
        // The download adds only the legend.
        const legend = await legendRect(page);
        expect(changedPixels(top, canvas).filter(([x, y]) => !inside(legend, x, y))).toEqual([]);
        expect(changedPixels(top, canvas).length).toBeGreaterThan(100);
      }
      if (d.options.includes('CheckBox5')) {
        // The canvas stays the tracer's picture; the marks lie over it in the download, a dot
        // around each of the core's marks, with their legend in its box.
        expect(changedPixels(canvas, plainCanvas)).toEqual([]);
        const marks = tracerMeasurements(d.positions).rays.flatMap((ray) => ray.time_marks);
        expect(marks.length).toBeGreaterThan(100);
        const added = changedPixels(top, canvas);
        const markLegend = (await page.evaluate(() => document.getElementById('rays').dataset.timeMarkLegendRect)).split(',').map(Number);
        const nearMark = ([x, y]) => marks.some(([mx, my]) => Math.hypot(mx - x, my - y) <= 4);
        expect(added.filter((p) => !nearMark(p) && !inside(markLegend, ...p))).toEqual([]);
        const dotCentres = marks.filter(([x, y]) => !inside(markLegend, Math.round(x), Math.round(y)));
        for (const [x, y] of dotCentres) {
          expect(added.some(([ax, ay]) => Math.hypot(ax - x, ay - y) <= 2.5), `a dot at ${x}, ${y}`).toBe(true);
        }
        expect(inside([0, 0, AREA.width, AREA.height], markLegend[0], markLegend[1])).toBe(true);
        expect(added.filter((p) => inside(markLegend, ...p)).length).toBeGreaterThan(100);
      }

      // Switched off again, the options leave exactly the tracer's picture and no layer over it.
      for (const id of d.options) await page.click(`#${id}`);
      await expectCanvasLikeTracer(page, d.positions);
      expect(await page.locator('#rays').isHidden()).toBe(true);

      // The caption strip: white at its top, with text in it.
      const strip = png.data.subarray(AREA.width * AREA.height * 4);
      expect([...strip.subarray(0, AREA.width * 4)].every((v) => v === 255)).toBe(true);
      let ink = 0;
      for (let i = 0; i < strip.length; i += 4) if (strip[i] < 128) ++ink;
      expect(ink).toBeGreaterThan(200);
    });
  }

  test.describe('with every layer on, at scale 1', () => {
    // A window just larger than the form: the form at scale 1, one screen pixel per area pixel.
    test.use({ viewport: { width: 1040, height: 720 } });

    test('the saved and the printed picture are the area as the screen shows it', async ({ page }) => {
      await openPage(page, '#field=9000&spread=300&divergence=100');
      for (const id of ['CheckBox1', 'CheckBox2', 'CheckBox3', 'CheckBox4', 'CheckBox5']) await page.click(`#${id}`);
      await page.locator('body').click({ position: { x: 1035, y: 715 } }); // the screen without the focus
      // The layers as they lie on the screen: the core's picture, the options, the screen.
      const shown = await readCanvas(page, { layers: ['#area', '#rays', '#Shape1'] });
      expect(await page.evaluate(() => document.getElementById('area').getBoundingClientRect().width)).toBe(AREA.width);
      const { png } = await download(page);
      const saved = topOf(png);
      const near = (a, b) => Math.abs(a - b) <= 2;
      const differing = changedPixels(saved, shown).filter(([x, y]) => {
        const i = (y * AREA.width + x) * 4;
        return ![0, 1, 2].every((c) => near(saved[i + c], shown[i + c]));
      });
      expect(differing).toEqual([]);
      // The screen's line is in the picture: its row is red across the area.
      const row = await page.evaluate(() => Number(document.getElementById('Shape1').getAttribute('aria-valuenow')));
      const red = (x) => { const i = (row * AREA.width + x) * 4; return saved[i] > 150 && saved[i + 1] < 80; };
      expect([100, 400, 700].every(red)).toBe(true);
      // The printout is the same picture.
      await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
      const printed = await readCanvas(page, { layers: ['#printout'], cut: [0, 0, AREA.width, AREA.height] });
      expect(changedPixels(printed, saved)).toEqual([]);

      // "mit Messwerten": the same area with the values as a table at its right, its rich text
      // (E with the subscript "kin") set as such, not as markup.
      await page.click('#CheckBox6');
      await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
      const described = await page.locator('#printout').getAttribute('aria-label');
      expect(described).toContain('Ekin = 6');
      expect(described).not.toContain('<');
      const sheet = (await download(page)).png;
      expect(sheet.width).toBe(AREA.width + 300);
      const areaOfSheet = new Uint8Array(AREA.width * AREA.height * 4);
      for (let y = 0; y < AREA.height; ++y) {
        areaOfSheet.set(sheet.data.subarray(y * sheet.width * 4, (y * sheet.width + AREA.width) * 4), y * AREA.width * 4);
      }
      expect(changedPixels(areaOfSheet, saved)).toEqual([]);
      let ink = 0;
      for (let y = 0; y < 200; ++y) {
        for (let x = AREA.width; x < sheet.width; ++x) if (sheet.data[(y * sheet.width + x) * 4] < 128) ++ink;
      }
      expect(ink).toBeGreaterThan(1000);
    });
  });

  test('printing shows only the picture with its caption', async ({ page }) => {
    await openPage(page, '#field=2013&spread=300&divergence=100');
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    await page.emulateMedia({ media: 'print' });
    const shown = await page.evaluate(() => [...document.body.children]
      .filter((e) => getComputedStyle(e).display !== 'none' && e.tagName !== 'SCRIPT').map((e) => e.id));
    expect(shown).toEqual(['printout']);
    const printout = await page.evaluate(() => {
      const c = document.getElementById('printout');
      return { w: c.width, h: c.height, label: c.getAttribute('aria-label') };
    });
    expect(printout.w).toBe(AREA.width);
    expect(printout.h).toBeGreaterThan(AREA.height);
    // The setting in units, the program and the date with a four-digit year below.
    expect(printout.label).toMatch(/^Magnetfeld B: 145[.,]3\u202fmT  ·  .*\u202f%  ·  .*°\n90°- Bahnwender, \d\d\.\d\d\.\d{4}$/);
  });
});

const screens = [
  { name: '1920 × 1080', viewport: { width: 1920, height: 1080 } },
  { name: '1024 × 768', viewport: { width: 1024, height: 768 } },
];

for (const s of screens) {
  test.describe(`projector mode at ${s.name}`, () => {
    test.use({ viewport: s.viewport });

    test('fills the screen, draws the rays along their paths, Esc gives the exact picture back', async ({ page }) => {
      const positions = [2013, 300, 100];
      await openPage(page, `#field=${positions[0]}&spread=${positions[1]}&divergence=${positions[2]}`);
      await page.click('#Button8');
      await page.waitForFunction(() => document.fullscreenElement !== null);
      await expect(page.locator('#Button8')).toHaveAttribute('aria-pressed', 'true');

      // The strip of key values along the bottom, its text at least 4 % of the screen's height;
      // the form fills the rest in one direction exactly, centred in the other.
      const strip = await page.locator('#strip').boundingBox();
      expect(strip.y + strip.height).toBeCloseTo(s.viewport.height, 0);
      expect(strip.width).toBeCloseTo(s.viewport.width, 0);
      expect(await page.locator('#strip').getAttribute('aria-label')).toMatch(/^B = 145[.,]3\u202fmT · r = \S+\u202fcm · (Fokusabstand|Strahlbreite): /);
      const textSize = await page.evaluate(() => Number(document.getElementById('strip').dataset.textSize));
      expect(textSize).toBeGreaterThanOrEqual(0.04 * s.viewport.height);
      const rest = s.viewport.height - strip.height;
      const form = await page.locator('#form').boundingBox();
      const fill = Math.max(form.width / s.viewport.width, form.height / rest);
      expect(fill).toBeGreaterThan(0.995);
      expect(form.x + form.width).toBeLessThanOrEqual(s.viewport.width + 0.5);
      expect(form.y + form.height).toBeLessThanOrEqual(rest + 0.5);
      expect(Math.abs(form.x - (s.viewport.width - form.x - form.width))).toBeLessThan(1);

      // The magnified picture is not shown; the area is drawn over it at the screen's resolution,
      // the rays along their unrounded paths.
      expect(await page.locator('#area').evaluate((c) => getComputedStyle(c).visibility)).toBe('hidden');
      const area = await page.locator('#area').boundingBox();
      const layer = await page.locator('#rays').boundingBox();
      for (const key of ['x', 'y', 'width', 'height']) expect(layer[key]).toBeCloseTo(area[key], 1);
      expect(await page.evaluate(() => document.getElementById('rays').width)).toBe(Math.round(area.width));
      await expectRaysOnScreen(page, positions, { centre: 150, neighbours: 90 });

      await page.keyboard.press('Escape');
      await page.waitForFunction(() => document.fullscreenElement === null);
      await expect(page.locator('#Button8')).toHaveAttribute('aria-pressed', 'false');
      expect(await page.locator('#strip').isHidden()).toBe(true);
      // The layer stays only where the picture is magnified by a factor that is not whole.
      const factor = (await page.locator('#area').boundingBox()).width / AREA.width;
      expect(await page.locator('#rays').isHidden()).toBe(Math.abs(factor - Math.round(factor)) < 1e-3);
      await expectCanvasLikeTracer(page, positions);
    });
  });
}

test.describe('a picture magnified by a factor that is not whole (1920 × 1080)', () => {
  test.use({ viewport: { width: 1920, height: 1080 } });

  test('is drawn anew at the screen\'s resolution from the same points; the canvas under it stays exact', async ({ page }) => {
    for (const positions of [[2013, 300, 100], [2014, 300, 100]]) {
      if (positions[0] === 2013) {
        await openPage(page, `#field=${positions[0]}&spread=${positions[1]}&divergence=${positions[2]}`);
      } else {
        await page.locator('#ScrollBar1').press('ArrowRight'); // a slider step draws the layer anew
        await page.waitForFunction((p) => document.documentElement.dataset.traced === p, positions.join(','));
      }
      const factor = (await page.locator('#area').boundingBox()).width / AREA.width;
      expect(Math.abs(factor - Math.round(factor))).toBeGreaterThan(0.1);
      await expect(page.locator('#rays')).toBeVisible();
      expect(await page.locator('#area').evaluate((c) => getComputedStyle(c).visibility)).toBe('hidden');
      await expectCanvasLikeTracer(page, positions);
      await expectRaysOnScreen(page, positions, { centre: 80 }); // a line one picture pixel wide, smoothed
    }
  });
});

test.describe('at a scale of 0,94 (950 × 700)', () => {
  test.use({ viewport: { width: 950, height: 700 } });

  test('the grid\'s labels are drawn at the screen\'s pixels, not magnified from the picture', async ({ page }) => {
    await openPage(page, '#field=2013&grid=on');
    const area = await page.locator('#area').boundingBox();
    expect(area.width / AREA.width).toBeCloseTo(0.94, 2);
    expect(await page.locator('#area').evaluate((c) => getComputedStyle(c).visibility)).toBe('hidden');
    // The label "15 cm" above its line at the left edge, in the layer's own pixels: one for each
    // of the screen's.
    const label = await page.locator('#rays').evaluate((layer) => {
      const scale = layer.width / 720;
      const [x, y, w, h] = [2, 137, 40, 13].map((v) => Math.round(v * scale));
      const data = layer.getContext('2d').getImageData(x, y, w, h).data;
      let ink = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] < 120 && data[i + 3] > 200) ++ink; // darker than any grid line
      return { width: layer.width, ink };
    });
    expect(label.width).toBe(Math.round(area.width));
    expect(label.ink).toBeGreaterThan(20);
  });
});

test('the legends keep clear of the screen at its first row, where the core places them', async ({ page }) => {
  await openPage(page, '#field=2013&spread=300&divergence=100&screen=540&colours=on&marks=on');
  await expect(page.locator('#Shape1')).toHaveAttribute('aria-valuenow', '540');
  const legends = await page.locator('#rays').evaluate((layer) => [layer.dataset.legendRect, layer.dataset.timeMarkLegendRect]
    .map((rect) => {
      const [x, y, w, h] = rect.split(',').map(Number);
      // The legend's white box is where the core says, at the layer's scale.
      const scale = layer.width / 720;
      const [r, g, b] = layer.getContext('2d').getImageData(Math.round((x + 2) * scale), Math.round((y + 2) * scale), 1, 1).data;
      return { y, h, white: r + g + b === 765 };
    }));
  for (const legend of legends) {
    expect(legend.white).toBe(true);
    // Clear of the line and the rings of its hits, and of its caption above it.
    expect(legend.y + legend.h <= 520 || legend.y >= 546, JSON.stringify(legend)).toBe(true);
  }
});

const shortcuts = [
  { control: '#Button2', key: 'F1', tooltip: '(F1)', effect: () => !document.getElementById('Panel3').hidden },
  { control: '#CheckBox4', key: 'Control+I', tooltip: '(Strg+I)', effect: () => document.getElementById('CheckBox4').checked },
  { control: '#Button8', key: 'F11', tooltip: '(F11)', effect: () => document.getElementById('Button8').getAttribute('aria-pressed') === 'true' },
];

test.describe('keys', () => {
  for (const k of shortcuts) {
    test(`${k.key} works and is named in the tooltip`, async ({ page }) => {
      await openPage(page);
      const title = await page.locator(k.control).evaluate((c) => (c.type === 'checkbox' ? c.closest('label') : c).title);
      expect(title).toContain(k.tooltip);
      await page.locator('body').press(k.key);
      await page.waitForFunction(k.effect);
    });
  }

  test('the key of "Bild speichern" downloads, and its tooltip names the print key', async ({ page }) => {
    await openPage(page);
    expect(await page.locator('#Button9').getAttribute('title')).toContain('Bild drucken: Strg+P');
    const [file] = await Promise.all([page.waitForEvent('download'), page.locator('body').press('Control+S')]);
    expect(file.suggestedFilename()).toBe('bahnwender-0-0-0.png');
  });
});
