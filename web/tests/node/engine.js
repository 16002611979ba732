// The engine as the page loads it, under node: the script Emscripten made, found through
// BAHNWENDER_ENGINE (tests/web/CMakeLists.txt sets it) or in the usual build folder.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadEngine } from '../../src/engine.js';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.resolve(here, '..', '..', '..');
const ENGINE = process.env.BAHNWENDER_ENGINE || path.join(repository, 'build-web', 'core', 'bahnwender-engine.js');

// Texts measured as if each character were 0.6 of the font's size wide, as the core's tests do.
const measure = {
  width: (text, font) => 0.6 * font.pixelSize * [...text].length,
  lineHeight: (font) => 1.2 * font.pixelSize,
};
// The area's form as the page gives it: the readout's place, words and look, the screen's caption.
const form = {
  readout: 'monoenergetisch', readoutBox: { x: 20, y: 112, w: 0, h: 16 }, readoutFont: { family: 0, pixelSize: 13, bold: false },
  readoutInk: { r: 0, g: 0, b: 0, a: 255 }, readoutGround: { r: 255, g: 255, b: 255, a: 255 }, screenCaption: 'Schirm',
};

/** A fresh engine that writes numbers as in this locale. */
export function startEngine(locale) {
  return loadEngine(createRequire(import.meta.url)(ENGINE), locale, { measure, form });
}

/** Traces at these positions, as the page's Start does; returns the rectangle that changed. */
export function traceAt(engine, positions) {
  engine.setPositions(positions);
  const changed = engine.trace();
  engine.updateReadout();
  return changed;
}
