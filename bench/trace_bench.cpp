// One whole run of TraceRays over the built-in field map: five rays, every step looked up and drawn,
// in the x87's arithmetic and in the software one.
// A slider drag starts one run per thumb position, so a run must take well under a millisecond.

#include "FocusFinder.h"
#include "ImageFieldMap.h"
#include "Measurements.h"
#include "RayImage.h"
#include "RayTracer.h"
#include "TimeMarks.h"

#include "CountingTarget.h"

#include <benchmark/benchmark.h>

namespace {

// Prepared once, as the window does.
const sim::FieldMask& builtInMask()
{
    static const sim::FieldMask mask(fieldMapFromImage(builtInFieldMapImage()));
    return mask;
}

// Light: no field, fast rays (about 4 900 steps in all). Typical: the 90° bend with a divergent
// beam (about 7 800). Heaviest: a spread of speeds in the 90° field (about 8 000, the slow ray the longest).
sim::SliderPositions settingFor(int index)
{
    switch (index) {
    case 0: return {0, 300, 0};
    case 1: return {2013, 0, 100};
    default: return {2013, 300, 100};
    }
}

void setLabel(benchmark::State& state, long steps)
{
    static const char* names[] = {"light", "typical", "heaviest"};
    state.SetLabel(names[state.range(0)]);
    state.counters["steps"] = double(steps);
    state.counters["runs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Runs with a target that records nothing, the run itself given by trace(positions, target, q).
template <typename Trace>
void traceRecordingNothing(benchmark::State& state, Trace trace)
{
    const sim::SliderPositions positions = settingFor(int(state.range(0)));
    CountingTarget target;
    sim::TraceQuantities q;
    for (auto _ : state) {
        target.segments = 0;
        trace(positions, target, q);
        benchmark::DoNotOptimize(target.segments);
    }
    setLabel(state, target.segments);
}

void BM_TraceRaysRecordingNothing(benchmark::State& state)
{
    traceRecordingNothing(state, [](const sim::SliderPositions& positions, CountingTarget& target, sim::TraceQuantities& q) {
        sim::TraceRays(positions, target, builtInMask(), q);
    });
}

void BM_TraceRaysIntoImage(benchmark::State& state)
{
    const sim::SliderPositions positions = settingFor(int(state.range(0)));
    RayImage rays;
    sim::TraceQuantities q;
    for (auto _ : state) {
        sim::TraceRays(positions, rays.target(), builtInMask(), q);
        benchmark::ClobberMemory();
    }
    CountingTarget counter;
    sim::TraceRays(positions, counter, builtInMask(), q);
    setLabel(state, counter.segments);
}

} // namespace

// The software arithmetic that machines without the x87's format use, here on the same machine.
void BM_TraceRaysSoftwareArithmetic(benchmark::State& state)
{
    traceRecordingNothing(state, [](const sim::SliderPositions& positions, CountingTarget& target, sim::TraceQuantities& q) {
        sim::TraceRaysWith(sim::Arithmetic::SoftwareExtended, positions, target, builtInMask(), q);
    });
}

// The run the instruments ask for: the unrounded paths kept beside the drawn points.
void BM_TraceRaysKeepingPaths(benchmark::State& state)
{
    traceRecordingNothing(state, [](const sim::SliderPositions& positions, CountingTarget& target, sim::TraceQuantities& q) {
        static sim::TracedPaths paths;
        sim::TraceRays(positions, target, builtInMask(), q, sim::kNoStepLimit, &paths);
    });
}

// What the instruments read from such a run on top: the focus and the time marks.
void BM_FocusAndTimeMarks(benchmark::State& state)
{
    const sim::SliderPositions positions = settingFor(int(state.range(0)));
    static const std::optional<int> lowestFieldRow = sim::LowestFieldRow(fieldMapFromImage(builtInFieldMapImage()));
    CountingTarget target;
    sim::TraceQuantities q;
    sim::TracedPaths paths;
    sim::TraceRays(positions, target, builtInMask(), q, sim::kNoStepLimit, &paths);
    for (auto _ : state) {
        const sim::FocusFinding focus = sim::FindFocus(paths, lowestFieldRow);
        const auto marks = sim::TimeMarkPoints(paths);
        benchmark::DoNotOptimize(focus);
        benchmark::DoNotOptimize(marks.data());
    }
    setLabel(state, target.segments);
}

BENCHMARK(BM_TraceRaysRecordingNothing)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceRaysIntoImage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceRaysSoftwareArithmetic)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceRaysKeepingPaths)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FocusAndTimeMarks)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
