#pragma once

#include "NumberFormat.h"
#include "SliderUnits.h"

#include <optional>
#include <string>
#include <string_view>

namespace sim {

/// Values typed into the sliders' boxes and told to assistive technology, in the sliders' units
/// (SliderUnits.h), with one decimal.

/// The decimals a box shows and a spoken value has.
constexpr int kSliderValueDecimals = 1;

/// The longest text, spaces included, that is read as a number: far more than any value needs.
/// Longer text is no number, whatever it holds, so that a front end that cuts what it hands over
/// anywhere beyond this length (the page's engine at 4 095 bytes, a Qt box at 32 767 characters)
/// gets the same answer as one that hands over everything.
constexpr std::size_t kMostTypedBytes = 64;

/// A number as a person types it: optional spaces around it, an optional sign (+, - or −), digits
/// with at most one decimal comma or point, at least one digit, all within kMostTypedBytes. No
/// thousands separators, no exponent, no unit: "1.000" is one, "1e3" and "1 000" are no numbers.
/// The same bits on every machine: the digits are read as an integer and scaled by a power of ten,
/// which for up to 15 significant digits is one correctly rounded division or product.
std::optional<double> ParseTypedNumber(std::string_view text);

/// What typing into a slider's box does: the position it moves to, or the hint it shows instead.
struct TypedValue
{
    std::optional<int> position;
    std::string hint; ///< empty when accepted
};

/// The slider's position nearest to the typed value in the slider's unit, the other sliders as in
/// `positions`. A value outside the slider's range (as the hint writes it, to one decimal), or text
/// that is no number, moves nothing and gives a short German hint such as "B zwischen 0 und
/// 649,5 mT".
TypedValue ReadTypedValue(Slider slider, std::string_view text, const SliderPositions& positions,
                          const NumberStyle& style = {});

/// The hint naming the slider's range in its unit: "B zwischen 0 und 649,5 mT".
std::string SliderRangeHint(Slider slider, const SliderPositions& positions, const NumberStyle& style = {});

/// The number a box shows for the slider's value: "145,3".
std::string SliderValueNumber(Slider slider, const SliderPositions& positions, const NumberStyle& style = {});

/// The slider's value as a screen reader says it: "145,3 Millitesla", "10,0 Prozent",
/// "plus minus 3,8 Grad".
std::string SliderValueText(Slider slider, const SliderPositions& positions, const NumberStyle& style = {});

} // namespace sim
