#include "FocusFinder.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Lines closer than this (in pixels, and in pixels per pixel of their slopes) are one line.
constexpr double kSameLine = 1e-9;
// cos 135°: a beam turned further than this has come back out of the magnet's front.
constexpr double kCosTurnedBack = -0.70710678118654752;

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
    // order to the one in which their start directions fanned out. Pairs that started in the same
    // direction have no order to turn. Where all rays fly straight (from the last exit on), the
    // order tells whether they have crossed in the field already or may still cross ahead.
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
    int turned = 0, kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const double atStart = startSlope[i] - startSlope[j];
            if (atStart != 0)
                ++(atStart * (lines[i].at(allStraight) - lines[j].at(allStraight)) < 0 ? turned : kept);
        }
    const bool crossedInField = turned > kept;

    // The width max u − min u is convex and piecewise linear in t, so it is least where two of the
    // lines cross, or at the end of the stretch searched: behind the last exit when the rays have
    // crossed in the field, ahead of it when not. The earliest of equal widths wins.
    const auto widthAt = [&](double t) {
        double lowest = lines[0].at(t), highest = lowest;
        for (const Lateral& line : lines) {
            lowest = std::min(lowest, line.at(t));
            highest = std::max(highest, line.at(t));
        }
        return std::pair<double, double>{highest - lowest, (highest + lowest) / 2};
    };
    double waistT = allStraight, waistWidth = widthAt(allStraight).first;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (lines[i].b == lines[j].b)
                continue;
            const double t = (lines[j].a - lines[i].a) / (lines[i].b - lines[j].b);
            if (crossedInField ? t > allStraight : t < allStraight)
                continue;
            const double width = widthAt(t).first;
            if (width < waistWidth || (width == waistWidth && t < waistT)) {
                waistT = t;
                waistWidth = width;
            }
        }
    // Narrowest where the rays leave the field and wider ahead: they only run apart.
    if (!crossedInField && waistT == allStraight)
        return None(NoFocusReason::RaysDiverge);
    // Ahead of the field, a waist more than half as wide as the beam leaving it is no focus. Rays
    // that have crossed in the field have a focus there, however narrow they leave.
    if (!crossedInField && waistWidth > widthAt(allStraight).first / 2)
        return None(NoFocusReason::RaysHardlyConverge);
    const double middle = widthAt(waistT).second;

    Focus focus;
    focus.x = axis.point.x + waistT * along.x + middle * across.x;
    focus.row = axis.point.y + waistT * along.y + middle * across.y;
    focus.belowMagnetMm = focus.row - *lowestFieldRow;
    focus.widthMm = waistWidth;
    focus.inPicture = focus.x >= -0.5 && focus.x < kAreaWidth - 0.5 && focus.row >= -0.5 && focus.row < kAreaHeight - 0.5;
    focus.insideMagnet = crossedInField && focus.belowMagnetMm < 0;
    return {focus, std::nullopt};
}

} // namespace sim
