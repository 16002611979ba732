/*
 * Keeps the picture in one row-by-row array, indexed only after a bounds check against width_ and
 * height_.
 */
#include "FieldMap.h"

#include <utility>

namespace sim {

PixelFieldMap::PixelFieldMap(int width, int height, std::vector<TColor> pixels)
{
    // On a mismatch the size stays 0 × 0, so every later lookup yields CLR_INVALID.
    if (width > 0 && height > 0 && pixels.size() == std::size_t(width) * std::size_t(height)) {
        width_ = width;
        height_ = height;
        pixels_ = std::move(pixels);
    }
}

PixelFieldMap PixelFieldMap::filled(int width, int height, TColor colour)
{
    // Checked before the conversion to std::size_t, which would turn a negative size into a huge
    // allocation.
    if (width <= 0 || height <= 0)
        return PixelFieldMap(0, 0, {});
    return PixelFieldMap(width, height, std::vector<TColor>(std::size_t(width) * std::size_t(height), colour));
}

TColor PixelFieldMap::Pixels(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

void PixelFieldMap::setPixel(int x, int y, TColor colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = colour;
}

} // namespace sim
