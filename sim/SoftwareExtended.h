#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <utility>

namespace sim {

/// The x87's 80-bit extended arithmetic at its default setting (a 64-bit significand, round to
/// nearest with ties to even) done with integers, for machines whose long double is another format.
/// It has exactly the operations the tracer needs: the exact value of a double, a product, a sum,
/// an integer quotient, and rounding to a double.
///
/// Why no special case can arise. The tracer's inputs are bounded (|k| ≤ 9, s ≤ 0.3, d ≤ 0.1,
/// dt = 0.002) and a ray ends one step after it leaves the area, so:
/// - Large values: a ray's speed starts between 2.4 and 3.6 and grows by the factor
///   √(1 + (k·dt)²) per step in the field; before it reaches 100 its circle (100·|v|/|k| pixels)
///   no longer fits into the area, so |v| < 100, |a| < 900 and |x|, |y| < 10. Nothing comes near
///   an overflow of either format, and without overflow no infinity or NaN can appear (the only
///   division is by the constant 1000).
/// - Small values: a velocity component can only become small by cancellation in the field,
///   v ← ±k·dt·v' + v, where |k·dt·v'| ≥ 0.001 · 0.002 · 1.7 > 2^-19 for the larger component v';
///   a sum that nearly cancels is exact and a multiple of the operands' last place, so a non-zero
///   component stays above 2^-19 · 2^-64 = 2^-83. The same reasoning gives positions and products
///   above 2^-170 unless zero. Doubles go down to 2^-1022 before they turn subnormal.
/// Debug builds check both ends anyway, on every conversion to and from a double.
class SoftwareExtended
{
public:
    SoftwareExtended() = default; ///< +0

    /// The exact value of a finite, normal double (or zero).
    explicit SoftwareExtended(double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        negative_ = (bits >> 63) != 0;
        const int biasedExponent = int((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & kFractionMask;
        if (biasedExponent == 0 && fraction == 0)
            return;
        assert(biasedExponent != 0 && biasedExponent != 0x7FF && "subnormal, infinite or NaN operand");
        significand_ = (fraction | kHiddenBit) << 11;
        exponent_ = biasedExponent - 1023 - 63;
    }

    /// numerator / denominator, rounded once, as the x87 divides two integers.
    static SoftwareExtended quotient(int numerator, int denominator)
    {
        assert(denominator > 0);
        if (numerator == 0)
            return SoftwareExtended();
        const std::uint64_t magnitude = numerator < 0 ? 0 - std::uint64_t(numerator) : std::uint64_t(numerator);
        // Shifted so far that the quotient has at least 65 bits: its rounding then sees the remainder.
        const Wide dividend = Wide(magnitude) << 96;
        return rounded(numerator < 0, dividend / unsigned(denominator), -96,
                       dividend % unsigned(denominator) != 0);
    }

    SoftwareExtended operator-() const
    {
        SoftwareExtended negated = *this;
        negated.negative_ = !negative_;
        return negated;
    }

    friend SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b)
    {
        const bool negative = a.negative_ != b.negative_;
        if (a.significand_ == 0 || b.significand_ == 0)
            return zero(negative);
        return rounded(negative, Wide(a.significand_) * b.significand_, a.exponent_ + b.exponent_, false);
    }

    friend SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b)
    {
        if (b.significand_ == 0)
            return a.significand_ == 0 ? zero(a.negative_ && b.negative_) : a;
        if (a.significand_ == 0)
            return b;
        if (a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ < b.significand_))
            std::swap(a, b);
        // Both significands with 62 bits of room below, so that a sum or difference keeps the bits
        // that decide its rounding; whatever is shifted out further only says "inexact".
        const Wide larger = Wide(a.significand_) << 62;
        Wide smaller = Wide(b.significand_) << 62;
        const int distance = a.exponent_ - b.exponent_;
        bool inexact = false;
        if (distance >= 126) {
            smaller = 0;
            inexact = true;
        } else if (distance > 0) {
            inexact = (smaller & ((Wide(1) << distance) - 1)) != 0;
            smaller >>= distance;
        }
        const int exponent = a.exponent_ - 62;
        if (a.negative_ == b.negative_)
            return rounded(a.negative_, larger + smaller, exponent, inexact);
        // A lost part of the smaller operand makes the exact difference a little less than
        // larger − smaller: one unit less plus a positive fraction, which "inexact" stands for.
        const Wide difference = larger - smaller - (inexact ? 1 : 0);
        if (difference == 0)
            return SoftwareExtended(); // an exact cancellation is +0 when rounding to nearest
        return rounded(a.negative_, difference, exponent, inexact);
    }

