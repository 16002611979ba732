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
};

/// The least-squares line y = slope · x + intercept through a set of points.
struct LineFit
{
    std::size_t points = 0;
    double slope = 0;
    double intercept = 0;
    /// The coefficient of determination, 0 to 1; none when all y are equal, where it is 0/0 (the
    /// line then goes through every point with slope 0).
    std::optional<double> rSquared;
};

/// Why there is no line.
enum class FitProblem
{
    None,
    TooFewPoints, ///< fewer than two points
    AllXEqual,    ///< every point has the same x: the line would be vertical
};

struct FitResult
{
    std::optional<LineFit> line; ///< none exactly when problem is not None
    FitProblem problem = FitProblem::None;
};

/// Fits the least-squares line through the points; points with a coordinate that is not finite are
/// left out.
FitResult FitLine(const std::vector<PlotPoint>& points);

} // namespace sim
