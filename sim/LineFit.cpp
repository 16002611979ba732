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

// Σ(y − ŷ)², summed from the residuals themselves.
double squaredResiduals(const std::vector<PlotPoint>& points, const LineFit& line)
{
    double sum = 0;
    for (const PlotPoint& p : points) {
        const double residual = p.y - (line.slope * p.x + line.intercept);
        sum += residual * residual;
    }
    return sum;
}

// √(Σ(y − ŷ)² / (degrees of freedom · spread of x)), none without a degree of freedom.
std::optional<double> uncertainty(double residuals, std::size_t points, std::size_t parameters, double spread)
{
    if (points <= parameters)
        return std::nullopt;
    return std::sqrt(residuals / (double(points - parameters) * spread));
}

// y = slope · x: slope = Σxy / Σx², R² = 1 − Σ(y − ŷ)²/Σy².
FitResult throughOrigin(const std::vector<PlotPoint>& points, LineFit line)
{
    FitResult result;
    double sxx = 0, sxy = 0, syy = 0;
    for (const PlotPoint& p : points) {
        sxx += p.x * p.x;
        sxy += p.x * p.y;
        syy += p.y * p.y;
    }
    if (!(sxx > 0)) {
        result.problem = FitProblem::AllXEqual;
        return result;
    }
    line.throughOrigin = true;
    line.slope = sxy / sxx;
    const double residuals = squaredResiduals(points, line);
    if (syy > 0)
        line.rSquared = std::max(0.0, 1.0 - residuals / syy);
    line.slopeUncertainty = uncertainty(residuals, points.size(), 1, sxx);
    result.line = line;
    return result;
}

} // namespace

// Sums of products of the deviations from the means (Sxx = Σ(x − x̄)², Sxy = Σ(x − x̄)(y − ȳ),
// Syy = Σ(y − ȳ)²), not the one-pass Σx² − (Σx)²/n, which loses every digit when the points lie far
// from zero compared with their spread (1/B near 6,9 1/T that differ in the third decimal):
//   slope = Sxy / Sxx,  intercept = ȳ − slope · x̄,  R² = Sxy² / (Sxx · Syy).
// Equal coordinates are found by comparing them, since their deviations from a rounded mean need
// not be exactly zero.
FitResult FitLine(const std::vector<PlotPoint>& points, FitShape shape)
{
    LineFit line;
    std::vector<PlotPoint> fitted;
    fitted.reserve(points.size());
    for (const PlotPoint& p : points) {
        if (p.leftOut)
            ++line.leftOut;
        else if (std::isfinite(p.x) && std::isfinite(p.y))
            fitted.push_back(p);
    }

    FitResult result;
    if (fitted.size() < 2) {
        result.problem = FitProblem::TooFewPoints;
        return result;
    }
    line.points = fitted.size();
    if (shape == FitShape::ThroughOrigin)
        return throughOrigin(fitted, line);
    if (allEqual(fitted, &PlotPoint::x)) {
        result.problem = FitProblem::AllXEqual;
        return result;
    }
    if (allEqual(fitted, &PlotPoint::y)) {
        line.intercept = fitted.front().y;
        if (fitted.size() > 2)
            line.slopeUncertainty = 0.0;
        result.line = line;
        return result;
    }

    const double meanX = mean(fitted, &PlotPoint::x);
    const double meanY = mean(fitted, &PlotPoint::y);
    double sxx = 0, sxy = 0, syy = 0;
    for (const PlotPoint& p : fitted) {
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
    line.slopeUncertainty = uncertainty(squaredResiduals(fitted, line), fitted.size(), 2, sxx);
    result.line = line;
    return result;
}

} // namespace sim
