/*
 * Computes a · b and a · b + c with integers when the shortcut in doubles gives no result. The
 * integer versions round each step to 64 bits before the final rounding to a double; zero factors
 * go on to the general versions, which chain the class's operators.
 */
#include "SoftwareExtended.h"

namespace sim {

// Out of line, so that the fast operations stay small enough to be inlined into the tracer's loop.

double SoftwareExtended::productPlusInIntegers(double a, double b, double c)
{
    const Unpacked ua = unpack(a), ub = unpack(b), uc = unpack(c);
    // roundedProduct counts on both hidden bits being set, which a zero lacks.
    if (ua.significand == 0 || ub.significand == 0)
        return productPlusInGeneral(a, b, c);
    SoftwareExtended product;
    product.negative_ = ua.negative != ub.negative;
    roundedProduct(ua, ub, product.significand_, product.exponent_);
    // The whole c goes along for sumInGeneral, which needs it when c is zero or the exponents lie
    // over 63 apart.
    return sumToDouble(product, uc, c);
}

double SoftwareExtended::productInIntegers(double a, double b)
{
    const Unpacked ua = unpack(a), ub = unpack(b);
    if (ua.significand == 0 || ub.significand == 0)
        return productInGeneral(a, b);
    std::uint64_t significand;
    int exponent;
    roundedProduct(ua, ub, significand, exponent);
    return packDouble(ua.negative != ub.negative, significand, exponent);
}

double SoftwareExtended::productPlusInGeneral(double a, double b, double c)
{
    return (SoftwareExtended(a) * SoftwareExtended(b) + SoftwareExtended(c)).toDouble();
}

double SoftwareExtended::sumInGeneral(const SoftwareExtended& p, double c)
{
    return (p + SoftwareExtended(c)).toDouble();
}

double SoftwareExtended::productInGeneral(double a, double b)
{
    return (SoftwareExtended(a) * SoftwareExtended(b)).toDouble();
}

} // namespace sim
