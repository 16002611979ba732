#include "Motion.h"

#include "Kinematics.h"
#include "Measurements.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// The extent of the area's pixels, as the time marks take it.
constexpr double kAreaLeft = -0.5;
constexpr double kAreaTop = -0.5;
constexpr double kAreaRight = kAreaWidth - 0.5;
constexpr double kAreaBottom = kAreaHeight - 0.5;
constexpr double kPiconewtonsPerNewton = 1.0e12;
constexpr double kPixelsPerModelUnit = 100.0;
// A time within this many steps of a multiple of the step counts as on it: n · 0.05 divided by
// 0.05 is not always n again.
constexpr double kOnAStep = 1e-6;

bool insideArea(const AreaPoint& p)
{
    return p.x >= kAreaLeft && p.x < kAreaRight && p.y >= kAreaTop && p.y < kAreaBottom;
}

double length(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

// The share of the segment from `from` (inside) to `to` (outside) at which it leaves the area.
double leavingShare(const AreaPoint& from, const AreaPoint& to)
{
    double share = 1;
    if (to.x < kAreaLeft)
        share = std::min(share, (kAreaLeft - from.x) / (to.x - from.x));
    if (to.x >= kAreaRight)
        share = std::min(share, (kAreaRight - from.x) / (to.x - from.x));
    if (to.y < kAreaTop)
        share = std::min(share, (kAreaTop - from.y) / (to.y - from.y));
    if (to.y >= kAreaBottom)
        share = std::min(share, (kAreaBottom - from.y) / (to.y - from.y));
    return share;
}

} // namespace

AreaPoint Electron::velocityMmPerNs() const
{
    const double speed = beta * kSpeedOfLightMmPerNs;
    return {direction.x * speed, direction.y * speed};
}

AreaPoint Electron::forceComponents() const
{
    return {forceDirection.x * forcePiconewton, forceDirection.y * forcePiconewton};
}

Motion::Motion(const TracedPaths& paths, int fieldPosition)
{
    assign(paths, fieldPosition);
}

void Motion::assign(const TracedPaths& paths, int fieldPosition)
{
    fieldTesla_ = FieldMilliTesla(fieldPosition) / 1000.0;
    endNs_ = 0;
    for (std::size_t r = 0; r < paths.size(); ++r) {
        const TracedPath& path = paths[r];
        Ray& ray = rays_[r];
        ray.points.assign(path.points.begin(), path.points.end());
        ray.fieldEdges.assign(path.fieldEdges.begin(), path.fieldEdges.end());
        ray.leaves = false;
        ray.along.clear();
        ray.beta = RayBeta(path);
        ray.momentumMeV = MomentumMeV(
            MomentumPercent(length(path.startVelocity.x, path.startVelocity.y) / kPixelsPerModelUnit));
        ray.mmPerNs = ray.beta * kSpeedOfLightMmPerNs;
        // Summed as the time marks sum it, so that the dots pass through the marks.
        ray.along.reserve(ray.points.size());
        double travelled = 0;
        for (std::size_t k = 0; k < ray.points.size(); ++k) {
            if (k > 0) {
                const AreaPoint& from = ray.points[k - 1];
                const AreaPoint& to = ray.points[k];
                const double segment = length(to.x - from.x, to.y - from.y);
                if (!ray.leaves && !insideArea(to)) {
                    ray.shownUntilMm = travelled + leavingShare(from, to) * segment;
                    ray.leaves = true;
                }
                travelled += segment;
            }
            ray.along.push_back(travelled);
        }
        // A path that stays inside (a step limit ended it) shows to its end.
        if (!ray.leaves)
            ray.shownUntilMm = travelled;
        if (ray.mmPerNs > 0 && ray.points.size() > 1)
            endNs_ = std::max(endNs_, ray.shownUntilMm / ray.mmPerNs);
    }
}

std::optional<Electron> Motion::electron(int r, double t) const
{
    if (r < 0 || r >= kRayCount)
        return std::nullopt;
    const Ray& ray = rays_[std::size_t(r)];
    if (ray.points.size() < 2 || ray.mmPerNs <= 0)
        return std::nullopt;
    const double s = ray.mmPerNs * std::max(t, 0.0);
    if (ray.leaves ? s >= ray.shownUntilMm : s > ray.shownUntilMm)
        return std::nullopt;

    // The segment that holds s: from the last point at or before it to the next.
    std::size_t k = std::size_t(std::upper_bound(ray.along.begin(), ray.along.end(), s) - ray.along.begin());
    k = std::clamp<std::size_t>(k, 1, ray.points.size() - 1);
    const AreaPoint& from = ray.points[k - 1];
    const AreaPoint& to = ray.points[k];
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double segment = ray.along[k] - ray.along[k - 1];
    const double share = segment > 0 ? (s - ray.along[k - 1]) / segment : 0;
    const double norm = length(dx, dy);

    Electron e;
    e.ray = r;
    e.position = {from.x + share * dx, from.y + share * dy};
    if (norm > 0)
        e.direction = {dx / norm, dy / norm};
    e.beta = ray.beta;
    e.momentumMeV = ray.momentumMeV;
    // The field that bent this step acts here; the tracer turns the rays clockwise on the screen,
    // so the centre lies to the right of the velocity.
    e.inField = FieldActed(ray.fieldEdges, long(k)) && fieldTesla_ > 0;
    if (e.inField) {
        e.forceDirection = {-e.direction.y, e.direction.x};
        e.forcePiconewton = kElementaryCharge * (ray.beta * kSpeedOfLight) * fieldTesla_ * kPiconewtonsPerNewton;
    }
    return e;
}

std::array<std::optional<Electron>, kRayCount> Motion::electrons(double t) const
{
    std::array<std::optional<Electron>, kRayCount> all;
    for (int r = 0; r < kRayCount; ++r)
        all[std::size_t(r)] = electron(r, t);
    return all;
}

double StepTime(double t, int direction, double endNs)
{
    double steps = t / kMotionStepNs;
    if (std::abs(steps - std::round(steps)) < kOnAStep)
        steps = std::round(steps);
    double to = t;
    if (direction > 0)
        to = (std::floor(steps) + 1) * kMotionStepNs;
    else if (direction < 0)
        to = (std::ceil(steps) - 1) * kMotionStepNs;
    return std::clamp(to, 0.0, std::max(endNs, 0.0));
}

double PlayedTime(double t, double seconds, int secondsPerNs, double endNs)
{
    if (secondsPerNs <= 0)
        return t;
    return std::clamp(t + seconds / secondsPerNs, 0.0, std::max(endNs, 0.0));
}

} // namespace sim
