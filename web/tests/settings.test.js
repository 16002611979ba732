// Settings reached by keyboard and by dragging with the mouse: for each, the page has traced the
// sliders' positions, the canvas shows exactly what bahnwender-trace --png draws for them, and
// the readout is right.
import {
  test, expect, openPage, pressOn, dragTo, sliderPositions, tracedPositions, readoutText, expectCanvasLikeTracer,
} from './fixtures.js';

const keyboardCases = [
  {
    name: 'field to 2013 by Page Down and Right',
    keys: [['ScrollBar1', 'PageDown', 201], ['ScrollBar1', 'ArrowRight', 3]],
    positions: [2013, 0, 0],
    readout: 'monoenergetisch',
  },
  {
    name: 'spread to the end by Page Down, one step back by Up',
    start: '#field=2013',
    keys: [['ScrollBar2', 'PageDown', 100], ['ScrollBar2', 'ArrowUp', 1]],
    positions: [2013, 297, 0],
    readout: 'Geschwindigkeitsdispersion: 9.9 %',
  },
  {
    name: 'divergence by End, Left and Page Up',
    start: '#field=2013&spread=300',
    keys: [['ScrollBar3', 'End', 1], ['ScrollBar3', 'ArrowLeft', 1], ['ScrollBar3', 'PageUp', 1]],
    positions: [2013, 300, 98],
    readout: 'Geschwindigkeitsdispersion: 10.0 %',
  },
  {
    name: 'field by End, Home and Down; spread by Down',
    keys: [['ScrollBar1', 'End', 1], ['ScrollBar1', 'Home', 1], ['ScrollBar1', 'ArrowDown', 4], ['ScrollBar2', 'ArrowDown', 1]],
    positions: [4, 3, 0],
    readout: 'Geschwindigkeitsdispersion: 0.1 %',
  },
  {
    name: 'the strongest field turns the rays back',
    start: '#divergence=100&spread=150',
    keys: [['ScrollBar1', 'End', 1]],
    positions: [9000, 150, 100],
    readout: 'Geschwindigkeitsdispersion: 5.0 %',
  },
];

for (const c of keyboardCases) {
  test(`keyboard: ${c.name}`, async ({ page }) => {
    await openPage(page, c.start);
    for (const [slider, key, times] of c.keys) await pressOn(page, slider, key, times);
    expect(await sliderPositions(page)).toEqual(c.positions);
    expect(await tracedPositions(page)).toEqual(c.positions);
    expect(await readoutText(page)).toBe(c.readout);
    await expectCanvasLikeTracer(page, c.positions);
  });
}

const dragCases = [
  { name: 'field slider to a fifth', start: '#divergence=100', slider: 'ScrollBar1', fraction: 0.22 },
  { name: 'spread slider to the end', start: '#field=2013', slider: 'ScrollBar2', fraction: 1 },
  { name: 'divergence slider to the middle', start: '#field=2200&spread=90', slider: 'ScrollBar3', fraction: 0.5 },
];

for (const c of dragCases) {
  test(`mouse: ${c.name}`, async ({ page }) => {
    await openPage(page, c.start);
    const before = await sliderPositions(page);
    await dragTo(page, c.slider, c.fraction);
    const positions = await sliderPositions(page);
    expect(positions, 'the drag moved the slider').not.toEqual(before);
    expect(await tracedPositions(page)).toEqual(positions);
    await expectCanvasLikeTracer(page, positions);
  });
}

test('a key that leaves the position as it was runs nothing, and Start runs again', async ({ page }) => {
  await openPage(page);
  await page.evaluate(() => {
    window.runs = 0;
    new MutationObserver(() => ++window.runs).observe(document.documentElement, { attributeFilter: ['data-traced'] });
  });
  await pressOn(page, 'ScrollBar1', 'ArrowLeft'); // at its minimum already
  await pressOn(page, 'ScrollBar3', 'Home');
  expect(await page.evaluate(() => window.runs)).toBe(0);
  expect(await tracedPositions(page)).toBeNull();
  await page.getByRole('button', { name: 'Start', exact: true }).click();
  await page.getByRole('button', { name: 'Start', exact: true }).click();
  expect(await page.evaluate(() => window.runs)).toBe(2);
  await expectCanvasLikeTracer(page, [0, 0, 0]);
});

test('the sliders are named as in the window and take the window\'s ranges', async ({ page }) => {
  await openPage(page);
  const ranges = [];
  for (const name of ['Magnetfeld B', 'Dispersion der Geschwindigkeit', 'Divergenz des Strahlenbündels']) {
    const slider = page.getByRole('slider', { name });
    ranges.push([await slider.getAttribute('min'), await slider.getAttribute('max'), await slider.inputValue()]);
  }
  expect(ranges).toEqual([['0', '9000', '0'], ['0', '300', '0'], ['0', '100', '0']]);
  // In the window's tab order (without "Ende"; a tab is closed by the browser), the motion's icons by their names.
  const buttons = await page.getByRole('button').evaluateAll((all) => all.map((b) => b.textContent.trim() || b.getAttribute('aria-label')));
  expect(buttons).toEqual(['Start', 'Info', 'Fokussierung', 'Auffächerung', 'Grundstellung', 'Messwert übernehmen',
    'Messreihe …', 'Projektor', 'Link teilen', 'Bild speichern', 'Zum Start', 'Schritt zurück', 'Abspielen', 'Schritt vor']);
  for (const name of ['Farben nach Impuls', 'Zeitmarken']) {
    await expect(page.getByRole('checkbox', { name, exact: true })).not.toBeChecked();
  }
});
