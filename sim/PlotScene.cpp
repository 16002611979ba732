#include "PlotScene.h"

#include "SharedData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sim {

namespace {

namespace plot = look::plot;

Font numberFont()
{
    return {FontFamily::Layout, double(plot::numberPixelSize), false};
}

Font titleFont()
{
    return {FontFamily::Layout, double(plot::titlePixelSize), true};
}

// The axis' ticks from its start to its end, each with its number.
struct Tick
{
    double value;
    std::string text;
};

std::vector<Tick> ticksOf(const AxisRange& axis, const NumberStyle& style)
{
    std::vector<Tick> ticks;
    const long count = axis.step > 0 ? std::lround((axis.max - axis.min) / axis.step) : 0;
    for (long n = 0; n <= count; ++n) {
        const double value = axis.min + double(n) * axis.step;
        ticks.push_back({value, FormatNumber(value, axis.decimals, style)});
    }
    return ticks;
}

double widest(const std::vector<Tick>& ticks, const TextMeasure& measure)
{
    double w = 0;
    for (const Tick& tick : ticks)
        w = std::max(w, std::ceil(measure.width(tick.text, numberFont())));
    return w;
}

// Where a value lies along an axis of this length from its start.
double along(double value, const AxisRange& axis, double length)
{
    return axis.max > axis.min ? (value - axis.min) / (axis.max - axis.min) * length : 0;
}

// Every how many ticks a number stands, so that neighbouring numbers keep clear of each other on
// a small plot: ticks `spacing` apart, each number needing `room`.
std::size_t numberEvery(const std::vector<Tick>& ticks, double spacing, double room)
{
    std::size_t every = 1;
    while (every + 1 < ticks.size() && spacing * double(every) < room)
        ++every;
    return every;
}

// From the frame's bottom to the x numbers: clear of the lowest y number, which reaches half a line
// under the frame.
double xNumbersGap(const TextMeasure& measure)
{
    return std::ceil(measure.lineHeight(numberFont()) / 2) + plot::numberGap;
}

} // namespace

Box PlotBox(const PlotFrame& frame, double width, double height, const NumberStyle& style, const TextMeasure& measure)
{
    const std::vector<Tick> xTicks = ticksOf(frame.x, style);
    const double numberHeight = std::ceil(measure.lineHeight(numberFont()));
    const double titleHeight = std::ceil(measure.lineHeight(titleFont()));
    // Half of the first and the last x number stands beside its tick, and the y numbers half a line
    // over and under theirs: the top one under the y axis' title, the lowest over the x numbers.
    const double xFirstHalf = xTicks.empty() ? 0 : std::ceil(measure.width(xTicks.front().text, numberFont()) / 2);
    const double xLastHalf = xTicks.empty() ? 0 : std::ceil(measure.width(xTicks.back().text, numberFont()) / 2);
    const double left = plot::padding + std::max(widest(ticksOf(frame.y, style), measure) + plot::numberGap, xFirstHalf);
    const double top = plot::padding + titleHeight + plot::titleGap + numberHeight / 2;
    const double right = width - plot::padding - xLastHalf;
    const double bottom = height - plot::padding - titleHeight - plot::titleGap - numberHeight - xNumbersGap(measure);
    return {left, top, std::max(1.0, right - left), std::max(1.0, bottom - top)};
}

Scene ComposePlot(const PlotFrame& frame, const std::string& xTitle, const std::string& yTitle, double width,
                  double height, const NumberStyle& style, const TextMeasure& measure)
{
    const Box box = PlotBox(frame, width, height, style, measure);
    const Rgba ink = ColourOf(plot::ink);
    const Rgba gridLine = ColourOf(plot::gridLine);
    const double numberHeight = std::ceil(measure.lineHeight(numberFont()));
    const double titleHeight = std::ceil(measure.lineHeight(titleFont()));
    const auto xAt = [&](double x) { return box.x + along(x, frame.x, box.w); };
    const auto yAt = [&](double y) { return box.bottom() - along(y, frame.y, box.h); };

    Scene scene;
    scene.fill({0, 0, width, height}, kWhite);
    const std::vector<Tick> xTicks = ticksOf(frame.x, style);
    const std::vector<Tick> yTicks = ticksOf(frame.y, style);
    const auto spacing = [](const std::vector<Tick>& ticks, double length) {
        return ticks.size() > 1 ? length / double(ticks.size() - 1) : length;
    };
    const std::size_t xEvery = numberEvery(xTicks, spacing(xTicks, box.w), widest(xTicks, measure) + plot::numberGap);
    const std::size_t yEvery = numberEvery(yTicks, spacing(yTicks, box.h), numberHeight + 1);
    for (std::size_t n = 0; n < xTicks.size(); ++n) {
        const Tick& tick = xTicks[n];
        const double x = std::round(xAt(tick.value));
        scene.fill({x, box.y, 1, box.h}, gridLine);
        if (n % xEvery != 0)
            continue;
        const double w = std::ceil(measure.width(tick.text, numberFont()));
        scene.text(tick.text, numberFont(), ink, {x - w / 2, box.bottom() + xNumbersGap(measure), w, numberHeight},
                   HAlign::Centre, VAlign::Top);
    }
    for (std::size_t n = 0; n < yTicks.size(); ++n) {
        const Tick& tick = yTicks[n];
        const double y = std::round(yAt(tick.value));
        scene.fill({box.x, y, box.w, 1}, gridLine);
        if (n % yEvery != 0)
            continue;
        const double w = std::ceil(measure.width(tick.text, numberFont()));
        scene.text(tick.text, numberFont(), ink, {box.x - plot::numberGap - w, y - numberHeight / 2, w, numberHeight},
                   HAlign::Right, VAlign::Middle);
    }
    scene.frame(box, {ink, 1});
    scene.text(xTitle, titleFont(), ink,
               {box.x, box.bottom() + xNumbersGap(measure) + numberHeight + plot::titleGap, box.w, titleHeight},
               HAlign::Centre, VAlign::Top);
    scene.text(yTitle, titleFont(), ink, {double(plot::padding), double(plot::padding), width - 2 * plot::padding, titleHeight},
               HAlign::Left, VAlign::Top);

    scene.clip(box);
    if (frame.lineFrom && frame.lineTo)
        scene.polyline({{xAt(frame.lineFrom->x), yAt(frame.lineFrom->y)}, {xAt(frame.lineTo->x), yAt(frame.lineTo->y)}},
                       {ColourOf(plot::line), double(plot::lineWidth), LineCap::Round});
    // A point left out of the fit is hollow.
    for (const PlotPoint& p : frame.points) {
        if (!p.leftOut) {
            scene.dot({xAt(p.x), yAt(p.y)}, plot::pointRadius, ColourOf(plot::point));
            continue;
        }
        scene.dot({xAt(p.x), yAt(p.y)}, plot::pointRadius, ColourOf(plot::ground));
        scene.ring({xAt(p.x), yAt(p.y)}, plot::pointRadius - plot::ringWidth / 2, {ColourOf(plot::point), plot::ringWidth});
    }
    scene.unclip();
    return scene;
}

} // namespace sim
