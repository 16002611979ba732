#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target bahnwender-trace
# Until the window exists: the headless tracer draws the rays at field 2013, divergence 100.
build/tools/trace/bahnwender-trace --png bahnwender.png 2013 0 100 > /dev/null
echo "Wrote bahnwender.png"
