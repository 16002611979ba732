// The engine's functions for the measurement series: the page's series lives here, in the core's
// types, and the page only shows what these hand out (texts as UTF-8, parts separated by \x1f).
#include "EngineShared.h"
#include "Measurements.h"
#include "SeriesFile.h"
#include "SeriesMerge.h"
#include "SeriesPlot.h"
#include "SeriesTaking.h"
#include "SeriesTexts.h"
#include "SharedTexts.h"
#include "TypedValues.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr char kSeparator = '\x1f';
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct SeriesState
{
    SeriesState()
        : mask(engineFieldMap())
        , meter(mask, sim::LowestFieldRow(engineFieldMap()), sim::kPictureStepLimit)
    {
    }
    sim::FieldMask mask;
    sim::SeriesMeter meter;
    sim::Series series;
    // The rows as the page's storage held them when last read or written here: what two tabs share.
    std::vector<sim::SeriesSetting> shared;
};

SeriesState& state()
{
    static SeriesState s;
    return s;
}

std::string textOut;
// A stored series, or the start and end of "Reihe aufnehmen": one byte more than the reader looks
// at, so that a longer text is refused as too large, and its end.
char textIn[sim::kMostStoredSeriesBytes + 2];
std::vector<double> numbersOut;
int settingOut[4];

const char* handOut(std::string text)
{
    textOut = std::move(text);
    return textOut.c_str();
}

template <typename Texts> std::string joined(const Texts& texts)
{
    std::string out;
    bool first = true;
    for (const auto& text : texts) {
        if (!first)
            out += kSeparator;
        first = false;
        out += text;
    }
    return out;
}

double typedNumber(std::string_view text)
{
    return sim::ParseTypedNumber(text).value_or(kNone);
}

const sim::PlotAxis* axisAt(int index)
{
    const auto& axes = sim::PlotAxes();
    return index >= 0 && std::size_t(index) < axes.size() ? &axes[std::size_t(index)] : nullptr;
}

} // namespace

