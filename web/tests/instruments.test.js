// The measuring instruments: the presets make one run each, values typed in units move the
// sliders or give a hint, the values shown are the tracer's --measure figures, the screen line moves by
// keys and by the mouse with the readings following it, the grid lies under the rays, and with
// every instrument off the picture is the tracer's again.
import {
  test, expect, openPage, sliderPositions, tracedPositions, expectCanvasLikeTracer, readCanvas, readoutRect,
  tracerPicture, tracerMeasurements, countRuns, runCount, differences, AREA,
} from './fixtures.js';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const FORM_FILE = fileURLToPath(new URL('../../ui/Unit1.ui', import.meta.url));

/** The numbers in a text, whatever the decimal separator of the browser's language. */
function numbersIn(text) {
  return (text.replace(/−/g, '-').match(/-?\d+(?:[.,]\d+)?/g) || []).map((n) => Number(n.replace(',', '.')));
}

/** Expects a number shown with `decimals` decimals to be the tracer's value (given to 3 decimals). */
function expectShown(shown, value, decimals, what) {
  expect(Math.abs(shown - value), `${what}: shown ${shown}, tracer ${value}`).toBeLessThanOrEqual(0.5 * 10 ** -decimals + 0.0011);
}

async function switchOn(page, ...names) {
  for (const name of names) await page.getByRole('checkbox', { name, exact: true }).check();
}

/** What the values box shows: its lines of text and its table's rows of cells. */
async function shownValues(page) {
  return page.locator('#Label6').evaluate((box) => ({
    lines: [...box.querySelectorAll('p')].flatMap((p) => p.textContent.split('\n')),
    rows: [...box.querySelectorAll('tbody tr')].map((tr) => [...tr.cells].map((td) => td.textContent)),
  }));
}

const fragmentOf = ([field, spread, divergence]) => `#field=${field}&spread=${spread}&divergence=${divergence}`;

const presets = [
  { name: 'Fokussierung', start: '#field=700&spread=40&divergence=3', positions: [2013, 0, 100] },
  { name: 'Auffächerung', start: '#divergence=60', positions: [2013, 300, 0] },
  { name: 'Grundstellung', start: '#field=2013&spread=300&divergence=100', positions: [0, 0, 0] },
];

for (const p of presets) {
  test(`preset "${p.name}" sets ${p.positions.join(', ')} with one run`, async ({ page }) => {
    await openPage(page, p.start);
    await countRuns(page);
    await page.getByRole('button', { name: p.name }).click();
    expect(await sliderPositions(page)).toEqual(p.positions);
    expect(await tracedPositions(page)).toEqual(p.positions);
    expect(await runCount(page)).toBe(1);
    await expectCanvasLikeTracer(page, p.positions);
  });
}

// Typed values in the sliders' units, in a German browser: the paths through the boxes, from the
// table both editions run (tests/data/typed-values.json). The slider goes to the nearest position
// and the box shows the value reached; text that is no number or a value out of range leaves the
// slider where it was, and the hint beside the box, which the box names as its description, says why.
const typedValues = JSON.parse(readFileSync(fileURLToPath(new URL('../../tests/data/typed-values.json', import.meta.url)), 'utf8'));
const typed = typedValues.cases.map((c) => ({
  ...c,
  text: c.typed.map((piece) => (typeof piece === 'string' ? piece : piece.repeat.repeat(piece.times))).join(''),
}));

test.describe('in a German browser', () => {
  test.use({ locale: 'de-DE' });

  test('typed values in units move the slider to the nearest position, or give a hint, with Enter or Tab', async ({ page }) => {
    const { start } = typedValues;
    await openPage(page, fragmentOf(start));
    await switchOn(page, 'Messwerte');
    for (const t of typed) {
      for (const key of ['Enter', 'Tab']) {
        await page.evaluate((positions) => {
          ['ScrollBar1', 'ScrollBar2', 'ScrollBar3'].forEach((id, n) => {
            const slider = document.getElementById(id);
            slider.value = String(positions[n]);
            slider.dispatchEvent(new Event('input'));
          });
        }, start);
        await expect.poll(() => tracedPositions(page)).toEqual(start);
        const n = t.box - 1;
        const box = page.locator(`#SpinEdit${t.box}`);
        await expect(box).toHaveAttribute('inputmode', 'decimal');
        await box.fill(t.text);
        await box.press(key);
        const what = `${t.text.slice(0, 12)} with ${key}`;
        const wanted = start.map((p, k) => (k === n && t.position !== null ? t.position : p));
        expect(await sliderPositions(page), what).toEqual(wanted);
        await expect.poll(() => tracedPositions(page)).toEqual(wanted);
        await expect(box, what).toHaveValue(t.position !== null ? t.shown : t.text);
        await expect(box).toHaveAccessibleDescription(t.hint ?? '');
        await expect(page.locator(`#SpinHint${n + 1}`)).toHaveText(t.hint ?? '');
        // Leaving the box after Enter takes nothing more.
        if (key === 'Enter') {
          await box.blur();
          expect(await sliderPositions(page), `${what}, then left`).toEqual(wanted);
        }
      }
    }
    // The sliders tell their values in units; the arrow keys in a box step its slider.
    await page.getByRole('button', { name: 'Fokussierung' }).click();
    const spoken = await Promise.all(['ScrollBar1', 'ScrollBar2', 'ScrollBar3'].map(
      (id) => page.locator(`#${id}`).getAttribute('aria-valuetext')));
    expect(spoken).toEqual(['145,3 Millitesla', '0,0 Prozent', 'plus minus 3,8 Grad']);
    await page.getByRole('textbox', { name: 'Magnetfeld B in Millitesla' }).press('ArrowUp');
    expect((await sliderPositions(page))[0]).toBeGreaterThan(2013);
  });
});

