#pragma once

#include "Colour.h"

#include <vector>

namespace sim {

/// Width and height of the simulation area and of the field-map picture, in pixels.
constexpr int kAreaWidth = 720;
constexpr int kAreaHeight = 570;

/// The picture that says where the magnet is: the field acts wherever its pixel is not field-free.
class FieldMap
{
public:
    virtual ~FieldMap() = default;

    /// The colour of pixel (x, y), or CLR_INVALID for any point outside the picture.
    virtual TColor Pixels(int x, int y) const = 0;
};

/// True for the two colours that carry no field: white and the near-white RGB(254, 254, 254).
/// Every other value bears the field, CLR_INVALID included.
constexpr bool IsFieldFree(TColor colour)
{
    return colour == clWhite || colour == RGB(254, 254, 254);
}

/// A field map held as plain pixel data, row by row from the top-left corner.
class PixelFieldMap final : public FieldMap
{
public:
    /// Takes width × height colour values; a size that does not match gives an empty map.
    PixelFieldMap(int width, int height, std::vector<TColor> pixels);

    /// A map of the given size filled with one colour.
    static PixelFieldMap filled(int width, int height, TColor colour);

    TColor Pixels(int x, int y) const override;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Changes one pixel; points outside the picture are ignored.
    void setPixel(int x, int y, TColor colour);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TColor> pixels_;
};

} // namespace sim
