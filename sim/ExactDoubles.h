#pragma once

#include <cstdint>
#include <cstring>

namespace sim {

/// Error-free transformations of doubles: a product or a sum as the rounded double plus the exact
/// remainder, with nothing but ordinary double operations (no fused multiply-add, which WebAssembly
/// lacks). Exact for operands and results far from overflow and underflow, which callers check.
/// They need doubles that are rounded to 53 bits at every operation (FLT_EVAL_METHOD == 0) and no
/// contraction of a · b + c into one operation (-ffp-contract=off).
namespace exact {

struct Pair
{
    double rounded; ///< the operation's result as a double
    double rest;    ///< exactly what that rounding dropped
};

/// a = high + low with high and low of at most 26 significant bits each (Veltkamp's split).
inline Pair split(double a)
{
    const double scaled = 134217729.0 * a; // 2^27 + 1
    const double high = scaled - (scaled - a);
    return {high, a - high};
}

/// a · b = rounded + rest exactly (Dekker's product).
inline Pair product(double a, double b)
{
    const Pair x = split(a), y = split(b);
    const double rounded = a * b;
    const double rest = (((x.rounded * y.rounded - rounded) + x.rounded * y.rest) + x.rest * y.rounded) + x.rest * y.rest;
    return {rounded, rest};
}

/// a + b = rounded + rest exactly (Knuth's sum), whatever the magnitudes.
inline Pair sum(double a, double b)
{
    const double rounded = a + b;
    const double bPart = rounded - a;
    const double rest = (a - (rounded - bPart)) + (b - bPart);
    return {rounded, rest};
}

/// Half the distance from the normal double y to its nearer neighbour: every value closer to y than
/// this rounds to y. Zero for zero (and meaningless for subnormals, infinities and NaN).
inline double halfGap(double y)
{
    std::uint64_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    const std::uint64_t powerBits = bits & 0x7FF0000000000000u; // 2^exponent of y
    double power;
    std::memcpy(&power, &powerBits, sizeof power);
    // Below a power of two the doubles lie twice as close.
    const bool powerOfTwo = (bits & 0x000FFFFFFFFFFFFFu) == 0;
    return power * (powerOfTwo ? 0x1p-54 : 0x1p-53);
}

} // namespace exact
} // namespace sim
