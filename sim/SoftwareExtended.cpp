#include "SoftwareExtended.h"

namespace sim {

// Out of line, so that the fast operations stay small enough to be inlined into the tracer's loop.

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