const settings = [
  { positions: [2013, 0, 100], focus: true },
  { positions: [2013, 300, 0] },
  { positions: [2500, 0, 60], screenRow: 300, focus: true },
  { positions: [9000, 150, 100] },
  { positions: [0, 0, 0] },
];

settings.forEach((s, n) => {
  const where = s.screenRow ? ` with the screen in row ${s.screenRow}` : '';
  // Switched on at the next setting of the table, then moved here: the values follow the run in
  // the box they were first shown in (a table made anew on every step made Chromium's memory grow).
  const from = settings[(n + 1) % settings.length].positions;
  test(`values at ${s.positions.join(', ')}${where}, coming from ${from.join(', ')}, are the tracer's`, async ({ page }) => {
    await openPage(page, fragmentOf(from));
    await switchOn(page, 'Messwerte', 'Schirm');
    const table = await page.locator('#Label6 table').elementHandle();
    await page.evaluate((fragment) => { location.hash = fragment; }, fragmentOf(s.positions));
    await expect.poll(() => tracedPositions(page)).toEqual(s.positions);
    expect(await table.evaluate((t) => t.isConnected), 'the values box keeps its table').toBe(true);
    if (s.screenRow) {
      const screen = page.getByRole('slider', { name: 'Schirm' });
      await screen.focus();
      const steps = 540 - s.screenRow;
      for (let n = 0; n < Math.floor(steps / 10); ++n) await page.keyboard.press('PageUp');
      for (let n = 0; n < steps % 10; ++n) await page.keyboard.press('ArrowUp');
    }
    const m = tracerMeasurements(s.positions, s.screenRow);
    const { lines, rows } = await shownValues(page);
    expectShown(numbersIn(lines[0])[0], m.field_mT, 1, 'B');
    // The radius measured from the middle path, then the model's p/(e·B).
    for (const [line, radius, what] of [[lines[1], m.measured_radius_mm, 'r gemessen'], [lines[2], m.radius_mm, 'r']]) {
      if (radius === null) expect(numbersIn(line)).toEqual([]);
      else expectShown(numbersIn(line)[0], radius / 10, 2, what);
    }
    const [p0, energy] = numbersIn(lines[3]);
    expectShown(p0, m.p0_MeV, 3, 'p₀');
    expect(energy).toBe(6);
    // Half the angle between the outermost start directions.
    const angles = m.rays.map((r) => r.angle_deg);
    const halfOpening = (Math.max(...angles) - Math.min(...angles)) / 2;
    expectShown(numbersIn(lines[4])[0], halfOpening, 1, 'half opening');
    expect(rows).toHaveLength(5);
    m.rays.forEach((ray, r) => {
      const [number, momentum, energyOfRay, beta, angle, screen] = rows[r].map(numbersIn);
      expect(number).toEqual([ray.ray]);
      expectShown(momentum[0], ray.momentum_percent, 1, `ray ${ray.ray} momentum`);
      expectShown(energyOfRay[0], ray.kinetic_energy_MeV, 2, `ray ${ray.ray} kinetic energy`);
      expectShown(beta[0], ray.beta, 4, `ray ${ray.ray} beta`);
      expectShown(angle[0], ray.angle_deg, 1, `ray ${ray.ray} angle`);
      if (ray.screen_mm === null) expect(screen).toEqual([]);
      else expectShown(screen[0], ray.screen_mm, 1, `ray ${ray.ray} on the screen`);
    });
    expect(numbersIn(lines[5])).toEqual([s.screenRow ?? 540]);
    if (m.width_mm === null) expect(numbersIn(lines[6])).toEqual([]);
    else expectShown(numbersIn(lines[6])[0], m.width_mm, 1, 'width');
    expect(m.focus !== null).toBe(Boolean(s.focus));
    if (m.focus === null) {
      expect(lines[7]).toBe(m.focus_text);
    } else {
      const [below, width] = numbersIn(lines[7]);
      expectShown(below, m.focus.below_magnet_mm / 10, 1, 'focus below the magnet');
      expectShown(width, m.focus.width_mm, 1, 'focus width');
    }
    // The slider labels show B and the half opening too.
    expectShown(numbersIn(await page.locator('#Label1').textContent())[0], m.field_mT, 1, 'B on the label');
    expectShown(numbersIn(await page.locator('#Label3').textContent())[0], halfOpening, 1, 'half opening on the label');
  });
});

