#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program, skipping those already there.
set -euo pipefail

packages=(
    # build
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # the QR code of "Link teilen"
    libqrencode-dev
    # Qt's own texts (a slider's context menu) in German
    qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    # the fuzz target: clang with its libFuzzer and sanitizer runtimes
    clang libclang-rt-14-dev
    # the German locale a test makes for the C library (localedef's sources)
    locales
    # fonts, so text renders on a bare machine
    fonts-dejavu-core fonts-liberation
    # window tests and screenshots under a virtual X server
    xvfb xauth xdotool x11-utils imagemagick
    # the browser edition in Firefox and in WebKit (WebKitWebDriver with WebKitGTK's MiniBrowser) on a
    # virtual X server
    firefox-esr webkit2gtk-driver
    # the window's restored frame under a window manager (tests/e2e/window_frame_e2e.sh)
    openbox wmctrl
    # the install rules and the Debian package (scripts/test-packaging.sh)
    desktop-file-utils appstream dpkg-dev file
    # the browser edition (scripts/build-web.sh) and its tests in a browser
    emscripten esbuild python3 chromium
    # the series' CSV file opened by a spreadsheet (tests/series/check_csv.py)
    libreoffice-calc-nogui
)
# Node.js and npm for the browser tests, from Debian unless a node is installed already (as one
# from another source, whose own npm Debian's package would clash with).
command -v node > /dev/null || packages+=(nodejs npm)
# Re-rendering the icon (packaging/icons/render-icons.sh) also needs librsvg2-bin and icnsutils; the
# rendered files are committed, so building does not.

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
