#include "TimeMarks.h"

#include "Kinematics.h"

#include <cmath>

namespace sim {

namespace {

constexpr double kPixelsPerModelUnit = 100.0;
constexpr double kAreaLeft = -0.5;
constexpr double kAreaTop = -0.5;
constexpr double kAreaRight = kAreaWidth - 0.5;
constexpr double kAreaBottom = kAreaHeight - 0.5;

bool InsideArea(const AreaPoint& p)
{
    return p.x >= kAreaLeft && p.x < kAreaRight && p.y >= kAreaTop && p.y < kAreaBottom;
}

double Length(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

double RayBeta(const TracedPath& path)
{
    const double modelSpeed = Length(path.startVelocity.x, path.startVelocity.y) / kPixelsPerModelUnit;
    return Beta(MomentumMeV(MomentumPercent(modelSpeed)));
}

double TimeMarkSpacingMm(const TracedPath& path)
{
    return RayBeta(path) * kSpeedOfLightMmPerNs * kTimeMarkIntervalNs;
}

RayTimeMarks TimeMarkPoints(const TracedPath& path)
{
    RayTimeMarks marks;
    const double spacing = TimeMarkSpacingMm(path);
    // The n-th mark lies n · spacing along the path: a product, so that no error adds up from mark
    // to mark.
    int next = 1;
    double travelled = 0; // along the path up to the segment's start
    for (std::size_t k = 1; k < path.points.size(); ++k) {
        const AreaPoint& from = path.points[k - 1];
        const AreaPoint& to = path.points[k];
        const double length = Length(to.x - from.x, to.y - from.y);
        for (double target = next * spacing; target <= travelled + length; target = ++next * spacing) {
            const double f = (target - travelled) / length;
            const AreaPoint mark{from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)};
            if (!InsideArea(mark))
                return marks; // a ray that has left the area does not come back
            marks.push_back(mark);
        }
        travelled += length;
    }
    return marks;
}

std::array<RayTimeMarks, kRayCount> TimeMarkPoints(const TracedPaths& paths)
{
    std::array<RayTimeMarks, kRayCount> marks;
    for (std::size_t r = 0; r < paths.size(); ++r)
        marks[r] = TimeMarkPoints(paths[r]);
    return marks;
}

} // namespace sim
