#pragma once

#include "LineFit.h"
#include "Series.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sim {

/// What an axis of the plot shows: a column of the table (one point per row), or a quantity of each
/// path (five points per row, one per path, paired with the same path's quantity on the other axis
/// or with the row's column).
using PlotAxis = std::variant<SeriesColumn, PathQuantity>;

/// Every axis the user can choose: the table's columns in order, then the path quantities.
const std::vector<PlotAxis>& PlotAxes();
/// Name, unit, heading (the axis title) and decimals of an axis.
const QuantityInfo& AxisInfo(const PlotAxis& axis);

/// The ready choices of the plot.
struct PlotChoice
{
    std::string name; ///< "r über 1/B"
    PlotAxis x;
    PlotAxis y;
};

/// "r über 1/B" (the radius measured from the middle path), "Fokusabstand über B", "Auftreffort
/// über p/p₀", in that order.
const std::vector<PlotChoice>& PlotChoices();

/// The points of a plot of y over x, row by row (and path by path where an axis is a path
/// quantity); a point whose x or y is empty in its row is left out. The points of a row left out of
/// the fit are marked so (PlotPoint::leftOut).
std::vector<PlotPoint> PlotPoints(const Series& series, const PlotAxis& x, const PlotAxis& y);

/// The fitted line of a plot and what it tells.
struct SeriesFit
{
    FitResult fit;
    /// For r over 1/B (either radius): the momentum p = e · slope in MeV/c (r = p/(eB)), to compare
    /// with p₀, and its standard uncertainty from the slope's.
    std::optional<double> momentumMeV;
    std::optional<double> momentumUncertaintyMeV;
};

/// The line of the shape through the plot's points, without those of the rows left out.
SeriesFit FitSeries(const Series& series, const PlotAxis& x, const PlotAxis& y, FitShape shape = FitShape::Free);

/// The lines written beside the plot: the slope with its unit and its standard uncertainty, the
/// intercept (or that the line goes through the origin), R², the number of points fitted and of
/// those left out, and, for r over 1/B, the momentum with p₀ beside it and its standard
/// uncertainty; or the one line that says why there is no line. The slope has four significant
/// digits, the uncertainties two, the intercept the decimals of y.
std::vector<std::string> FitTexts(const SeriesFit& fit, const PlotAxis& x, const PlotAxis& y,
                                  const NumberStyle& style = {});

/// The unit of a slope of y over x: "cm/mT", "mm/%", "cm·T" for cm over 1/T, "mm/(MeV/c)".
std::string SlopeUnit(const std::string& yUnit, const std::string& xUnit);

} // namespace sim
