#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The page's library and the test tools of the browser tests; never a browser of Playwright's own.
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Everything, the browser edition (build-web/bahnwender.html) too.
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
