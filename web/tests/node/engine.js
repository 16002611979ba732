// The engine as the page loads it, under node: the script Emscripten made, found through
// BAHNWENDER_ENGINE (tests/web/CMakeLists.txt sets it) or in the usual build folder.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadEngine } from '../../src/engine.js';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repository = path.resolve(here, '..', '..', '..');
const ENGINE = process.env.BAHNWENDER_ENGINE || path.join(repository, 'build-web', 'core', 'bahnwender-engine.js');

/** A fresh engine that writes numbers as in this locale. */
export function startEngine(locale) {
  return loadEngine(createRequire(import.meta.url)(ENGINE), locale);
}
