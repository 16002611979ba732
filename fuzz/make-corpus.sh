#!/usr/bin/env bash
# Writes the seed corpus: six bytes for the slider positions (three little-endian 16-bit numbers,
# taken modulo their ranges), then a picture. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
out=corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# field, spread, divergence as the six leading bytes
positions() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"
              printf "\\x$(printf %02x $(($2 & 255)))\\x$(printf %02x $(($2 >> 8)))"
              printf "\\x$(printf %02x $(($3 & 255)))\\x$(printf %02x $(($3 >> 8)))"; }
png() { convert -size "$1" "xc:$2" -strip -define png:exclude-chunks=date,time "png:$work/picture.png"; }

mkdir -p "$out"
png 720x570 white;        { positions 2013 0 100; cat "$work/picture.png"; } > "$out/white-720x570"
png 720x570 'rgb(128,128,128)'; { positions 4960 0 0; cat "$work/picture.png"; } > "$out/grey-720x570"
png 64x48 white;          { positions 2013 0 0; cat "$work/picture.png"; } > "$out/white-64x48"
{ positions 2013 0 100; cat ../assets/fieldmap.png; } > "$out/fieldmap"
# GIF has no checksums, so a mutated GIF still decodes and the tracer sees ever new field maps.
convert ../assets/fieldmap.png -colors 4 -strip "gif:$work/picture.gif"
{ positions 2013 0 100; cat "$work/picture.gif"; } > "$out/fieldmap-gif"
convert -size 720x570 xc:white -fill 'rgb(128,128,128)' -draw 'circle 400,300 400,120' \
    -fill white -draw 'circle 400,300 400,200' -colors 2 -strip "gif:$work/picture.gif"
{ positions 3000 150 50; cat "$work/picture.gif"; } > "$out/ring-gif"
{ positions 9000 300 100; head -c 1500 ../assets/fieldmap.png; } > "$out/fieldmap-truncated"
