#include "LineFit.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// The mean in two passes: the plain mean, then corrected by the mean of the deviations from it,
// which takes back most of the rounding of the first sum.
double mean(const std::vector<PlotPoint>& points, double PlotPoint::*coordinate)
{
    double sum = 0;
    for (const PlotPoint& p : points)
        sum += p.*coordinate;
    const double first = sum / double(points.size());
    double deviation = 0;
    for (const PlotPoint& p : points)
        deviation += p.*coordinate - first;
    return first + deviation / double(points.size());
}

bool allEqual(const std::vector<PlotPoint>& points, double PlotPoint::*coordinate)
{
    return std::all_of(points.begin(), points.end(),
                       [&](const PlotPoint& p) { return p.*coordinate == points.front().*coordinate; });
}

} // namespace

// Sums of products of the deviations from the means (Sxx = Σ(x − x̄)², Sxy = Σ(x − x̄)(y − ȳ),
// Syy = Σ(y − ȳ)²), not the one-pass Σx² − (Σx)²/n, which loses every digit when the points lie far
// from zero compared with their spread (1/B near 6,9 1/T that differ in the third decimal):
//   slope = Sxy / Sxx,  intercept = ȳ − slope · x̄,  R² = Sxy² / (Sxx · Syy).
// Equal coordinates are found by comparing them, since their deviations from a rounded mean need
// not be exactly zero.
FitResult FitLine(const std::vector<PlotPoint>& points)
{
    std::vector<PlotPoint> finite;
    finite.reserve(points.size());
    for (const PlotPoint& p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            finite.push_back(p);

    FitResult result;
    if (finite.size() < 2) {
        result.problem = FitProblem::TooFewPoints;
        return result;
    }
    if (allEqual(finite, &PlotPoint::x)) {
        result.problem = FitProblem::AllXEqual;
        return result;
    }

    LineFit line;
    line.points = finite.size();
    if (allEqual(finite, &PlotPoint::y)) {
        line.intercept = finite.front().y;
        result.line = line;
        return result;
    }

    const double meanX = mean(finite, &PlotPoint::x);
    const double meanY = mean(finite, &PlotPoint::y);
    double sxx = 0, sxy = 0, syy = 0;
    for (const PlotPoint& p : finite) {
        const double dx = p.x - meanX;
        const double dy = p.y - meanY;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    if (!(sxx > 0)) {
        // Different x so close together that their squared deviations underflow.
        result.problem = FitProblem::AllXEqual;
        return result;
    }
    line.slope = sxy / sxx;
    line.intercept = meanY - line.slope * meanX;
    if (syy > 0)
        line.rSquared = std::min(1.0, (sxy / sxx) * (sxy / syy));
    result.line = line;
    return result;
}

} // namespace sim
