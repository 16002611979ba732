// The readout follows the window's rules, with the decimal separator of the browser's language:
// "monoenergetisch" at spread 0, else the spread position / 30 with one decimal; only the spread
// slider changes it.
import { test, expect, openPage, pressOn, readoutText } from './fixtures.js';

const cases = [
  { locale: 'de-DE', spread: 0, text: 'monoenergetisch' },
  { locale: 'de-DE', spread: 1, text: 'Geschwindigkeitsdispersion: 0,0 %' },
  { locale: 'de-DE', spread: 2, text: 'Geschwindigkeitsdispersion: 0,1 %' },
  { locale: 'de-DE', spread: 3, text: 'Geschwindigkeitsdispersion: 0,1 %' },
  { locale: 'de-DE', spread: 150, text: 'Geschwindigkeitsdispersion: 5,0 %' },
  { locale: 'de-DE', spread: 300, text: 'Geschwindigkeitsdispersion: 10,0 %' },
  { locale: 'en-GB', spread: 150, text: 'Geschwindigkeitsdispersion: 5.0 %' },
  { locale: 'de-CH', spread: 299, text: 'Geschwindigkeitsdispersion: 10.0 %' },
];

for (const c of cases) {
  test.describe(`${c.locale}`, () => {
    test.use({ locale: c.locale });
    test(`spread ${c.spread} reads "${c.text}"`, async ({ page }) => {
      await openPage(page, `#spread=${c.spread}`);
      expect(await readoutText(page)).toBe(c.text);
    });
  });
}

test.describe('what changes the readout', () => {
  test.use({ locale: 'de-DE' });

  test('field, divergence and Start leave it; spread back to 0 gives "monoenergetisch"', async ({ page }) => {
    await openPage(page, '#field=2013&spread=6');
    expect(await readoutText(page)).toBe('Geschwindigkeitsdispersion: 0,2 %');
    await pressOn(page, 'ScrollBar1', 'PageDown');
    await pressOn(page, 'ScrollBar3', 'End');
    await page.getByRole('button', { name: 'Start' }).click();
    expect(await readoutText(page)).toBe('Geschwindigkeitsdispersion: 0,2 %');
    await pressOn(page, 'ScrollBar2', 'ArrowLeft', 2);
    expect(await readoutText(page)).toBe('monoenergetisch');
  });
});
