#!/usr/bin/env bash
# Builds the browser edition: build-web/bahnwender.html, one file that is the whole program (open it
# from a folder or a USB stick, or serve it), and beside it the manifest, the icons and the service
# worker that a web server hands out with it so the page can be installed and used offline.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Debian's emscripten runs its tools with the system's node, which looks for its modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S web -B build-web/core -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-web/core -j"$(nproc)"
python3 web/tools/build_page.py --core build-web/core/bahnwender-core.js --out build-web
# The header a school server may send to allow this page and nothing else (see README).
python3 web/tools/content_security_policy.py build-web/bahnwender.html build-web/content-security-policy.txt
