// The readout's wiring in the page (its rules are tested under node: tests/node/readout.test.js):
// only the spread slider changes it, in the browser's language, and spread 0 gives the form's
// caption "monoenergetisch".
import { test, expect, openPage, pressOn, readoutText } from './fixtures.js';

test.describe('what changes the readout', () => {
  test.use({ locale: 'de-DE' });

  test('field, divergence and Start leave it; spread back to 0 gives "monoenergetisch"', async ({ page }) => {
    await openPage(page, '#field=2013&spread=6');
    expect(await readoutText(page)).toBe('Geschwindigkeitsdispersion: 0,2 %');
    await pressOn(page, 'ScrollBar1', 'PageDown');
    await pressOn(page, 'ScrollBar3', 'End');
    await page.getByRole('button', { name: 'Start', exact: true }).click();
    expect(await readoutText(page)).toBe('Geschwindigkeitsdispersion: 0,2 %');
    await pressOn(page, 'ScrollBar2', 'ArrowLeft', 2);
    expect(await readoutText(page)).toBe('monoenergetisch');
  });
});

test.describe('in English', () => {
  test.use({ locale: 'en-GB' });

  test('the decimal separator is the language\'s', async ({ page }) => {
    await openPage(page, '#spread=150');
    expect(await readoutText(page)).toBe('Geschwindigkeitsdispersion: 5.0 %');
  });
});
