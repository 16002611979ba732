#pragma once

#include "CircleFit.h"
#include "Measurements.h"
#include "RayTracer.h"

#include <array>
#include <optional>
#include <vector>

namespace sim {

/// The geometry of the drawings "Kreisbahn" and "Konstruktion", in area pixels (1 pixel = 1 mm),
/// from a run's measurements and its unrounded paths: the numbers the scene draws, nothing drawn.

/// A straight piece from one point to another.
struct Segment
{
    AreaPoint from{0, 0};
    AreaPoint to{0, 0};
};

/// "Kreisbahn" for one ray: the circle fitted to its path in the field and its radius.
struct CircleDrawing
{
    int ray = 0;             ///< 1 to 5, for the ray's pen
    Circle circle;           ///< the fitted circle; its centre is marked
    AreaPoint arcStart{0, 0}; ///< the first point of the path the circle is fitted to
    AreaPoint arcEnd{0, 0};   ///< the last of them
    Segment radius;          ///< from the centre to the circle, towards the middle of the fitted points
    AreaPoint label{0, 0};    ///< the middle of the radius, beside which its length is written
};

/// The circles of the middle ray alone, or of every ray that the field bent, ray 1 first.
std::vector<CircleDrawing> CircleDrawings(const Measurements& m, const TracedPaths& paths, bool everyRay);

/// "Konstruktion": Barber's rule for a divergent beam of equal momenta. The source, the middle
/// ray's centre of curvature and the image lie on one straight line; the exit rays, continued,
/// meet in the image.
struct BarberConstruction
{
    AreaPoint source{0, 0}; ///< where the rays diverge from: the model origin, pixel (100, 92)
    AreaPoint centre{0, 0}; ///< the middle ray's centre of curvature (its fitted circle's centre)
    AreaPoint image{0, 0};  ///< the image of the source: where the focus finder puts the focus
    /// From the source through the centre on to where the line meets the middle ray's exit line.
    Segment line;
    /// How far the image lies from that line: next to nothing where the magnet's edges pass through
    /// the centre, as at the 90° bend, more elsewhere.
    double imageOffLineMm = 0;
    /// Each ray's exit line from where it leaves the field to its point nearest the image (backwards
    /// where the image lies in the magnet), ray 1 first.
    std::array<Segment, kRayCount> exitRays{};
};

/// The construction for a run at these positions; none unless the beam is divergent with equal
/// momenta (spread 0, divergence above 0), has a focus, and its middle ray a fitted circle.
std::optional<BarberConstruction> Construction(const Measurements& m, const TracedPaths& paths,
                                               const SliderPositions& positions);

} // namespace sim
