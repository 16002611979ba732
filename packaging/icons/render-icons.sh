#!/usr/bin/env bash
# Renders the icon's PNG sizes, the Windows .ico and the macOS .icns from bahnwender.svg. Run it after
# changing the SVG and commit what it writes, so that building the program needs no converter.
# Needs rsvg-convert (librsvg2-bin), convert (imagemagick) and png2icns (icnsutils).
set -euo pipefail
cd "$(dirname "$0")"

sizes=(16 32 48 64 128 192 256 512) # 192 and 512 for the browser edition's web app manifest
mkdir -p png
for size in "${sizes[@]}"; do
    # -strip: no time stamps in the files, so an unchanged SVG renders to unchanged PNGs.
    rsvg-convert --width "$size" --height "$size" bahnwender.svg \
        | convert png:- -strip "png32:png/bahnwender-$size.png"
done

convert png/bahnwender-{16,32,48,256}.png bahnwender.ico
png2icns bahnwender.icns png/bahnwender-{16,32,48,128,256}.png > /dev/null
echo "Rendered ${sizes[*]} px, bahnwender.ico and bahnwender.icns"
