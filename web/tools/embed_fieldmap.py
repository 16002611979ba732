#!/usr/bin/env python3
"""Turns assets/fieldmap.png into a C++ source file for the browser edition's core.

The picture is decoded here, at build time, with the standard library only, and stored as a
palette and runs of palette indices: the map is made of a few large areas of one colour, so the
runs take a few kilobytes where the raw pixels would take more than one megabyte.

Usage: embed_fieldmap.py PICTURE.png OUT.cpp
"""
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
COLOUR_TYPE_RGB = 2
COLOUR_TYPE_RGBA = 6


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(data):
    """The pixels of an 8-bit RGB or RGBA PNG without interlacing, as rows of (r, g, b) tuples."""
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG file")
    pos = len(PNG_SIGNATURE)
    header = None
    compressed = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (COLOUR_TYPE_RGB, COLOUR_TYPE_RGBA) or interlace:
        raise ValueError("only 8-bit RGB or RGBA pictures without interlacing are supported")
    channels = 3 if colour_type == COLOUR_TYPE_RGB else 4
    stride = width * channels
    raw = zlib.decompress(compressed)
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            up_left = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                line[x] = (line[x] + paeth(left, up, up_left)) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown filter {kind} in row {y}")
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return width, height, rows


def runs_of(width, rows):
    """Palette and runs (palette index, length) over the rows in order; runs may cross rows."""
    palette = []
    index_of = {}
    runs = []
    for row in rows:
        for colour in row:
            if colour not in index_of:
                index_of[colour] = len(palette)
                palette.append(colour)
            index = index_of[colour]
            if runs and runs[-1][0] == index:
                runs[-1][1] += 1
            else:
                runs.append([index, 1])
    return palette, runs


def main():
    picture, out = sys.argv[1], sys.argv[2]
    with open(picture, "rb") as f:
        width, height, rows = decode_png(f.read())
    palette, runs = runs_of(width, rows)
    if len(palette) > 256:
        raise SystemExit(f"{picture}: {len(palette)} colours, at most 256 fit the encoding")
    # Each run: the palette index, then the length in 7-bit groups, low group first.
    encoded = bytearray()
    for index, length in runs:
        encoded.append(index)
        while True:
            group = length & 0x7F
            length >>= 7
            encoded.append(group | (0x80 if length else 0))
            if not length:
                break
    colours = ", ".join(f"0x{r | g << 8 | b << 16:06X}u" for r, g, b in palette)
    data = ",".join(str(b) for b in encoded)
    with open(out, "w", encoding="utf-8") as f:
        f.write(f"""// Made by web/tools/embed_fieldmap.py from assets/fieldmap.png; do not edit.
#include "BuiltInFieldMap.h"

namespace fieldmapdata {{

const int kWidth = {width};
const int kHeight = {height};
const sim::TColor kPalette[] = {{{colours}}};
const int kPaletteSize = {len(palette)};
const unsigned char kRuns[] = {{{data}}};
const int kRunsSize = {len(encoded)};

}} // namespace fieldmapdata
""")


if __name__ == "__main__":
    main()
