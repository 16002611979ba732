/*
 * Turns what is typed into a slider's box into a position or a hint, and writes a slider's values
 * back as text. Reading runs from trimming through the number parser to a check against the values
 * at the slider's two end positions, and only then to the nearest position. That range is worked
 * out anew from the positions passed in, so the check and the hint agree on it. Nothing is kept
 * between calls.
 */
#include "TypedValues.h"

#include "SharedTexts.h"

#include <cstdint>

namespace sim {

namespace {

// Digits beyond these cannot change a double, and 10^19 still fits the integer they are read into.
constexpr int kMostSignificantDigits = 19;
// Up to 10^22 a power of ten is a double exactly, so one division or product rounds just once.
constexpr int kExactPowersOfTen = 22;
// A typed value counts as in range while it rounds into the range that the hint writes.
constexpr double kHalfShownUnit = 0.05;

// Spaces a box may hold around a number: ASCII ones, U+00A0 and U+202F.
constexpr std::string_view kSpaces[] = {" ", "\t", "\n", "\r", "\xC2\xA0", "\xE2\x80\xAF"};

// Returns a view into the caller's text. Kinds of space can be mixed, so passes repeat until one
// removes nothing: "\t 5" loses the tab in the first pass and the space in the second.
std::string_view Trimmed(std::string_view text)
{
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (std::string_view space : kSpaces) {
            if (text.size() >= space.size() && text.substr(0, space.size()) == space) {
                text.remove_prefix(space.size());
                trimmed = true;
            }
            // The size is tested again because the prefix step may have emptied the text; the
            // subtraction would then wrap around.
            if (text.size() >= space.size() && text.substr(text.size() - space.size()) == space) {
                text.remove_suffix(space.size());
                trimmed = true;
            }
        }
    }
    return text;
}

// Each product is exact up to 10^22; beyond that the steps may round. Exponent 0 gives 1.
double PowerOfTen(int exponent)
{
    double power = 1;
    for (int n = 0; n < exponent; ++n)
        power *= 10;
    return power;
}

struct Range
{
    double low;
    double high;
};

// The ends are not sorted: low comes from the first position, so callers rely on the value rising
// with the position.
Range ValueRange(Slider slider, const SliderPositions& positions)
{
    const PositionRange range = SliderPositionRange(slider);
    return {SliderValue(slider, WithPosition(slider, positions, range.first)),
            SliderValue(slider, WithPosition(slider, positions, range.last))};
}

// A bound as the hint writes it: one decimal, none where that would be ",0".
std::string Bound(double value, const NumberStyle& style)
{
    // Rounding comes first, so 9.96 becomes "10,0" and then "10", while 649.5 stays "649,5".
    const std::string tenths = FormatNumber(value, kSliderValueDecimals, style);
    const std::string noTenths = style.decimalSeparator + "0";
    if (tenths.size() > noTenths.size() && tenths.compare(tenths.size() - noTenths.size(), noTenths.size(), noTenths) == 0)
        return FormatNumber(value, 0, style);
    return tenths;
}

} // namespace

std::optional<double> ParseTypedNumber(std::string_view text)
{
    static constexpr std::string_view kMinus = "\xE2\x88\x92"; // U+2212, as the program writes it
    if (text.size() > kMostTypedBytes)
        return std::nullopt;
    text = Trimmed(text);
    bool negative = false;
    // This minus is three bytes long, so it is matched as a prefix. One sign at most is taken; a
    // second one fails as a non-digit below.
    if (text.substr(0, kMinus.size()) == kMinus) {
        negative = true;
        text.remove_prefix(kMinus.size());
    } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    std::uint64_t digits = 0;
    int significant = 0;
    int scale = 0; // the value is digits · 10^scale
    bool anyDigit = false, separator = false;
    for (const char c : text) {
        if (c == ',' || c == '.') {
            if (separator)
                return std::nullopt;
            separator = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        anyDigit = true;
        if (significant < kMostSignificantDigits) {
            // Leading zeros do not use up the digit limit. "0,05" ends with digits 5, significant
            // 1 and scale -2.
            if (digits != 0 || c != '0')
                ++significant;
            digits = digits * 10 + std::uint64_t(c - '0');
            scale -= separator ? 1 : 0;
        } else if (!separator) {
            // A dropped digit before the separator still makes the number ten times larger; one
            // after it changes nothing.
            ++scale;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    double value = double(digits);
    // Many zeros after the separator lead here: a scale of -25 is divided by 10^22 once and goes
    // on as -3.
    while (scale < -kExactPowersOfTen) {
        value /= PowerOfTen(kExactPowersOfTen);
        scale += kExactPowersOfTen;
    }
    // Negative powers of ten have no exact double, so "145,3" is computed as 1453 / 10 and not as
    // 1453 · 0.1.
    value = scale < 0 ? value / PowerOfTen(-scale) : value * PowerOfTen(scale);
    return negative ? -value : value;
}

TypedValue ReadTypedValue(Slider slider, std::string_view text, const SliderPositions& positions,
                          const NumberStyle& style)
{
    const std::optional<double> value = ParseTypedNumber(text);
    if (!value)
        return {std::nullopt, FillTemplate(texts::measure::typed::notANumber, {SliderRangeHint(slider, positions, style)})};
    const Range range = ValueRange(slider, positions);
    // With an upper end of 649.46 the hint says 649,5; typing just that must pass, and does, as
    // the limit is 649.51.
    if (*value < range.low - kHalfShownUnit || *value > range.high + kHalfShownUnit)
        return {std::nullopt, SliderRangeHint(slider, positions, style)};
    return {NearestPosition(slider, *value, positions), {}};
}

std::string SliderRangeHint(Slider slider, const SliderPositions& positions, const NumberStyle& style)
{
    const Range range = ValueRange(slider, positions);
    // Divergence is the fallback for whatever is neither field nor spread; a further slider would
    // need its own branch here and in SliderValueText.
    std::string_view text = texts::measure::typed::divergence;
    if (slider == Slider::Field)
        text = texts::measure::typed::field;
    else if (slider == Slider::Spread)
        text = texts::measure::typed::spread;
    return FillTemplate(text, {Bound(range.low, style), Bound(range.high, style)});
}

// Unlike Bound, this keeps a final ",0", so 10 reads "10,0".
std::string SliderValueNumber(Slider slider, const SliderPositions& positions, const NumberStyle& style)
{
    return FormatNumber(SliderValue(slider, positions), kSliderValueDecimals, style);
}

std::string SliderValueText(Slider slider, const SliderPositions& positions, const NumberStyle& style)
{
    std::string_view text = texts::measure::spoken::divergence;
    if (slider == Slider::Field)
        text = texts::measure::spoken::field;
    else if (slider == Slider::Spread)
        text = texts::measure::spoken::spread;
    return FillTemplate(text, {SliderValueNumber(slider, positions, style)});
}

} // namespace sim
