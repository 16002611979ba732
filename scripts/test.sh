#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
# The browser edition and the test tools its browser tests use; never a browser of Playwright's own.
scripts/build-web.sh
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
ctest --test-dir build --output-on-failure -j"$(nproc)"
