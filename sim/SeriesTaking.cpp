#include "SeriesTaking.h"

#include "SharedTexts.h"

#include <cmath>

namespace sim {

namespace {

namespace takeTexts = texts::series::take;

// The column that shows a slider's value, for its name, unit and decimals.
SeriesColumn columnOf(Slider slider)
{
    switch (slider) {
    case Slider::Field:
        return SeriesColumn::Field;
    case Slider::Spread:
        return SeriesColumn::Spread;
    case Slider::Divergence:
        break;
    }
    return SeriesColumn::Divergence;
}

// The value as the hint shows it: rounded to the column's decimals.
double shown(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

} // namespace

SeriesPlan PlanSeries(const SeriesRequest& request, const SeriesSetting& current, std::size_t room,
                      const NumberStyle& style)
{
    SeriesPlan plan;
    if (request.rows < kFewestSeriesRows || request.rows > kMostSeriesRows) {
        plan.hint = FillTemplate(takeTexts::rowCount,
                                 {FormatNumber(kFewestSeriesRows, 0, style), FormatNumber(kMostSeriesRows, 0, style)});
        return plan;
    }

    // A value typed as the hint shows the ends (649,5 for 649,54 mT) must be in, so the ends are
    // widened by half a unit of the last decimal shown.
    const QuantityInfo& info = ColumnInfo(columnOf(request.slider));
    const PositionRange positions = SliderPositionRange(request.slider);
    const double lowest = SliderValue(request.slider, WithPosition(request.slider, current.positions, positions.first));
    const double highest = SliderValue(request.slider, WithPosition(request.slider, current.positions, positions.last));
    const double halfUnit = 0.5 * std::pow(10.0, -info.decimals);
    const auto inRange = [&](double value) {
        return std::isfinite(value) && value > shown(lowest, info.decimals) - halfUnit
            && value < shown(highest, info.decimals) + halfUnit;
    };
    if (!inRange(request.start) || !inRange(request.end)) {
        plan.hint = FillTemplate(takeTexts::range, {info.name, QuantityText(lowest, info.decimals, info.unit, style),
                                                    QuantityText(highest, info.decimals, info.unit, style)});
        return plan;
    }
    if (std::size_t(request.rows) > room) {
        plan.hint = room == 0 ? SeriesFullHint(style) : FillTemplate(takeTexts::room, {FormatNumber(double(room), 0, style)});
        return plan;
    }

    for (int n = 0; n < request.rows; ++n) {
        // (1 − t)·start + t·end gives the start and the end exactly.
        const double t = double(n) / double(request.rows - 1);
        const double value = (1.0 - t) * request.start + t * request.end;
        // A start or end typed as the hint shows the slider's end means that end: "649,5" is 9000
        // (649,54 mT), not 8999 (649,47).
        const bool typed = n == 0 || n == request.rows - 1;
        const int position = typed && shown(value, info.decimals) == shown(highest, info.decimals) ? positions.last
                             : typed && shown(value, info.decimals) == shown(lowest, info.decimals)
                                 ? positions.first
                                 : NearestPosition(request.slider, value, current.positions);
        plan.settings.push_back({WithPosition(request.slider, current.positions, position), current.screenRow});
    }
    return plan;
}

SeriesTaken TakeSeries(const SeriesRequest& request, const SeriesSetting& current, SeriesMeter& meter, Series& series,
                       const NumberStyle& style)
{
    SeriesTaken taken;
    taken.last = current;
    const SeriesPlan plan = PlanSeries(request, current, series.room(), style);
    if (plan.settings.empty()) {
        taken.hint = plan.hint;
        return taken;
    }
    for (const SeriesSetting& setting : plan.settings) {
        series.add(meter.measure(setting));
        ++taken.rowsAdded;
    }
    taken.last = plan.settings.back();
    return taken;
}

std::string SeriesFullHint(const NumberStyle& style)
{
    return FillTemplate(takeTexts::full, {FormatNumber(double(Series::kMostRows), 0, style)});
}

} // namespace sim
