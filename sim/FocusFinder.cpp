#include "FocusFinder.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Lines closer than this (in pixels, and in pixels per pixel of their slopes) are one line.
constexpr double kSameLine = 1e-9;
// cos 135°: a beam turned further than this has come back out of the magnet's front.
constexpr double kCosTurnedBack = -0.70710678118654752;
// A focus is at most this share of the beam's width where it entered the field, or one pixel,
// the least width the picture shows: a thin beam's rays are that close wherever they cross.
constexpr double kFocusShareOfEntrance = 1.0 / 3.0;
constexpr double kFocusWidthShown = 1.0;

struct Vector
{
    double x;
    double y;
};

double Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y;
}

Vector Unit(const AreaPoint& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    return {v.x / length, v.y / length};
}

// The left-hand normal on the screen: turned by the same sense at the start and at the exit, so
// that the rays' order across the beam compares.
Vector Normal(const Vector& d)
{
    return {-d.y, d.x};
}

// Ray i's exit line, seen in the frame of the middle ray's exit line (origin at its exit point,
// t along it, u across it): u = a + b · t.
struct Lateral
{
    double a;
    double b;
    double at(double t) const { return a + b * t; }
};

FocusFinding None(NoFocusReason reason)
{
    return {std::nullopt, reason};
}

// The beam's width across the middle ray's start direction where that ray enters the field (the
// start of its arc): the distance travelled there times the spread of the start slopes. 0 when
// the field never bent the middle ray.
double EntranceWidth(const TracedPath& middle, const std::array<double, kRayCount>& startSlope)
{
    const FieldArc& arc = middle.fieldArc;
    if (arc.empty() || arc.firstStep > long(middle.points.size()))
        return 0;
    const AreaPoint& origin = middle.points.front();
    const AreaPoint& entrance = middle.points[std::size_t(arc.firstStep - 1)];
    const Vector along = Unit(middle.startVelocity);
    const double distance = Dot({entrance.x - origin.x, entrance.y - origin.y}, along);
    const auto [lowest, highest] = std::minmax_element(startSlope.begin(), startSlope.end());
    return distance * (*highest - *lowest);
}

} // namespace

FocusFinding FindFocus(const TracedPaths& paths, std::optional<int> lowestFieldRow)
{
    if (!lowestFieldRow)
        return None(NoFocusReason::NoMagnet);
    for (const TracedPath& path : paths)
        if (!path.leftArea || path.points.empty())
            return None(NoFocusReason::RayTrapped);

    const ExitLine& axis = paths[kRayCount / 2].exit;
    const Vector along = Unit(axis.velocity);
    const Vector across = Normal(along);
    // Every ray starts heading right (+x) and the field turns it clockwise on the screen.
    if (along.y < 0 || along.x < kCosTurnedBack)
        return None(NoFocusReason::RaysTurnBack);

    std::array<Lateral, kRayCount> lines{};
    bool oneLine = true;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const ExitLine& exit = paths[r].exit;
        const Vector v{exit.velocity.x, exit.velocity.y};
        const Vector offset{exit.point.x - axis.point.x, exit.point.y - axis.point.y};
        const double forward = Dot(v, along);
        if (forward <= 0) // heading away from the beam: it can only get wider
            return None(NoFocusReason::RaysDiverge);
        const double b = Dot(v, across) / forward;
        lines[r] = {Dot(offset, across) - b * Dot(offset, along), b};
        oneLine = oneLine && std::abs(lines[r].a) <= kSameLine && std::abs(lines[r].b) <= kSameLine;
    }
    if (oneLine)
        return None(NoFocusReason::RaysCoincide);

    // A focus turns the beam's order over: beyond it the rays lie across the beam in the opposite
    // order to the one in which their start directions fanned out. Far ahead the lines lie in the
    // order of their slopes, so the outermost rays' slopes against their start directions tell
    // whether the beam crosses at all, in the field or after it. (The inner rays' slopes differ too
    // little to tell a thin beam's crossing from the steps of the integration.)
    const Vector startAlong = Unit(paths[kRayCount / 2].startVelocity);
    const Vector startAcross = Normal(startAlong);
    std::array<double, kRayCount> startSlope{};
    double allStraight = 0; // t of the last exit point
    for (std::size_t r = 0; r < startSlope.size(); ++r) {
        const Vector v{paths[r].startVelocity.x, paths[r].startVelocity.y};
        startSlope[r] = Dot(v, startAcross) / Dot(v, startAlong);
        const ExitLine& exit = paths[r].exit;
        allStraight = std::max(allStraight, Dot({exit.point.x - axis.point.x, exit.point.y - axis.point.y}, along));
    }
    constexpr std::size_t kFirst = 0, kLast = kRayCount - 1;
    const bool cross = (startSlope[kFirst] - startSlope[kLast]) * (lines[kFirst].b - lines[kLast].b) < 0;

    // The width max u − min u is convex and piecewise linear in t, so it is least where two of the
    // lines cross: the beam's waist, wherever it lies. The earliest of equal widths wins.
    const auto widthAt = [&](double t) {
        double lowest = lines[0].at(t), highest = lowest;
        for (const Lateral& line : lines) {
            lowest = std::min(lowest, line.at(t));
            highest = std::max(highest, line.at(t));
        }
        return std::pair<double, double>{highest - lowest, (highest + lowest) / 2};
    };
    std::optional<double> waistT;
    double waistWidth = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (lines[i].b == lines[j].b)
                continue;
            const double t = (lines[j].a - lines[i].a) / (lines[i].b - lines[j].b);
            const double width = widthAt(t).first;
            if (!waistT || width < waistWidth || (width == waistWidth && t < *waistT)) {
                waistT = t;
                waistWidth = width;
            }
        }
    // Ahead of the last exit the rays come closer up to the waist; at or behind it they only run
    // apart from where they leave the field.
    const bool ahead = waistT && *waistT > allStraight;
    const NoFocusReason noFocus = ahead ? NoFocusReason::RaysHardlyConverge : NoFocusReason::RaysDiverge;
    if (!waistT || !cross)
        return None(noFocus);
    // A waist wider than a share of the beam where it entered the field is no focus: the rays
    // hardly came closer (one of them leaves through the magnet's arc and runs off). Nor can a beam
    // that entered within one pixel be seen to narrow.
    const double entrance = EntranceWidth(paths[kRayCount / 2], startSlope);
    if (entrance < kFocusWidthShown || waistWidth > std::max(kFocusShareOfEntrance * entrance, kFocusWidthShown))
        return None(noFocus);
    const double t = *waistT;
    const double middle = widthAt(t).second;

    Focus focus;
    focus.x = axis.point.x + t * along.x + middle * across.x;
    focus.row = axis.point.y + t * along.y + middle * across.y;
    focus.belowMagnetMm = focus.row - *lowestFieldRow;
    focus.widthMm = waistWidth;
    focus.inPicture = focus.x >= -0.5 && focus.x < kAreaWidth - 0.5 && focus.row >= -0.5 && focus.row < kAreaHeight - 0.5;
    focus.insideMagnet = !ahead && focus.belowMagnetMm < 0;
    return {focus, std::nullopt};
}

} // namespace sim
