#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace sim {

/// How both editions write a number: with the reader's decimal separator, a real minus sign, and
/// whole parts of five digits or more grouped in threes by a narrow no-break space (10 000), as
/// DIN 1333 and the SI brochure write them. Files for spreadsheets leave the grouping out.
struct NumberStyle
{
    std::string decimalSeparator = ",";
    bool groupThousands = true;
};

/// U+2212 MINUS SIGN, which stands before negative numbers.
inline constexpr std::string_view kMinusSign = "\xE2\x88\x92";
/// U+202F NARROW NO-BREAK SPACE: between the groups of digits, and between a number and its unit,
/// so that no line breaks inside a quantity.
inline constexpr std::string_view kNarrowSpace = "\xE2\x80\xAF";

/// The value with exactly `decimals` digits after the separator (none and no separator for 0),
/// rounded half away from zero on the double's exact value. A value that rounds to zero is
/// written without a sign; a value that is not finite as "–".
std::string FormatNumber(double value, int decimals, const NumberStyle& style = {});

/// The text with %1 … %9 replaced by the values, in one pass, so that a value which itself holds
/// "%1" stays as it is. A place without a value, and a "%" before anything else, stay.
std::string FillTemplate(std::string_view text, std::initializer_list<std::string_view> values);

} // namespace sim
