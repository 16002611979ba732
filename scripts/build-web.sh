#!/usr/bin/env bash
# Builds the browser edition alone: build-web/bahnwender.html, one file that is the whole program
# (open it from a folder or a USB stick, or serve it), and beside it the manifest, the icons and the
# service worker that a web server hands out with it so the page can be installed and used offline.
# The main build makes the same target whenever Emscripten and esbuild are installed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)" --target bahnwender-page
