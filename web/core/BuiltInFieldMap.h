#pragma once

#include "FieldMap.h"

/// The built-in field map as made at build time from assets/fieldmap.png by
/// web/tools/embed_fieldmap.py: a palette, and runs over the rows from the top-left corner, each a
/// palette index followed by its length in 7-bit groups, low group first.
namespace fieldmapdata {

extern const int kWidth;
extern const int kHeight;
extern const sim::TColor kPalette[];
extern const int kPaletteSize;
extern const unsigned char kRuns[];
extern const int kRunsSize;

} // namespace fieldmapdata

/// The built-in field map, decoded from those data. A map whose data do not add up to its size
/// comes out empty, so every lookup reads as field and the fault shows at once.
sim::PixelFieldMap builtInFieldMap();
