/*
 * Turns pen moves and line segments into pixels by walking the longer axis of each segment, one
 * step per pixel. A line starts where the call before left the pen, so a new chain needs a MoveTo
 * first. Plotting and clearing meet in the list of drawn indices: plot extends it, and Refresh
 * empties it once the pixels are cleared.
 */
#include "RasterTarget.h"

#include <algorithm>
#include <cstdlib>

namespace sim {

RasterTarget::RasterTarget(std::uint32_t* pixels, int width, int height, int stridePixels,
                           std::uint32_t clearValue)
    : pixels_(pixels), width_(width), height_(height), stride_(stridePixels), clearValue_(clearValue)
{
}

std::uint32_t RasterTarget::toArgb(TColor colour)
{
    return 0xFF000000u | (std::uint32_t(redOf(colour)) << 16) | (std::uint32_t(greenOf(colour)) << 8)
        | std::uint32_t(blueOf(colour));
}

void RasterTarget::Refresh()
{
    if (wholeBufferUnknown_) {
        for (int y = 0; y < height_; ++y)
            std::fill_n(pixels_ + y * stride_, width_, clearValue_);
        wholeBufferUnknown_ = false;
    } else {
        for (const int index : drawn_)
            pixels_[index] = clearValue_;
    }
    // The list may be emptied only after the loop above has read it; its room stays for the next
    // run.
    drawn_.clear();
}

void RasterTarget::SetPen(int /*width: the rays are always one pixel wide*/, TColor colour)
{
    penPixel_ = toArgb(colour);
}

void RasterTarget::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void RasterTarget::LinesTo(const PixelPoint* points, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        lineTo(points[i].x, points[i].y);
}

void RasterTarget::lineTo(int x, int y)
{
    // Bresenham from the pen position; the end point itself is left for the next segment.
    const int dx = std::abs(x - penX_);
    const int dy = std::abs(y - penY_);
    const int stepX = x > penX_ ? 1 : -1;
    const int stepY = y > penY_ ? 1 : -1;
    int cx = penX_;
    int cy = penY_;
    if (dx >= dy) {
        // From (0, 0) to (4, 2) the error starts at 0 and the pixels are (0, 0), (1, 0), (2, 1)
        // and (3, 1); an error of exactly 0 stays in the row.
        int error = 2 * dy - dx;
        for (int n = 0; n < dx; ++n) {
            plot(cx, cy);
            if (error > 0) {
                cy += stepY;
                error -= 2 * dx;
            }
            error += 2 * dy;
            cx += stepX;
        }
    } else {
        int error = 2 * dx - dy;
        for (int n = 0; n < dy; ++n) {
            plot(cx, cy);
            if (error > 0) {
                cx += stepX;
                error -= 2 * dy;
            }
            error += 2 * dx;
            cy += stepY;
        }
    }
    penX_ = x;
    penY_ = y;
}

} // namespace sim
