#pragma once

namespace sim {

/// The electrons of the model. The middle ray carries electrons of kinetic energy 6 MeV; every ray's
/// momentum is in proportion to its model speed, so ray i has p = p₀ · |vᵢ| / 3. Their real speed
/// follows from the momentum relativistically: at 6 MeV all of them fly at nearly c.

constexpr double kElectronRestEnergyMeV = 0.51099895;
constexpr double kKineticEnergyMeV = 6.0;
/// Speed of light in m/s: turns a momentum in MeV/c into a rigidity in T·m.
constexpr double kSpeedOfLight = 299792458.0;
/// The same in mm per ns, the units of the picture (1 pixel = 1 mm) and of the time marks.
constexpr double kSpeedOfLightMmPerNs = 299.792458;
/// The middle ray's speed in model units, which stands for p₀.
constexpr double kMiddleModelSpeed = 3.0;

/// Momentum of the middle ray, in MeV/c: p₀c = √(E(E + 2mₑc²)) for the kinetic energy E.
double MiddleMomentumMeV();

/// A ray's momentum in % of p₀, from its model speed.
double MomentumPercent(double modelSpeed);

/// A momentum in MeV/c of a ray whose momentum is `momentumPercent` % of p₀.
double MomentumMeV(double momentumPercent);

/// The electron's speed in units of c at momentum p (MeV/c): β = pc / √((pc)² + (mₑc²)²).
double Beta(double momentumMeV);

/// The electron's kinetic energy in MeV at momentum p (MeV/c): E_kin = √((pc)² + (mₑc²)²) − mₑc².
double KineticEnergyMeV(double momentumMeV);

} // namespace sim