const screenKeys = [
  { keys: ['ArrowUp', 'ArrowUp', 'ArrowUp', 'PageUp'], row: 527 },
  { keys: ['PageDown', 'ArrowDown', 'PageDown', 'PageDown'], row: 569 },
  { keys: ['Home', 'ArrowUp', 'ArrowDown', 'ArrowDown'], row: 3 },
  { keys: ['End', 'PageUp', 'PageUp', 'ArrowUp'], row: 548 },
];

for (const c of screenKeys) {
  test(`screen line by ${c.keys.join(', ')} stands in row ${c.row}, and the hits follow`, async ({ page }) => {
    const positions = [2013, 300, 0];
    await openPage(page, '#field=2013&spread=300');
    await switchOn(page, 'Schirm', 'Messwerte');
    const screen = page.getByRole('slider', { name: 'Schirm' });
    // The screen is reached by Tab from its check box, as in the window.
    await page.getByRole('checkbox', { name: 'Schirm' }).focus();
    await page.keyboard.press('Tab');
    await expect(screen).toBeFocused();
    await countRuns(page);
    for (const key of c.keys) await page.keyboard.press(key);
    await expect(screen).toHaveAttribute('aria-valuenow', String(c.row));
    await expect(screen).toHaveAttribute('aria-valuetext', `Schirm in Zeile ${c.row}`);
    const m = tracerMeasurements(positions, c.row);
    const { lines, rows } = await shownValues(page);
    expect(numbersIn(lines[5])).toEqual([c.row]);
    m.rays.forEach((ray, r) => {
      const shown = numbersIn(rows[r][5]);
      if (ray.screen_mm === null) expect(shown).toEqual([]);
      else expectShown(shown[0], ray.screen_mm, 1, `ray ${ray.ray} on the screen`);
    });
    expect(await runCount(page), 'moving the screen traces nothing').toBe(0);
    // The screen lies over the picture, not in it.
    await page.getByRole('checkbox', { name: 'Messwerte', exact: true }).uncheck();
    await expectCanvasLikeTracer(page, positions);
  });
}

test('the screen line is dragged with the mouse', async ({ page }) => {
  await openPage(page, '#field=2013&divergence=100');
  await switchOn(page, 'Schirm');
  const screen = page.getByRole('slider', { name: 'Schirm' });
  const box = await screen.boundingBox();
  const yOf = (row) => box.y + ((row + 0.5) * box.height) / AREA.height;
  await page.mouse.move(box.x + box.width / 3, yOf(540));
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 3, yOf(298), { steps: 10 });
  await page.mouse.up();
  await expect(screen).toHaveAttribute('aria-valuenow', '298');
  await expect(screen).toBeFocused();
});

test('the grid and the field sign lie under the rays; with every instrument off the picture is the tracer\'s', async ({ page }) => {
  const positions = [2013, 150, 100];
  await openPage(page, '#field=2013&spread=150&divergence=100');
  await switchOn(page, 'Raster', 'Messwerte', 'Schirm');
  const picture = tracerPicture(positions);
  const shown = await readCanvas(page);
  const { count } = differences(shown, picture, await readoutRect(page), 0);
  expect(count, 'the grid shows').toBeGreaterThan(AREA.width * 10);
  let rayPixels = 0;
  for (let i = 0; i < picture.length; i += 4) {
    if (picture[i] === 0 && picture[i + 1] === 0 && picture[i + 2] === 255) {
      ++rayPixels;
      expect([...shown.subarray(i, i + 4)], `ray pixel ${(i / 4) % AREA.width},${Math.floor(i / 4 / AREA.width)}`).toEqual([0, 0, 255, 255]);
    }
  }
  expect(rayPixels).toBeGreaterThan(1000);
  for (const name of ['Raster', 'Messwerte', 'Schirm']) await page.getByRole('checkbox', { name, exact: true }).uncheck();
  await expect(page.locator('#Shape1')).toBeHidden();
  await expect(page.locator('#Label6')).toBeHidden();
  await expect(page.locator('#Label1')).toHaveText('Magnetfeld B');
  await expectCanvasLikeTracer(page, positions);
});

