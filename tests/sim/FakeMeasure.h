#pragma once

#include "Scene.h"

#include <string>

// Measures texts as a font whose every character is 0.6 of its pixel size wide: enough to check
// where the core places texts, without a font.
class FakeMeasure final : public sim::TextMeasure
{
public:
    double width(const std::string& text, const sim::Font& font) const override
    {
        double characters = 0;
        for (unsigned char c : text)
            characters += (c & 0xC0) != 0x80; // code points, not bytes
        return 0.6 * font.pixelSize * characters;
    }
    double lineHeight(const sim::Font& font) const override { return 1.2 * font.pixelSize; }
};
