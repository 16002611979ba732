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

/// The points of a path that FitArc fits: indices into TracedPath::points, both included.
struct FittedSpan
{
    std::size_t first = 0;
    std::size_t last = 0;
};

/// The points FitArc fits (see there); none when the field never acted on the ray.
std::optional<FittedSpan> FittedArcSpan(const TracedPath& path);

/// The circle fitted to a ray's unrounded points on its arc in the field (TracedPath::fieldArc),
/// from where the field begins to act to where it has turned the ray through a quarter turn, as
/// the 90° magnet does, or to the arc's end before that. Over a longer arc the stepwise
/// integration, whose speed grows a little with every step, makes the path a widening spiral.
/// None when the field never acted on the ray.
std::optional<Circle> FitArc(const TracedPath& path);

} // namespace sim