extern "C" {

/// The rows of the series.
EMSCRIPTEN_KEEPALIVE int bw_series_size() { return int(state().series.size()); }

/// "Messwert übernehmen": a row measured at the setting; returns the hint why not, empty when taken.
EMSCRIPTEN_KEEPALIVE const char* bw_series_take_row(int field, int spread, int divergence, int screenRow)
{
    SeriesState& s = state();
    if (s.series.room() == 0)
        return handOut(sim::SeriesFullHint(engineNumberStyle()));
    s.series.add(s.meter.measure({{field, spread, divergence}, screenRow}));
    return handOut({});
}

/// Where the page hands in a stored series, or the start and end typed for "Reihe aufnehmen" as
/// two NUL-terminated texts.
EMSCRIPTEN_KEEPALIVE char* bw_series_text_in() { return textIn; }
EMSCRIPTEN_KEEPALIVE int bw_series_text_in_size() { return int(sizeof textIn); }

/// "Reihe aufnehmen" with slider 0 (field), 1 (spread) or 2 (divergence) from the start to the end
/// handed in, in this many rows, from the current setting; returns the hint why nothing was taken,
/// empty when the rows were added. The last setting measured: bw_series_last.
EMSCRIPTEN_KEEPALIVE const char* bw_series_take(int slider, int rows, int field, int spread, int divergence,
                                                int screenRow)
{
    const std::string_view start(textIn);
    const std::string_view end(textIn + start.size() + 1);
    sim::SeriesRequest request;
    request.slider = sim::Slider(slider < 0 || slider > 2 ? 0 : slider);
    request.start = typedNumber(start);
    request.end = typedNumber(end);
    request.rows = rows;
    SeriesState& s = state();
    const sim::SeriesTaken taken =
        sim::TakeSeries(request, {{field, spread, divergence}, screenRow}, s.meter, s.series, engineNumberStyle());
    settingOut[0] = taken.last.positions.field;
    settingOut[1] = taken.last.positions.spread;
    settingOut[2] = taken.last.positions.divergence;
    settingOut[3] = taken.last.screenRow;
    return handOut(taken.hint);
}
/// The last setting "Reihe aufnehmen" measured: field, spread, divergence, screen row.
EMSCRIPTEN_KEEPALIVE const int* bw_series_last() { return settingOut; }

/// Deletes a row; 0 when there is none at that index.
EMSCRIPTEN_KEEPALIVE int bw_series_remove(int index)
{
    return index >= 0 && state().series.remove(std::size_t(index)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void bw_series_clear() { state().series.clear(); }

/// The table's headings (name and unit), and the cells of a row, as the table shows them.
EMSCRIPTEN_KEEPALIVE const char* bw_series_headings()
{
    std::vector<std::string> headings;
    for (sim::SeriesColumn column : sim::SeriesColumns())
        headings.push_back(sim::ColumnInfo(column).heading);
    return handOut(joined(headings));
}
EMSCRIPTEN_KEEPALIVE const char* bw_series_row(int index)
{
    const sim::Series& series = state().series;
    if (index < 0 || std::size_t(index) >= series.size())
        return handOut({});
    std::vector<std::string> cells;
    for (sim::SeriesColumn column : sim::SeriesColumns())
        cells.push_back(sim::CellText(series.rows()[std::size_t(index)], column, engineNumberStyle()));
    return handOut(joined(cells));
}
/// The number of rows in words, and the question before the whole series is deleted.
EMSCRIPTEN_KEEPALIVE const char* bw_series_row_count_text()
{
    return handOut(sim::RowCountText(state().series.size(), engineNumberStyle()));
}
EMSCRIPTEN_KEEPALIVE const char* bw_series_clear_question()
{
    return handOut(sim::ClearQuestionText(state().series.size(), engineNumberStyle()));
}

/// The plot's axes (their titles, in the order of the axis indexes), the ready choices' names, and
/// the axes of a ready choice as x and y index.
EMSCRIPTEN_KEEPALIVE const char* bw_series_axes()
{
    std::vector<std::string> titles;
    for (const sim::PlotAxis& axis : sim::PlotAxes())
        titles.push_back(sim::AxisInfo(axis).heading);
    return handOut(joined(titles));
}
EMSCRIPTEN_KEEPALIVE const char* bw_series_choices()
{
    std::vector<std::string> names;
    for (const sim::PlotChoice& choice : sim::PlotChoices())
        names.push_back(choice.name);
    return handOut(joined(names));
}
EMSCRIPTEN_KEEPALIVE const int* bw_series_choice_axes(int choice)
{
    const auto& choices = sim::PlotChoices();
    const auto& axes = sim::PlotAxes();
    settingOut[0] = settingOut[1] = -1;
    if (choice >= 0 && std::size_t(choice) < choices.size()) {
        const sim::PlotChoice& c = choices[std::size_t(choice)];
        for (std::size_t n = 0; n < axes.size(); ++n) {
            if (axes[n] == c.x)
                settingOut[0] = int(n);
            if (axes[n] == c.y)
                settingOut[1] = int(n);
        }
    }
    return settingOut;
}

/// The points of the plot of axis y over axis x: their number, then x, y pairs (bw_series_numbers).
EMSCRIPTEN_KEEPALIVE int bw_series_plot(int x, int y)
{
    numbersOut.clear();
    const sim::PlotAxis* xAxis = axisAt(x);
    const sim::PlotAxis* yAxis = axisAt(y);
    if (!xAxis || !yAxis)
        return 0;
    for (const sim::PlotPoint& p : sim::PlotPoints(state().series, *xAxis, *yAxis)) {
        numbersOut.push_back(p.x);
        numbersOut.push_back(p.y);
    }
    return int(numbersOut.size() / 2);
}
EMSCRIPTEN_KEEPALIVE const double* bw_series_numbers() { return numbersOut.data(); }

/// The lines written beside the plot of y over x; the fitted line's slope and intercept follow as
/// numbers (bw_series_numbers; NaN where there is no line).
EMSCRIPTEN_KEEPALIVE const char* bw_series_fit(int x, int y)
{
    const sim::PlotAxis* xAxis = axisAt(x);
    const sim::PlotAxis* yAxis = axisAt(y);
    numbersOut.assign(2, kNone);
    if (!xAxis || !yAxis)
        return handOut({});
    const sim::SeriesFit fit = sim::FitSeries(state().series, *xAxis, *yAxis);
    if (fit.fit.line) {
        numbersOut[0] = fit.fit.line->slope;
        numbersOut[1] = fit.fit.line->intercept;
    }
    return handOut(joined(sim::FitTexts(fit, *xAxis, *yAxis, engineNumberStyle())));
}

/// The series as a CSV file for spreadsheets, as tab-separated text, and in its stored form.
EMSCRIPTEN_KEEPALIVE const char* bw_series_csv() { return handOut(sim::SeriesCsv(state().series)); }
EMSCRIPTEN_KEEPALIVE const char* bw_series_tab_text() { return handOut(sim::SeriesTabText(state().series)); }
EMSCRIPTEN_KEEPALIVE const char* bw_series_stored() { return handOut(sim::WriteStoredSeries(state().series)); }

/// Reads the stored series handed in (`length` bytes) and measures its rows again, in place of the
/// rows there were; returns the message why not, empty when read (and then the series is replaced).
/// A series over the row cap replaces them up to the cap, with its message.
EMSCRIPTEN_KEEPALIVE const char* bw_series_restore(int length)
{
    const std::size_t size = length < 0 ? 0 : std::min(std::size_t(length), sizeof textIn);
    const sim::StoredSeries stored = sim::ReadStoredSeries(std::string_view(textIn, size));
    SeriesState& s = state();
    if (!stored.settings.empty() || stored.problem == sim::StoredSeriesProblem::None)
        s.series = sim::RestoreSeries(stored.settings, s.meter);
    s.shared = stored.problem == sim::StoredSeriesProblem::None ? stored.settings : std::vector<sim::SeriesSetting>();
    return handOut(stored.message);
}

/// What another tab stored (handed in, `length` bytes), put together with the rows here over what
/// both last shared: the kind, then the message. "merged": its changes are in the rows now;
/// "both": together too many rows, nothing merged; "aside": it cannot be read; "": nothing new.
EMSCRIPTEN_KEEPALIVE const char* bw_series_merge(int length)
{
    const std::size_t size = length < 0 ? 0 : std::min(std::size_t(length), sizeof textIn);
    const sim::StoredSeries theirs = sim::ReadStoredSeries(std::string_view(textIn, size));
    if (theirs.problem != sim::StoredSeriesProblem::None)
        return handOut(joined(std::vector<std::string>{"aside", theirs.message}));
    SeriesState& s = state();
    const sim::SeriesMerge merge = sim::MergeSeries(s.shared, sim::SettingsOf(s.series), theirs.settings);
    s.shared = theirs.settings;
    if (merge.tooLarge)
        return handOut(joined(std::vector<std::string>{"both", sim::NotMergedText()}));
    if (!merge.changedByOther)
        return handOut({});
    s.series = sim::RestoreSeries(merge.settings, s.meter, s.series);
    return handOut(joined(std::vector<std::string>{"merged", std::string(texts::series::store::otherTab)}));
}

/// The rows as they are now were kept: the storage holds them.
EMSCRIPTEN_KEEPALIVE void bw_series_kept() { state().shared = sim::SettingsOf(state().series); }

} // extern "C"
