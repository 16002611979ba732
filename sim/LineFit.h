#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace sim {

/// A point of a plot.
struct PlotPoint
{
    double x = 0;
    double y = 0;
    bool leftOut = false; ///< shown, but left out of the fit
};

/// Which lines the fit chooses from.
enum class FitShape
{
    Free,          ///< y = slope · x + intercept
    ThroughOrigin, ///< y = slope · x
};

/// The least-squares line y = slope · x + intercept through a set of points.
struct LineFit
{
    std::size_t points = 0;  ///< the points fitted
    std::size_t leftOut = 0; ///< the points left out by choice
    bool throughOrigin = false; ///< the intercept is 0 by choice
    double slope = 0;
    double intercept = 0;
    /// The coefficient of determination, 0 to 1; none when all y are equal, where it is 0/0 (the
    /// line then goes through every point with slope 0). Through the origin it is 1 − Σ(y − ŷ)²/Σy²,
    /// as spreadsheets give it for a trend line through the origin.
    std::optional<double> rSquared;
    /// The standard uncertainty of the slope from the scatter of the points about the line:
    /// √(Σ(y − ŷ)² / ((n − 2) · Sxx)), through the origin √(Σ(y − ŷ)² / ((n − 1) · Σx²)); none
    /// where there are no more points than the line has parameters.
    std::optional<double> slopeUncertainty;
};

/// Why there is no line.
enum class FitProblem
{
    None,
    TooFewPoints, ///< fewer than two points
    AllXEqual,    ///< every point has the same x: the line would be vertical (through the origin: x = 0)
};

struct FitResult
{
    std::optional<LineFit> line; ///< none exactly when problem is not None
    FitProblem problem = FitProblem::None;
};

/// Fits the least-squares line of the shape through the points; points left out, and points with a
/// coordinate that is not finite, are not fitted.
FitResult FitLine(const std::vector<PlotPoint>& points, FitShape shape = FitShape::Free);

} // namespace sim
