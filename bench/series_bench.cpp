// "Reihe aufnehmen" at its largest: 200 settings traced unseen over the built-in field map and
// measured into rows, which must take well under a second. Also what a full series of 1000 rows
// costs where the program handles it whole: restored at start, written as CSV, fitted for the plot.

#include "ImageFieldMap.h"
#include "SeriesFile.h"
#include "SeriesPlot.h"
#include "SeriesTaking.h"

#include <benchmark/benchmark.h>

namespace {

struct Sweep
{
    const char* label;
    sim::SeriesRequest request;
    sim::SliderPositions others;
};

// The field through its whole range with a divergent beam; the spread at the 90° field (the
// longest paths); the divergence at the 90° field with the widest spread.
const Sweep kSweeps[] = {
    {"field 0-649.5 mT, divergence 100", {sim::Slider::Field, 0, 649.5, sim::kMostSeriesRows}, {0, 0, 100}},
    {"spread 0-10 % at 2013, divergence 100", {sim::Slider::Spread, 0, 10, sim::kMostSeriesRows}, {2013, 0, 100}},
    {"divergence 0-4.0 deg at 2013, spread 300", {sim::Slider::Divergence, 0, 4.0, sim::kMostSeriesRows}, {2013, 300, 0}},
};

struct BuiltIn
{
    sim::PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    sim::FieldMask mask{map};
    std::optional<int> magnetBottom = sim::LowestFieldRow(map);
};

const BuiltIn& builtIn()
{
    static const BuiltIn b;
    return b;
}

// A full series: five sweeps of the field at different spreads and divergences.
const sim::Series& fullSeries()
{
    static const sim::Series series = [] {
        sim::SeriesMeter meter(builtIn().mask, builtIn().magnetBottom);
        sim::Series s;
        for (int n = 0; n < 5; ++n)
            sim::TakeSeries({sim::Slider::Field, 50, 600, sim::kMostSeriesRows}, {{0, 60 * n, 20 * n}, 540}, meter, s);
        return s;
    }();
    return series;
}

} // namespace

void BM_TakeSeries(benchmark::State& state)
{
    const Sweep& sweep = kSweeps[state.range(0)];
    sim::SeriesMeter meter(builtIn().mask, builtIn().magnetBottom);
    sim::Series series;
    for (auto _ : state) {
        series.clear();
        const sim::SeriesTaken taken = sim::TakeSeries(sweep.request, {sweep.others, 540}, meter, series);
        benchmark::DoNotOptimize(taken.rowsAdded);
    }
    state.SetLabel(sweep.label);
    state.counters["rows"] = double(series.size());
}

void BM_RestoreFullSeries(benchmark::State& state)
{
    const std::string stored = sim::WriteStoredSeries(fullSeries());
    sim::SeriesMeter meter(builtIn().mask, builtIn().magnetBottom);
    for (auto _ : state) {
        const sim::Series restored = sim::RestoreSeries(sim::ReadStoredSeries(stored).settings, meter);
        benchmark::DoNotOptimize(restored.size());
    }
    state.counters["rows"] = double(fullSeries().size());
}

void BM_FullSeriesAsCsv(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string csv = sim::SeriesCsv(fullSeries());
        benchmark::DoNotOptimize(csv.data());
    }
}

void BM_FitFullSeries(benchmark::State& state)
{
    const sim::PlotChoice& spectrometer = sim::PlotChoices()[2]; // five points per row
    for (auto _ : state) {
        const sim::SeriesFit fit = sim::FitSeries(fullSeries(), spectrometer.x, spectrometer.y);
        benchmark::DoNotOptimize(fit.fit.line);
    }
}

BENCHMARK(BM_TakeSeries)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreFullSeries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullSeriesAsCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitFullSeries)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
