#pragma once

#include "TracedPath.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace sim {

/// A circle in area pixels (1 pixel = 1 mm).
struct Circle
{
    AreaPoint centre{0, 0};
    double radius = 0;
};

/// The least-squares circle through the points: the one whose sum of squared distances from the
/// points, |p − centre| − radius, is least (the geometric fit). Kåsa's algebraic fit gives the
/// start, and Gauss–Newton steps refine it. Only +, −, ×, ÷ and √, so every edition gets the same
/// circle. None for fewer than three points or points on one straight line.
std::optional<Circle> FitCircle(const std::vector<AreaPoint>& points);

/// The circle fitted to a ray's unrounded points on its arc in the field (TracedPath::fieldArc);
/// none when the field never acted on it or its arc is too short to tell a circle from a line.
std::optional<Circle> FitArc(const TracedPath& path);

} // namespace sim
