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

/// "r über 1/B", "Fokusabstand über B", "Auftreffort über p/p₀", in that order.
const std::vector<PlotChoice>& PlotChoices();

/// The points of a plot of y over x, row by row (and path by path where an axis is a path
/// quantity); a point whose x or y is empty in its row is left out.
std::vector<PlotPoint> PlotPoints(const Series& series, const PlotAxis& x, const PlotAxis& y);

/// The fitted line of a plot and what it tells.
struct SeriesFit
{
    FitResult fit;
    /// For r over 1/B: the momentum p = e · slope in MeV/c (r = p/(eB)), to compare with p₀.
    std::optional<double> momentumMeV;
};

SeriesFit FitSeries(const Series& series, const PlotAxis& x, const PlotAxis& y);

/// The lines written beside the plot: slope and intercept with their units, R², the number of
/// points and, for r over 1/B, the momentum with p₀ beside it; or the one line that says why there
/// is no line. The slope has four significant digits, the intercept the decimals of y.
std::vector<std::string> FitTexts(const SeriesFit& fit, const PlotAxis& x, const PlotAxis& y,
                                  const NumberStyle& style = {});

/// The unit of a slope of y over x: "cm/mT", "mm/%", "cm·T" for cm over 1/T, "mm/(MeV/c)".
std::string SlopeUnit(const std::string& yUnit, const std::string& xUnit);

} // namespace sim
