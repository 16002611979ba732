#pragma once

#include "Motion.h"
#include "NumberFormat.h"

#include <array>
#include <string>

namespace sim {

/// The texts of the electrons in motion, composed once for both editions from data/de.json with
/// the numbers in the reader's style.

/// The flight time: "t = 1,25 ns".
std::string MotionTimeText(double t, const NumberStyle& style = {});
/// The same for screen readers: "Flugzeit 1,25 Nanosekunden".
std::string MotionTimeSpoken(double t, const NumberStyle& style = {});
/// The slow motion in words: "1 ns dauert 4 s".
std::string SlowMotionText(int secondsPerNs, const NumberStyle& style = {});

/// The arrows' names in their legend: the velocity's and the Lorentz force's.
std::string VelocityArrowName();
std::string ForceArrowName();
/// The legend's one sentence: at 120 % of p₀ the force is almost the same (the speed differs by less
/// than 0,2 %), and the path curves less, since the momentum is larger.
std::string SameForceSentence(const NumberStyle& style = {});

/// An electron's values, as a click on it shows them: its ray, v/c, p in MeV/c and F in pN (or
/// that none acts outside the field).
std::array<std::string, 4> ElectronValueTexts(const Electron& electron, const NumberStyle& style = {});

} // namespace sim