    friend SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b) { return a + -b; }

    /// Rounded to the nearest double, ties to even.
    double toDouble() const
    {
        std::uint64_t bits = std::uint64_t(negative_) << 63;
        if (significand_ != 0) {
            std::uint64_t kept = significand_ >> 11;
            const std::uint64_t rest = significand_ & 0x7FF;
            int topExponent = exponent_ + 63;
            if (rest > 0x400 || (rest == 0x400 && (kept & 1) != 0)) {
                if (++kept == kHiddenBit << 1) {
                    kept >>= 1;
                    ++topExponent;
                }
            }
            assert(topExponent >= -1022 && topExponent <= 1023 && "result outside the normal doubles");
            bits |= std::uint64_t(topExponent + 1023) << 52 | (kept & kFractionMask);
        }
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    using Wide = unsigned __int128;

    static constexpr std::uint64_t kHiddenBit = std::uint64_t(1) << 52;
    static constexpr std::uint64_t kFractionMask = kHiddenBit - 1;

    static SoftwareExtended zero(bool negative)
    {
        SoftwareExtended value;
        value.negative_ = negative;
        return value;
    }

    static int highestBit(Wide value)
    {
        const std::uint64_t high = std::uint64_t(value >> 64);
        return high != 0 ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(std::uint64_t(value));
    }

    // magnitude · 2^exponent (magnitude > 0), plus a fraction of its lowest bit when inexact,
    // rounded to 64 significant bits, nearest, ties to even.
    static SoftwareExtended rounded(bool negative, Wide magnitude, int exponent, bool inexact)
    {
        SoftwareExtended result;
        result.negative_ = negative;
        const int top = highestBit(magnitude);
        if (top <= 63) {
            assert(!inexact); // every caller keeps more than 64 bits when something was lost
            result.significand_ = std::uint64_t(magnitude) << (63 - top);
            result.exponent_ = exponent - (63 - top);
        } else {
            const int shift = top - 63;
            std::uint64_t kept = std::uint64_t(magnitude >> shift);
            const Wide rest = magnitude & ((Wide(1) << shift) - 1);
            const Wide half = Wide(1) << (shift - 1);
            exponent += shift;
            if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) {
                if (++kept == 0) {
                    kept = std::uint64_t(1) << 63;
                    ++exponent;
                }
            }
            result.significand_ = kept;
            result.exponent_ = exponent;
        }
        assert(result.exponent_ + 63 >= -16382 && result.exponent_ + 63 <= 16383 && "extended overflow");
        return result;
    }

    std::uint64_t significand_ = 0; // 0, or normalised with bit 63 set
    int exponent_ = 0;               // the value is ±significand_ · 2^exponent_
    bool negative_ = false;
};

/// Round(100 · x): nearest integer, an exact half to the even neighbour. The product needs at most
/// 58 significant bits, so it is exact in the extended format and its rounding is that of the exact
/// value, which integers give directly on every machine.
inline int roundHundredfold(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biasedExponent = int((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    if (biasedExponent == 0 && fraction == 0)
        return 0;
    assert(biasedExponent != 0 && biasedExponent != 0x7FF && "subnormal, infinite or NaN position");
    // 100 · x = 25 · significand · 2^(exponent + 2), with 25 · significand < 2^58.
    const std::uint64_t product = 25 * (fraction | (std::uint64_t(1) << 52));
    const int shift = 1075 - 2 - biasedExponent;
    assert(shift > 27 && "position too far outside the area"); // |100 · x| < 2^30
    if (shift >= 64)
        return 0; // |100 · x| < 1/4
    const std::uint64_t whole = product >> shift;
    const std::uint64_t rest = product & ((std::uint64_t(1) << shift) - 1);
    const std::uint64_t half = std::uint64_t(1) << (shift - 1);
    const int rounded = int(whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0));
    return (bits >> 63) != 0 ? -rounded : rounded;
}

} // namespace sim
