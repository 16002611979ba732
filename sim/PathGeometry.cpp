/*
 * Turns a run's fitted circles, traced paths and focus into the points and segments of two
 * drawings. Both public functions only read their arguments and match measurements to paths by ray
 * index, so the two must come from the same run. A ray without a circle or a fitted span is left
 * out of the circles, whereas the construction is returned whole or not at all.
 */
#include "PathGeometry.h"

#include <cmath>

namespace sim {

namespace {

AreaPoint Between(const AreaPoint& a, const AreaPoint& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The point of the line through `point` along `direction` nearest to `target`.
AreaPoint Nearest(const AreaPoint& point, const AreaPoint& direction, const AreaPoint& target)
{
    // The projection of the target on the direction, in units of the direction's length, so the
    // direction need not be normalised but must not be zero. From (0, 0) along (0, 2), the target
    // (3, 4) gives t = 8 / 4 = 2 and the point (0, 4).
    const double t = ((target.x - point.x) * direction.x + (target.y - point.y) * direction.y)
                     / (direction.x * direction.x + direction.y * direction.y);
    return {point.x + t * direction.x, point.y + t * direction.y};
}

// Where the line through a and b meets the line through `point` along `direction`; none when they
// are parallel.
std::optional<AreaPoint> Meeting(const AreaPoint& a, const AreaPoint& b, const AreaPoint& point, const AreaPoint& direction)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double denominator = dx * direction.y - dy * direction.x;
    // Zero for parallel lines, and also when a and b coincide. Only exact zero is caught: lines
    // that are nearly parallel meet far away.
    if (denominator == 0)
        return std::nullopt;
    // Counts from a in lengths of ab, and may pass b: for a (0, 0), b (0, 10) and a horizontal
    // line through (5, 20), s = -20 / -10 = 2, which gives (0, 20).
    const double s = ((point.x - a.x) * direction.y - (point.y - a.y) * direction.x) / denominator;
    return AreaPoint{a.x + s * dx, a.y + s * dy};
}

std::optional<CircleDrawing> DrawingOf(const Measurements& m, const TracedPaths& paths, std::size_t r)
{
    const std::optional<Circle>& circle = m.rays[r].circle;
    const std::optional<FittedSpan> span = FittedArcSpan(paths[r]);
    if (!circle || !span)
        return std::nullopt;
    const std::vector<AreaPoint>& points = paths[r].points;
    CircleDrawing d;
    d.ray = int(r) + 1;
    d.circle = *circle;
    d.arcStart = points[span->first];
    d.arcEnd = points[span->last];
    // This point gives only the direction of the radius. It can lie slightly off the fitted
    // circle, so its offset from the centre is scaled to the circle's radius: an offset of (3, 4)
    // with radius 10 becomes (6, 8).
    const AreaPoint& towards = points[(span->first + span->last) / 2];
    const double dx = towards.x - circle->centre.x, dy = towards.y - circle->centre.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    d.radius = {circle->centre,
                {circle->centre.x + circle->radius * dx / length, circle->centre.y + circle->radius * dy / length}};
    d.label = Between(d.radius.from, d.radius.to);
    return d;
}

} // namespace

std::vector<CircleDrawing> CircleDrawings(const Measurements& m, const TracedPaths& paths, bool everyRay)
{
    std::vector<CircleDrawing> drawings;
    // Rays that yield no drawing are skipped, so the list may be shorter than the rays or empty; a
    // drawing is identified by its `ray`, not by its place in the list.
    for (std::size_t r = 0; r < paths.size(); ++r)
        if (everyRay || r == kRayCount / 2)
            if (const std::optional<CircleDrawing> d = DrawingOf(m, paths, r))
                drawings.push_back(*d);
    return drawings;
}

std::optional<BarberConstruction> Construction(const Measurements& m, const TracedPaths& paths,
                                               const SliderPositions& positions)
{
    const TracedPath& middle = paths[kRayCount / 2];
    const std::optional<Circle>& circle = m.rays[kRayCount / 2].circle;
    // The code below dereferences the focus and the circle and takes the path's first point, so
    // this check has to stay ahead of it.
    if (positions.spread != 0 || positions.divergence <= 0 || !m.focus || !circle || middle.points.empty())
        return std::nullopt;
    BarberConstruction c;
    c.source = middle.points.front();
    c.centre = circle->centre;
    c.image = {m.focus->x, m.focus->row};
    const std::optional<AreaPoint> end = Meeting(c.source, c.centre, middle.exit.point, middle.exit.velocity);
    if (!end)
        return std::nullopt;
    c.line = {c.source, *end};
    // Source and centre cannot coincide here, since Meeting would have found no end for the line;
    // Nearest therefore has a direction to divide by.
    const AreaPoint onLine = Nearest(c.source, {c.centre.x - c.source.x, c.centre.y - c.source.y}, c.image);
    c.imageOffLineMm = std::sqrt((c.image.x - onLine.x) * (c.image.x - onLine.x) + (c.image.y - onLine.y) * (c.image.y - onLine.y));
    for (std::size_t r = 0; r < paths.size(); ++r) {
        const ExitLine& exit = paths[r].exit;
        c.exitRays[r] = {exit.point, Nearest(exit.point, exit.velocity, c.image)};
    }
    return c;
}

} // namespace sim
