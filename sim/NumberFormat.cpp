#include "NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace sim {

namespace {

// Digits printed after the point before rounding by hand. A double's decimal expansion is finite;
// this many digits decide every rounding at up to a few decimals exactly, ties included.
constexpr int kExactDigits = 60;
constexpr int kMostDecimals = 20;
constexpr int kFirstGroupedLength = 5;
constexpr std::string_view kNotANumber = "\xE2\x80\x93"; // – EN DASH

// The plain decimal digits of |value|, with kExactDigits after a '.'. printf writes the point of
// the C locale in force, which a toolkit may have set to the user's (a comma in German), so
// whatever stands between the whole digits and the fraction is replaced.
std::string plainDigits(double magnitude)
{
    const int length = std::snprintf(nullptr, 0, "%.*f", kExactDigits, magnitude);
    std::vector<char> buffer(std::size_t(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", kExactDigits, magnitude);
    const std::string printed(buffer.data(), std::size_t(length));
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t point = 0;
    while (point < printed.size() && isDigit(printed[point]))
        ++point;
    std::size_t fraction = point;
    while (fraction < printed.size() && !isDigit(printed[fraction]))
        ++fraction;
    return printed.substr(0, point) + '.' + printed.substr(fraction);
}

// Adds one to the last digit of a string of digits, carrying leftwards.
void incrementDigits(std::string& digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string grouped(const std::string& whole)
{
    if (whole.size() < std::size_t(kFirstGroupedLength))
        return whole;
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += kNarrowSpace;
        out += whole[i];
    }
    return out;
}

} // namespace

std::string FormatNumber(double value, int decimals, const NumberStyle& style)
{
    if (!std::isfinite(value))
        return std::string(kNotANumber);
    decimals = decimals < 0 ? 0 : decimals > kMostDecimals ? kMostDecimals : decimals;
    const std::string digits = plainDigits(std::fabs(value));
    const std::size_t point = digits.find('.');
    // All digits kept, without the point; then rounded half away from zero at the first digit dropped.
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, std::size_t(decimals));
    if (digits[point + 1 + std::size_t(decimals)] >= '5')
        incrementDigits(kept);
    const std::string whole = kept.substr(0, kept.size() - std::size_t(decimals));
    const std::string fraction = kept.substr(kept.size() - std::size_t(decimals));

    std::string out;
    if (value < 0 && kept.find_first_not_of('0') != std::string::npos)
        out += kMinusSign;
    out += style.groupThousands ? grouped(whole) : whole;
    if (decimals > 0)
        out += style.decimalSeparator + fraction;
    return out;
}

std::string FillTemplate(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const std::size_t place = std::size_t(next - '0');
        if (text[i] == '%' && next >= '1' && next <= '9' && place <= values.size()) {
            out += *(values.begin() + (place - 1));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace sim
