#pragma once

#include "SeriesPlot.h"

#include <optional>
#include <vector>

namespace sim {

/// What a plot of the series shows, decided once for both editions' plot libraries: the points, the
/// ranges and ticks of both axes, and the fitted line across the whole frame.

/// An axis from min to max with a tick every step; its numbers written with `decimals` digits.
struct AxisRange
{
    double min = 0;
    double max = 1;
    double step = 0.2;
    int decimals = 1;
};

struct PlotFrame
{
    std::vector<PlotPoint> points;
    AxisRange x;
    AxisRange y;
    /// Whether the frame holds the origin: for "r über 1/B", whose line a student checks to run
    /// through it, and for every line fitted through it.
    bool showsOrigin = false;
    /// The fitted line from the frame's left edge to its right one; none without a fit.
    std::optional<PlotPoint> lineFrom;
    std::optional<PlotPoint> lineTo;
};

/// A range from low to high with "nice" ticks (1, 2 or 5 times a power of ten), about `ticks` of
/// them, its ends on ticks. Equal ends are widened around their value.
AxisRange NiceRange(double low, double high, int ticks = 5);

/// The frame of the plot of y over x, with the line of the shape fitted to it.
PlotFrame FramePlot(const Series& series, const PlotAxis& x, const PlotAxis& y, FitShape shape = FitShape::Free);

} // namespace sim
