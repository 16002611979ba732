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
