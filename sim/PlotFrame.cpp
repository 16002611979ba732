#include "PlotFrame.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// A tick step of 1, 2 or 5 times a power of ten, near `rough`.
double niceStep(double rough)
{
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double share = rough / power;
    return (share < 1.5 ? 1 : share < 3 ? 2 : share < 7 ? 5 : 10) * power;
}

bool showsOrigin(const PlotAxis& x, const PlotAxis& y)
{
    // The measured radius as well as the model's: the ready plot "r über 1/B" shows the measured one.
    return x == PlotAxis(SeriesColumn::InverseField)
        && (y == PlotAxis(SeriesColumn::Radius) || y == PlotAxis(SeriesColumn::MeasuredRadius));
}

} // namespace

AxisRange NiceRange(double low, double high, int ticks)
{
    if (!(low < high)) {
        const double middle = std::isfinite(low) ? low : 0.0;
        const double half = middle == 0.0 ? 1.0 : std::fabs(middle) * 0.1;
        low = middle - half;
        high = middle + half;
    }
    const double step = niceStep((high - low) / std::max(1, ticks));
    AxisRange range;
    range.step = step;
    range.min = std::floor(low / step + 1e-9) * step;
    range.max = std::ceil(high / step - 1e-9) * step;
    range.decimals = std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
    return range;
}

PlotFrame FramePlot(const Series& series, const PlotAxis& x, const PlotAxis& y, FitShape shape)
{
    PlotFrame frame;
    frame.points = PlotPoints(series, x, y);
    frame.showsOrigin = showsOrigin(x, y) || shape == FitShape::ThroughOrigin;
    double xLow = frame.showsOrigin ? 0 : HUGE_VAL, xHigh = frame.showsOrigin ? 0 : -HUGE_VAL;
    double yLow = xLow, yHigh = xHigh;
    for (const PlotPoint& p : frame.points) {
        xLow = std::min(xLow, p.x);
        xHigh = std::max(xHigh, p.x);
        yLow = std::min(yLow, p.y);
        yHigh = std::max(yHigh, p.y);
    }
    if (frame.points.empty() && !frame.showsOrigin)
        xLow = xHigh = yLow = yHigh = 0;
    // A little room around the points, so that none sits on the frame, except at the origin.
    const auto padded = [&](double low, double high) {
        const double margin = (high - low) * 0.05;
        return NiceRange(low == 0 && frame.showsOrigin ? 0 : low - margin, high + margin);
    };
    frame.x = padded(xLow, xHigh);
    const SeriesFit fit = FitSeries(series, x, y, shape);
    if (fit.fit.line) {
        const auto at = [&](double v) { return PlotPoint{v, fit.fit.line->slope * v + fit.fit.line->intercept}; };
        frame.lineFrom = at(frame.x.min);
        frame.lineTo = at(frame.x.max);
        yLow = std::min({yLow, frame.lineFrom->y, frame.lineTo->y});
        yHigh = std::max({yHigh, frame.lineFrom->y, frame.lineTo->y});
    }
    frame.y = padded(yLow, yHigh);
    return frame;
}

} // namespace sim
