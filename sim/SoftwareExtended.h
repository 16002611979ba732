#pragma once

#include "ExactDoubles.h"

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace sim {

/// The x87's 80-bit extended arithmetic at its default setting (a 64-bit significand, round to
/// nearest with ties to even) done with integers, for machines whose long double is another format.
/// It has exactly the operations the tracer needs: the exact value of a double, a product, a sum,
/// an integer quotient, rounding to a double, and Round(100 · x) for a pixel position.
///
/// The tracer's step operations (product, productPlus) first try ordinary doubles, which give the
/// same result wherever the exact value is clearly not near halfway between two doubles; that is
/// almost always, and far faster than 128-bit integers on machines that lack them.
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

    /// (a · b + c) evaluated as the tracer's expressions are: the product rounded to 64 bits, the
    /// sum rounded to 64 bits, then to a double. The same as (E(a) * E(b) + E(c)).toDouble().
    static double productPlus(double a, double b, double c)
    {
#if FLT_EVAL_METHOD == 0
        if (a == 0 || b == 0)
            return a * b + c; // the exact, signed zero plus c: one exact rounding, as the x87's
        double result;
        if (productPlusInDoubles(a, b, c, result))
            return result;
#endif
        return productPlusInIntegers(a, b, c);
    }

    /// (a · b) rounded to 64 bits, then to a double: (E(a) * E(b)).toDouble().
    static double product(double a, double b)
    {
#if FLT_EVAL_METHOD == 0
        double result;
        if (productInDoubles(a, b, result))
            return result;
#endif
        return productInIntegers(a, b);
    }

    /// Round(100 · x): nearest integer, an exact half to the even neighbour. The product needs at most
    /// 58 significant bits, so it is exact in the extended format and its rounding is that of the exact
    /// value, which integers give directly on every machine. Without branches: which way a position
    /// rounds is as good as random, and the tracer runs this twice per step.
    static int roundHundredfold(double x)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        const int biasedExponent = int((bits >> 52) & 0x7FF);
        assert((biasedExponent != 0 || (bits << 1) == 0) && biasedExponent != 0x7FF
               && "subnormal, infinite or NaN position");
        // 100 · x = 25 · significand · 2^(exponent + 2), with 25 · significand < 2^58. Any shift from 59
        // on leaves less than a half, so 63 stands for all of them; zero is among them.
        const std::uint64_t product = 25 * ((bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52));
        int shift = 1075 - 2 - biasedExponent;
        assert(shift > 27 && "position too far outside the area"); // |100 · x| < 2^30
        shift = shift < 63 ? shift : 63;
        // Adding just under a half, and the last kept bit, carries into that bit exactly when the rest
        // is above a half, or is a half and the kept bit odd: to nearest, ties to even.
        const std::uint64_t almostHalf = (std::uint64_t(1) << (shift - 1)) - 1;
        const int rounded = int((product + almostHalf + ((product >> shift) & 1)) >> shift);
        const int sign = -int(bits >> 63); // 0 or -1
        return (rounded ^ sign) - sign;
    }

