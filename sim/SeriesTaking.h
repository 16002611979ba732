#pragma once

#include "Series.h"
#include "SliderUnits.h"

#include <string>
#include <vector>

namespace sim {

/// "Reihe aufnehmen": one slider moved from a start to an end value in even steps, the others kept.
struct SeriesRequest
{
    Slider slider = Slider::Field;
    double start = 0; ///< in the slider's unit (mT, %, °)
    double end = 0;   ///< in the slider's unit; below the start for a series that goes down
    int rows = 0;     ///< kFewestSeriesRows to kMostSeriesRows
};

constexpr int kFewestSeriesRows = 2;
constexpr int kMostSeriesRows = 200;

/// The settings a request asks for, or why it cannot be taken.
struct SeriesPlan
{
    std::vector<SeriesSetting> settings; ///< in order; empty when refused
    std::string hint;                    ///< German, for the user; empty when accepted
};

/// The values of the request spread evenly from start to end, each set at the slider's nearest
/// position (the slider's end for a start or end shown as that end's value), with the other sliders and
/// the screen as in `current`. Neighbouring values may share a position where the range holds fewer
/// positions than rows; each still gives a row.
///
/// Refused with a hint: a number of rows outside 2 to 200; a start or an end that is not a number
/// or lies outside the slider's range as the hint shows it (so "649,5" is in for B, "650" out); more
/// rows than `room`, the rows the series can still take.
SeriesPlan PlanSeries(const SeriesRequest& request, const SeriesSetting& current, std::size_t room,
                      const NumberStyle& style = {});

/// What taking a series did.
struct SeriesTaken
{
    std::string hint;            ///< why nothing was taken; empty when the rows were added
    std::size_t rowsAdded = 0;
    SeriesSetting last;          ///< the last setting measured, which the picture then shows
};

/// Plans the request, measures every setting unseen and appends the rows to the series; nothing is
/// added when the plan is refused.
SeriesTaken TakeSeries(const SeriesRequest& request, const SeriesSetting& current, SeriesMeter& meter, Series& series,
                       const NumberStyle& style = {});

/// The hint for a row that cannot be added because the series is full.
std::string SeriesFullHint(const NumberStyle& style = {});

} // namespace sim
