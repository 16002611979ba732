#pragma once

#include "RayTracer.h"

#include <array>
#include <vector>

namespace sim {

/// Time marks: dots on every ray where its electron has been flying for 0.1 ns, 0.2 ns, … since it
/// passed the model origin, as the legend says. Each ray's electrons fly at their own relativistic
/// speed βc, so ray i has a mark every βᵢ · c · 0.1 ns ≈ 29.9 mm of its path. At 6 MeV every β lies
/// within 0.3 % of the others: the marks of the five rays stay level however the momenta differ.

/// The time between two marks, in ns.
constexpr double kTimeMarkIntervalNs = 0.1;

/// The electrons' speed on this ray in units of c, from its momentum (its start speed in the model).
double RayBeta(const TracedPath& path);

/// The length of path, in mm, that this ray's electrons cover between two time marks.
double TimeMarkSpacingMm(const TracedPath& path);

/// The marks of one ray: the first after one interval, then one after every further interval.
using RayTimeMarks = std::vector<AreaPoint>;

/// The points of one ray's unrounded path at which its electron has travelled
/// βc · n · kTimeMarkIntervalNs from the model origin (n = 1, 2, …), while it is inside the area.
RayTimeMarks TimeMarkPoints(const TracedPath& path);

/// For each ray, the points of its unrounded path at which its electron has travelled
/// βᵢ · c · n · kTimeMarkIntervalNs from the model origin (n = 1, 2, …), interpolated along the path,
/// for as long as the ray is inside the area (−0.5 ≤ x < 719.5, −0.5 ≤ y < 569.5, the extent of its
/// pixels). Computed with +, −, ×, ÷ and √ only, so every edition gets the same points.
std::array<RayTimeMarks, kRayCount> TimeMarkPoints(const TracedPaths& paths);

} // namespace sim
