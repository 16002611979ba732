// The beam ("Strahl") over the built-in field map: 2 000 and 10 000 electrons traced, with and without
// the cloud's pixels and the figures, beside the five rays' tracer and beside a plain loop of the same
// equation that keeps nothing (what one core can do at most). Every figure is electron-steps per second.

#include "Beam.h"
#include "ImageFieldMap.h"
#include "RayTracer.h"

#include "CountingTarget.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const sim::FieldMask& builtInMask()
{
    static const sim::FieldMask mask(fieldMapFromImage(builtInFieldMapImage()));
    return mask;
}

// Typical: σ_p = 1 %, σ_α = 0,4°. Heaviest: the largest spreads, as the rays' heaviest setting.
sim::SliderPositions settingFor(int index)
{
    return index == 0 ? sim::SliderPositions{2013, 30, 20} : sim::SliderPositions{2013, 300, 100};
}

sim::BeamSetting beamFor(const benchmark::State& state)
{
    sim::BeamSetting setting;
    setting.electrons = int(state.range(0));
    setting.positions = settingFor(int(state.range(1)));
    return setting;
}

void report(benchmark::State& state, long long steps)
{
    state.SetLabel(state.range(1) == 0 ? "typical" : "heaviest");
    state.counters["steps"] = double(steps);
    state.counters["electron_steps/s"]
        = benchmark::Counter(double(steps) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The trace alone, as a front end's thread runs it for every newer setting (one BeamTrace begun
// again): density raster, crossings and the flight kept.
void BM_BeamTrace(benchmark::State& state)
{
    const sim::BeamSetting setting = beamFor(state);
    sim::BeamTrace beam(setting, builtInMask());
    long long steps = 0;
    for (auto _ : state) {
        beam.restart(setting);
        beam.advance(setting.electrons);
        steps = beam.steps();
        benchmark::DoNotOptimize(beam.crossings().data());
    }
    report(state, steps);
}

// Everything a picture needs from the core: the trace, the cloud's pixels and the figures.
void BM_BeamTraceCloudAndFigures(benchmark::State& state)
{
    const sim::BeamSetting setting = beamFor(state);
    std::vector<std::uint8_t> cloud(std::size_t(sim::BeamRaster::kPixels) * 4);
    sim::BeamTrace beam(setting, builtInMask());
    long long steps = 0;
    for (auto _ : state) {
        beam.restart(setting);
        beam.advance(setting.electrons);
        sim::FillBeamCloud(beam.raster(), setting.electrons, true, true, cloud.data());
        const sim::BeamSummary summary = beam.summary();
        steps = beam.steps();
        benchmark::DoNotOptimize(summary.spectrum.reached);
        benchmark::ClobberMemory();
    }
    report(state, steps);
}

// The cloud's pixels alone, from a traced beam.
void BM_BeamCloudFill(benchmark::State& state)
{
    const sim::BeamSetting setting = beamFor(state);
    sim::BeamTrace beam(setting, builtInMask());
    beam.advance(setting.electrons);
    std::vector<std::uint8_t> cloud(std::size_t(sim::BeamRaster::kPixels) * 4);
    for (auto _ : state) {
        sim::FillBeamCloud(beam.raster(), setting.electrons, true, true, cloud.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(1) == 0 ? "typical" : "heaviest");
}

// The machine's limit: the same equation, step and field test in plain doubles, every electron of
// the beam stepped side by side in flat arrays, nothing kept but the pixel.
void BM_PlainLoopLimit(benchmark::State& state)
{
    const sim::BeamSetting setting = beamFor(state);
    const std::vector<sim::BeamDraw> draws = sim::BeamDraws(setting.seed, setting.electrons);
    const double k = -setting.positions.field / 1000.0;
    const double dt = 0.002;
    const std::size_t n = draws.size();
    std::vector<double> x(n), y(n), vx(n), vy(n);
    std::vector<int> px(n), py(n);
    long long steps = 0;
    for (auto _ : state) {
        for (std::size_t e = 0; e < n; ++e) {
            const sim::BeamStart start = sim::BeamStartOf(setting.positions, draws[e]);
            x[e] = y[e] = 0;
            vx[e] = start.velocity.vx;
            vy[e] = start.velocity.vy;
            px[e] = 92;
            py[e] = 96;
        }
        steps = 0;
        for (std::size_t alive = n; alive > 0;) {
            for (std::size_t e = 0; e < alive; ++e) {
                if (builtInMask().BearsField(px[e], py[e])) {
                    const double ax = -vy[e] * k;
                    const double ay = vx[e] * k;
                    vx[e] = ax * dt + vx[e];
                    vy[e] = ay * dt + vy[e];
                }
                x[e] = vx[e] * dt + x[e];
                y[e] = vy[e] * dt + y[e];
                px[e] = int((100.0 * x[e] + 0x1.8p52) - 0x1.8p52) + 100;
                py[e] = 92 - int((100.0 * y[e] + 0x1.8p52) - 0x1.8p52);
            }
            steps += (long long)alive;
            for (std::size_t e = 0; e < alive;) {
                if (sim::RayGoesOn(px[e], py[e])) {
                    ++e;
                    continue;
                }
                --alive;
                x[e] = x[alive];
                y[e] = y[alive];
                vx[e] = vx[alive];
                vy[e] = vy[alive];
                px[e] = px[alive];
                py[e] = py[alive];
            }
        }
        benchmark::DoNotOptimize(px.data());
    }
    report(state, steps);
}

// The five rays' tracer at the same settings, for its electron-steps per second.
void BM_FiveRays(benchmark::State& state)
{
    const sim::SliderPositions positions = settingFor(int(state.range(1)));
    CountingTarget target;
    sim::TraceQuantities q;
    for (auto _ : state) {
        target.segments = 0;
        sim::TraceRays(positions, target, builtInMask(), q);
        benchmark::DoNotOptimize(target.segments);
    }
    report(state, target.segments);
}

} // namespace

BENCHMARK(BM_BeamTrace)->ArgsProduct({{2000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeamTraceCloudAndFigures)->ArgsProduct({{2000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeamCloudFill)->Args({10000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopLimit)->ArgsProduct({{2000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveRays)->Args({5, 0})->Args({5, 1})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
