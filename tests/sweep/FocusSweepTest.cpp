// The focus finder against a ruler: at every field position from 1420 to 3000 with a divergent
// beam of equal momenta, where the drawn rays' straight lines after the magnet come closest and
// cross, the finder reports a focus, within 6 mm of that place. The ruler's place is found here
// from the traced points alone, by scanning along the beam, not from the tracer's exit lines.

#include "FocusFinder.h"
#include "Measurements.h"
#include "RayRecorder.h"
#include "SweepSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace sweep;

namespace {

constexpr int kFirstField = 1420;
constexpr int kLastField = 3000;
constexpr double kMostDistanceMm = 6;
// Most pairs of rays must change sides this close to the narrowest place for it to be a crossing.
constexpr double kCrossingNearWaistMm = 100;

struct Line
{
    sim::AreaPoint point;
    sim::AreaPoint direction; // of unit length
};

// A ray's straight flight after the magnet, as a ruler takes it from the drawing: from its last
// point inside the area back along the points that lie on one line with it.
Line straightEnd(const sim::TracedPath& path)
{
    const auto& p = path.points;
    std::size_t last = p.size() - 1;
    while (last > 0 && !(p[last].x >= 0 && p[last].x <= 719 && p[last].y >= 0 && p[last].y <= 569))
        --last;
    // The field read beyond the edge may bend the last steps: start two steps further back.
    last -= 2;
    const double dx = p[last].x - p[last - 1].x, dy = p[last].y - p[last - 1].y;
    std::size_t first = last - 1;
    while (first > 0) {
        const double ex = p[first].x - p[first - 1].x, ey = p[first].y - p[first - 1].y;
        if (std::abs(dx * ey - dy * ex) > 1e-9 * (dx * dx + dy * dy))
            break;
        --first;
    }
    const double lx = p[last].x - p[first].x, ly = p[last].y - p[first].y;
    const double length = std::hypot(lx, ly);
    return {p[last], {lx / length, ly / length}};
}

struct Waist
{
    sim::AreaPoint middle;
    double t;     // along the middle ray's line from its point
    double width;
};

// Offsets of the five lines across the middle ray's line, at t along it.
std::array<double, 5> across(const std::array<Line, 5>& lines, double t)
{
    const Line& axis = lines[2];
    const sim::AreaPoint at{axis.point.x + t * axis.direction.x, axis.point.y + t * axis.direction.y};
    const sim::AreaPoint normal{-axis.direction.y, axis.direction.x};
    std::array<double, 5> u{};
    for (std::size_t r = 0; r < lines.size(); ++r) {
        // Where line r meets the perpendicular through `at`.
        const double along = axis.direction.x * lines[r].direction.x + axis.direction.y * lines[r].direction.y;
        const double s = (axis.direction.x * (at.x - lines[r].point.x) + axis.direction.y * (at.y - lines[r].point.y)) / along;
        const sim::AreaPoint q{lines[r].point.x + s * lines[r].direction.x, lines[r].point.y + s * lines[r].direction.y};
        u[r] = normal.x * (q.x - at.x) + normal.y * (q.y - at.y);
    }
    return u;
}

double widthAt(const std::array<Line, 5>& lines, double t)
{
    const auto u = across(lines, t);
    return *std::max_element(u.begin(), u.end()) - *std::min_element(u.begin(), u.end());
}

// The narrowest place along the middle ray's line, from 600 px behind its last point to 600 px
// ahead: a coarse scan, then a fine one about the best.
Waist narrowest(const std::array<Line, 5>& lines)
{
    double best = 0, bestWidth = widthAt(lines, 0);
    for (double t = -600; t <= 600; t += 0.5)
        if (const double w = widthAt(lines, t); w < bestWidth)
            best = t, bestWidth = w;
    const double coarse = best;
    for (double t = coarse - 0.5; t <= coarse + 0.5; t += 0.001)
        if (const double w = widthAt(lines, t); w < bestWidth)
            best = t, bestWidth = w;
    const auto u = across(lines, best);
    const double mid = (*std::max_element(u.begin(), u.end()) + *std::min_element(u.begin(), u.end())) / 2;
    const Line& axis = lines[2];
    return {{axis.point.x + best * axis.direction.x - mid * axis.direction.y,
             axis.point.y + best * axis.direction.y + mid * axis.direction.x},
            best,
            bestWidth};
}

} // namespace

TEST(FocusSweep, EveryCrossingOfTheDrawnRaysIsTheFocusFound)
{
    int crossings = 0;
    for (int field = kFirstField; field <= kLastField; ++field) {
        const sim::SliderPositions positions{field, 0, kMaxDivergence};
        sim::RayRecorder recorder;
        sim::TraceQuantities quantities;
        sim::TracedPaths paths;
        sim::TraceRays(positions, recorder, builtInMask(), quantities, sim::kNoStepLimit, &paths);
        std::array<Line, 5> lines;
        for (std::size_t r = 0; r < lines.size(); ++r)
            lines[r] = straightEnd(paths[r]);
        const Waist waist = narrowest(lines);
        // A crossing where most pairs of rays change sides about the narrowest place.
        const auto before = across(lines, waist.t - kCrossingNearWaistMm);
        const auto after = across(lines, waist.t + kCrossingNearWaistMm);
        int changed = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t j = i + 1; j < lines.size(); ++j)
                changed += (before[i] - before[j]) * (after[i] - after[j]) < 0;
        if (changed <= 5)
            continue;
        ++crossings;

        const sim::FocusFinding finding = sim::FindFocus(paths, sim::LowestFieldRow(builtInMap()));
        ASSERT_TRUE(finding.focus) << describe(positions) << ": the rays cross " << waist.width
                                   << " mm wide at (" << waist.middle.x << ", " << waist.middle.y << ")";
        const double distance = std::hypot(finding.focus->x - waist.middle.x, finding.focus->row - waist.middle.y);
        ASSERT_LE(distance, kMostDistanceMm) << describe(positions) << ": focus at (" << finding.focus->x << ", "
                                             << finding.focus->row << "), ruler at (" << waist.middle.x << ", "
                                             << waist.middle.y << ")";
    }
    EXPECT_EQ(crossings, kLastField - kFirstField + 1) << "the drawn rays cross at every field of the range";
}
