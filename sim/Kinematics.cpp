#include "Kinematics.h"

#include <cmath>

namespace sim {

// Only +, −, ×, ÷ and √, which IEEE arithmetic rounds alike everywhere: the time marks built on
// these land on the same points in every edition.

double MiddleMomentumMeV()
{
    return std::sqrt(kKineticEnergyMeV * (kKineticEnergyMeV + 2.0 * kElectronRestEnergyMeV));
}

double MomentumPercent(double modelSpeed)
{
    return 100.0 * modelSpeed / kMiddleModelSpeed;
}

double MomentumMeV(double momentumPercent)
{
    return MiddleMomentumMeV() * momentumPercent / 100.0;
}

double Beta(double momentumMeV)
{
    return momentumMeV / std::sqrt(momentumMeV * momentumMeV + kElectronRestEnergyMeV * kElectronRestEnergyMeV);
}

double KineticEnergyMeV(double momentumMeV)
{
    return std::sqrt(momentumMeV * momentumMeV + kElectronRestEnergyMeV * kElectronRestEnergyMeV) - kElectronRestEnergyMeV;
}

} // namespace sim
