/*
 * Expands the run-length data into one colour per pixel and hands them over as a map.
 */
#include "BuiltInFieldMap.h"

#include <vector>

sim::PixelFieldMap builtInFieldMap()
{
    using namespace fieldmapdata;
    const std::size_t size = std::size_t(kWidth) * std::size_t(kHeight);
    std::vector<sim::TColor> pixels;
    pixels.reserve(size);
    int pos = 0;
    while (pos < kRunsSize) {
        const int index = kRuns[pos++];
        std::size_t length = 0;
        // Low group first: bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
        for (int shift = 0; pos < kRunsSize; shift += 7) {
            const unsigned char group = kRuns[pos++];
            length |= std::size_t(group & 0x7F) << shift;
            if (!(group & 0x80))
                break;
        }
        // Tested before the insert, so a bad run neither reads past the palette nor outgrows the
        // map.
        if (index >= kPaletteSize || pixels.size() + length > size)
            return sim::PixelFieldMap(0, 0, {});
        pixels.insert(pixels.end(), length, kPalette[index]);
    }
    return sim::PixelFieldMap(kWidth, kHeight, std::move(pixels));
}