private:
    using Wide = unsigned __int128;

    static constexpr std::uint64_t kHiddenBit = std::uint64_t(1) << 52;
    static constexpr std::uint64_t kFractionMask = kHiddenBit - 1;

    static constexpr Wide kHalf64 = Wide(1) << 63;

    // A double taken apart: ±significand · 2^exponent, significand 0 for zero, subnormals,
    // infinities and NaN, which the fast operations leave to the general ones.
    struct Unpacked
    {
        std::uint64_t significand;
        int exponent;
        bool negative;
    };

    // The usual case in doubles, which machines without a 128-bit multiplication (WebAssembly) do far
    // faster than the integer version. The exact product and sum are formed as pairs of doubles; the
    // 64-bit roundings move them by at most 2^-64 of the operands each. So unless the exact result
    // lies within that margin of halfway between two doubles, where the two roundings in a row may
    // decide otherwise than one, the result is the exact value rounded once, which the pairs give.
    // The callers take the integer version when these return false: near halfway, for zeros, and
    // for magnitudes where the pairs could lose bits to underflow or overflow.
    static constexpr double kMarginPerMagnitude = 0x1p-62; // twice what the 64-bit roundings can move
    static constexpr double kSmallest = 0x1p-900, kLargest = 0x1p900;

    static bool productInDoubles(double a, double b, double& result)
    {
        const exact::Pair p = exact::product(a, b);
        const double magnitude = std::fabs(p.rounded);
        const double margin = magnitude * kMarginPerMagnitude;
        result = p.rounded;
        return magnitude > kSmallest && magnitude < kLargest
            && std::fabs(p.rest) + margin < exact::halfGap(p.rounded);
    }

    static bool productPlusInDoubles(double a, double b, double c, double& result)
    {
        const exact::Pair p = exact::product(a, b);
        const exact::Pair s = exact::sum(p.rounded, c);
        const exact::Pair y = exact::sum(s.rounded, s.rest + p.rest); // the last sum's own error is in the margin
        const double magnitude = std::fabs(p.rounded);
        const double margin = (magnitude + std::fabs(c)) * kMarginPerMagnitude;
        result = y.rounded;
        return magnitude > kSmallest && magnitude < kLargest
            && std::fabs(y.rest) + margin < exact::halfGap(y.rounded);
    }

    // The same in integers, in one go and without a branch on how the roundings go where the
    // operands are non-zero and their magnitudes less than 2^63 apart (SoftwareExtended.cpp).
    static double productPlusInIntegers(double a, double b, double c);
    static double productInIntegers(double a, double b);

    // The cases the fast operations leave to the general ones (SoftwareExtended.cpp).
    static double productPlusInGeneral(double a, double b, double c);
    static double sumInGeneral(const SoftwareExtended& p, double c);
    static double productInGeneral(double a, double b);

    static Unpacked unpack(double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const int biasedExponent = int((bits >> 52) & 0x7FF);
        const bool ordinary = biasedExponent != 0 && biasedExponent != 0x7FF;
        return {ordinary ? (bits & kFractionMask) | kHiddenBit : 0, biasedExponent - 1075, (bits >> 63) != 0};
    }

    // The product of two 53-bit significands (105 or 106 bits) rounded to 64, nearest, ties to
    // even: adding just under a half and the last kept bit carries exactly when it should.
    static void roundedProduct(const Unpacked& a, const Unpacked& b, std::uint64_t& significand, int& exponent)
    {
        const Wide exact = Wide(a.significand) * b.significand;
        const std::uint64_t high = std::uint64_t(exact >> 64);
        const std::uint64_t low = std::uint64_t(exact);
        const int dropped = 41 + int(high >> 41); // 42 when the product has 106 bits
        std::uint64_t kept = (high << (64 - dropped)) | (low >> dropped);
        const std::uint64_t rest = low & ((std::uint64_t(1) << dropped) - 1);
        kept += (rest + (std::uint64_t(1) << (dropped - 1)) - 1 + (kept & 1)) >> dropped;
        const int carry = kept == 0 ? 1 : 0; // the rounding reached 2^64
        significand = kept | (std::uint64_t(carry) << 63);
        exponent = a.exponent + b.exponent + dropped + carry;
    }

    static double sumToDouble(const SoftwareExtended& p, const Unpacked& uc, double c)
    {
        // Both terms aligned on the lower exponent: the exact sum fits in 128 bits.
        const int distance = p.exponent_ - uc.exponent;
        if (p.significand_ == 0 || uc.significand == 0 || distance > 63 || distance < -63)
            return sumInGeneral(p, c);
        Wide product = p.significand_;
        Wide addend = uc.significand;
        int exponent;
        if (distance >= 0) {
            product <<= distance;
            exponent = uc.exponent;
        } else {
            addend <<= -distance;
            exponent = p.exponent_;
        }
        Wide sum;
        bool negative;
        if (p.negative_ == uc.negative) {
            sum = product + addend;
            negative = p.negative_;
        } else if (product >= addend) {
            sum = product - addend;
            negative = p.negative_;
        } else {
            sum = addend - product;
            negative = uc.negative;
        }
        if (sum == 0)
            return 0.0; // an exact cancellation is +0 when rounding to nearest
        // Leading bit to bit 127, then 64 bits to nearest, then 53.
        const int top = highestBit(sum);
        sum <<= 127 - top;
        std::uint64_t high = std::uint64_t(sum >> 64);
        high += std::uint64_t((Wide(std::uint64_t(sum)) + kHalf64 - 1 + (high & 1)) >> 64);
        exponent += top - 63;
        if (high == 0) { // the rounding carried out of the 64 bits
            high = std::uint64_t(1) << 63;
            ++exponent;
        }
        return packDouble(negative, high, exponent);
    }

    // ±significand · 2^exponent (bit 63 of the significand set) rounded to the nearest double.
    static double packDouble(bool negative, std::uint64_t significand, int exponent)
    {
        const std::uint64_t rest = significand & 0x7FF;
        // 0 to 2^53: a carry into bit 53 moves on into the exponent field below.
        const std::uint64_t kept = (significand >> 11) + ((rest + 0x3FF + ((significand >> 11) & 1)) >> 11);
        const int topExponent = exponent + 63;
        assert(topExponent >= -1022 && topExponent < 1023 && "result outside the normal doubles");
        const std::uint64_t bits = (std::uint64_t(negative) << 63)
            + (std::uint64_t(topExponent + 1023 - 1) << 52) + kept;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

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

} // namespace sim
