#pragma once

#include <cstdint>

namespace sim {

/// A colour value laid out as $00BBGGRR: red in the low byte, blue in the third.
using TColor = std::uint32_t;

/// What a pixel lookup outside the picture yields (-1 as a signed 32-bit number).
constexpr TColor CLR_INVALID = 0xFFFFFFFFu;

/// Pure blue, the colour of the rays.
constexpr TColor clBlue = 0xFF0000u;

/// Pure white, the field-free background.
constexpr TColor clWhite = 0xFFFFFFu;

/// Packs 8-bit red, green and blue into a colour value.
constexpr TColor RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}

constexpr std::uint8_t redOf(TColor c) { return std::uint8_t(c & 0xFFu); }
constexpr std::uint8_t greenOf(TColor c) { return std::uint8_t((c >> 8) & 0xFFu); }
constexpr std::uint8_t blueOf(TColor c) { return std::uint8_t((c >> 16) & 0xFFu); }

} // namespace sim
