#pragma once

#include "SoftwareExtended.h"

#include <cfloat>

// The x87's 80-bit format is long double only with GCC and Clang on x86 (64-bit significand).
// Elsewhere long double is a double (MSVC), a 128-bit quad (aarch64, ppc64le, WebAssembly) or
// whatever -mlong-double-64/-128 makes of it: none of these gives the x87's roundings.
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define BAHNWENDER_HAS_X87_EXTENDED 1
#endif

namespace sim {

#ifdef BAHNWENDER_HAS_X87_EXTENDED
/// The x87's own extended arithmetic, with the operations of SoftwareExtended.
class X87Extended
{
public:
    X87Extended() = default;
    explicit X87Extended(double value) : value_(value) {}

    static X87Extended quotient(int numerator, int denominator)
    {
        return fromNative(static_cast<long double>(numerator) / denominator);
    }

    X87Extended operator-() const { return fromNative(-value_); }
    friend X87Extended operator*(X87Extended a, X87Extended b) { return fromNative(a.value_ * b.value_); }
    friend X87Extended operator+(X87Extended a, X87Extended b) { return fromNative(a.value_ + b.value_); }
    friend X87Extended operator-(X87Extended a, X87Extended b) { return fromNative(a.value_ - b.value_); }

    double toDouble() const { return double(value_); }

    /// (a · b + c) with the product and the sum in extended precision, then rounded to a double.
    static double productPlus(double a, double b, double c)
    {
        return double(static_cast<long double>(a) * b + c);
    }

    /// (a · b) in extended precision, then rounded to a double.
    static double product(double a, double b) { return double(static_cast<long double>(a) * b); }

    /// Round(100 · x), as SoftwareExtended::roundHundredfold gives it. The product is exact in 64
    /// bits. Adding 1.5 · 2^63 leaves no fraction bits in the significand, so the sum is rounded to
    /// an integer right there, half to even, and subtracting it again is exact; valid for
    /// |100 · x| < 2^62. A handful of instructions, where the integer version needs thirty.
    static int roundHundredfold(double x)
    {
        static_assert(LDBL_MANT_DIG == 64, "the shift needs the x87's 64-bit significand");
        constexpr long double kShift = 0x1.8p63L;
        const long double product = 100.0L * x;
        return int(double((product + kShift) - kShift));
    }

private:
    static X87Extended fromNative(long double value)
    {
        X87Extended result;
        result.value_ = value;
        return result;
    }

    long double value_ = 0;
};
#endif

/// The extended arithmetic of the tracer: the x87's own where the machine has it, unless the build
/// asks for the portable one; the integer implementation everywhere else. Both give the same bits.
#if defined(BAHNWENDER_HAS_X87_EXTENDED) && !defined(BAHNWENDER_PORTABLE_ARITHMETIC)
using Extended = X87Extended;
#else
using Extended = SoftwareExtended;
#endif

} // namespace sim
