#pragma once

#include "DrawingTarget.h"

#include <cstdint>
#include <vector>

namespace sim {

/// A drawing target that rasterises the rays into a caller's 32-bit pixel buffer, such as the
/// bits of a premultiplied ARGB image. It does not own the buffer.
///
/// Lines are one pixel wide and drawn as the classic line-to of a graphics device: every pixel from
/// the pen position up to, but not including, the end point, so a chain of segments sets each pixel
/// once and a zero-length segment sets none. Pixels outside the buffer are clipped.
///
/// The first Refresh clears the whole buffer; later ones clear only the pixels drawn since, which
/// keeps a run's cost proportional to the length of its rays rather than to the size of the area.
class RasterTarget final : public DrawingTarget
{
public:
    /// stridePixels is the distance from one row to the next, in pixels.
    RasterTarget(std::uint32_t* pixels, int width, int height, int stridePixels,
                 std::uint32_t clearValue = 0);

    void Refresh() override;
    void SetPen(int width, TColor colour) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override { lineTo(x, y); }
    void LinesTo(const PixelPoint* points, std::size_t count) override;

    /// The buffer indices of the pixels set since the last Refresh, in drawing order (a pixel that
    /// was set twice is listed twice). The next Refresh clears exactly these.
    const std::vector<int>& drawnPixels() const { return drawn_; }

    /// A colour value as an opaque 0xAARRGGBB pixel.
    static std::uint32_t toArgb(TColor colour);

private:
    void lineTo(int x, int y);
    void plot(int x, int y)
    {
        if (unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_)) {
            const int index = y * stride_ + x;
            pixels_[index] = penPixel_;
            drawn_.push_back(index);
        }
    }

    std::uint32_t* pixels_;
    int width_;
    int height_;
    int stride_;
    std::uint32_t clearValue_;
    std::uint32_t penPixel_ = toArgb(clBlue);
    int penX_ = 0;
    int penY_ = 0;
    bool wholeBufferUnknown_ = true;
    std::vector<int> drawn_; // indices of the pixels set since the last Refresh
};

} // namespace sim
