// The engine as the page loads it, under node: the script Emscripten made, found through
// BAHNWENDER_ENGINE (tests/web/CMakeLists.txt sets it) or in the usual build folder.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadEngine } from '../../src/engine.js';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.resolve(here, '..', '..', '..');
const ENGINE = process.env.BAHNWENDER_ENGINE || path.join(repository, 'build-web', 'core', 'bahnwender-engine.js');

// The area's form as the page gives it: the readout's place and words, the screen's caption.
const FORM = { readout: 'monoenergetisch', readoutBox: { x: 20, y: 112, w: 0, h: 16 }, screenCaption: 'Schirm' };

/** A fresh engine that writes numbers as in this locale. */
export function startEngine(locale) {
  return loadEngine(createRequire(import.meta.url)(ENGINE), locale, { form: FORM });
}

/** Traces at these positions, as the page's Start does; returns the rectangle that changed. */
export function traceAt(engine, positions) {
  engine.setPositions(positions);
  const changed = engine.trace();
  engine.updateReadout();
  return changed;
}