// "Kreisbahn" draws the fitted circle with its radius, "Konstruktion" the green line of Barber's rule
// to the image under the magnet; each is part of the address, and switched off the picture is the
// tracer's again.
const drawings = [
  { name: 'Kreisbahn', part: 'circle', green: false },
  { name: 'Konstruktion', part: 'construction', green: true },
];
for (const d of drawings) {
  test(`"${d.name}" is drawn over the rays, named in the address, and leaves nothing when off`, async ({ page }) => {
    const positions = [2013, 0, 100];
    await openPage(page, '#field=2013&spread=0&divergence=100');
    const box = page.getByRole('checkbox', { name: d.name, exact: true });
    await expect(box).not.toBeChecked();
    await box.check();
    await expect.poll(() => new URL(page.url()).hash).toContain(`&${d.part}=on`);
    // The picture with the layer over the rays, scaled to the area's pixels.
    const shown = await readCanvas(page, { layers: ['#area', '#rays'], size: [AREA.width, AREA.height] });
    const { count } = differences(shown, tracerPicture(positions), await readoutRect(page), 0);
    expect(count, 'the drawing shows').toBeGreaterThan(300);
    // The construction's line (look.json drawings.line) runs down to the image near row 300.
    let green = 0;
    for (let i = 0; i < shown.length; i += 4) {
      const row = Math.floor(i / 4 / AREA.width);
      if (row > 250 && shown[i + 1] > shown[i] + 60 && shown[i + 1] > shown[i + 2] + 30) ++green;
    }
    expect(green > 20, `green pixels below row 250: ${green}`).toBe(d.green);
    await box.uncheck();
    await expectCanvasLikeTracer(page, positions);
    await expect(page.locator('#rays')).toBeHidden();
    await expect.poll(() => new URL(page.url()).hash).toContain(`&${d.part}=off`);
  });
}

test('the instruments follow the window\'s tab order, after the existing controls, each with a name', async ({ page }) => {
  await openPage(page);
  // "Bewegung" on, so that the motion's controls take the focus too.
  await switchOn(page, 'Messwerte', 'Schirm', 'Bewegung');
  const order = [];
  await page.locator('#ScrollBar1').focus();
  for (let n = 0; n < 33; ++n) {
    order.push(await page.evaluate(() => document.activeElement.id));
    await page.keyboard.press('Tab');
  }
  // The window's tab order, from its form, as far as the page has those controls and shows them.
  const tabStops = [...readFileSync(FORM_FILE, 'utf8').matchAll(/<tabstop>(\w+)<\/tabstop>/g)].map((m) => m[1]);
  expect(tabStops.slice(-20), 'the form lists the instruments, the series\' commands, the ray options, the picture\'s commands, then the motion\'s')
    .toEqual(['Shape1', 'CheckBox3', 'Button10', 'Button11', 'CheckBox4', 'CheckBox5', 'CheckBox7', 'CheckBox8', 'Button8',
      'LinkButton', 'Button9', 'CheckBox6', 'CheckBox9', 'Button12', 'Button13', 'Button14', 'Button15', 'ComboBox1',
      'CheckBox10', 'Button4']);
  const form = await page.evaluate((ids) => ids.filter((id) => document.getElementById(id)?.checkVisibility()), tabStops);
  expect(order.slice(0, form.length)).toEqual(form);
  for (const [role, name] of [['button', 'Fokussierung'], ['button', 'Auffächerung'], ['button', 'Grundstellung'],
    ['checkbox', 'Messwerte'], ['checkbox', 'Schirm'], ['checkbox', 'Raster'], ['slider', 'Schirm'],
    ['textbox', 'Magnetfeld B in Millitesla'], ['region', 'Messwerte'], ['checkbox', 'Bewegung'], ['button', 'Zum Start'],
    ['button', 'Schritt zurück'], ['button', 'Abspielen'], ['button', 'Schritt vor'], ['combobox', 'Zeitlupe'],
    ['checkbox', 'Pfeile']]) {
    await expect(page.getByRole(role, { name, exact: true })).toHaveCount(1);
  }
});

test('the info page\'s section on the model has the core\'s numbers', async ({ page }) => {
  await openPage(page);
  await page.getByRole('button', { name: 'Info' }).click();
  const m = tracerMeasurements([2013, 0, 0]);
  const text = await page.locator('.info-model').textContent();
  expect(text).toContain('Das Modell in Zahlen.');
  // One pixel is 1 mm; then the energy, p₀, B and r at the drawings' field; then the 90°.
  const [pixel, energy, p0, field, radius, angle] = numbersIn(text);
  expect([pixel, angle]).toEqual([1, 90]);
  expect(energy).toBe(6);
  expectShown(p0, m.p0_MeV, 2, 'p₀');
  expectShown(field, m.field_mT, 0, 'B');
  expectShown(radius, m.radius_mm / 10, 1, 'r');
});
