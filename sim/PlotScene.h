#pragma once

#include "NumberFormat.h"
#include "PlotFrame.h"
#include "Scene.h"

#include <string>

namespace sim {

/// The plot of a series as a scene of its own pixels, (0, 0) its top-left corner, for a plot of
/// width × height: the frame with a light line at every tick, the ticks' numbers (written in the
/// reader's style with the axis' decimals) left of and under the frame, the x axis' title under
/// them and the y axis' title over the frame, the points and the fitted line inside the frame.
/// The frame leaves room for every number and title, so none is cut at the plot's edges.
Scene ComposePlot(const PlotFrame& frame, const std::string& xTitle, const std::string& yTitle, double width,
                  double height, const NumberStyle& style, const TextMeasure& measure);

/// Where the frame of that plot lies.
Box PlotBox(const PlotFrame& frame, double width, double height, const NumberStyle& style, const TextMeasure& measure);

} // namespace sim
