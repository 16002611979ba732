// Memory of the headless tracer: the peak resident size of the bahnwender-trace process for a few
// settings, and the heap the tracer itself and the point recorder take in this process.

#include "ImageFieldMap.h"
#include "RayRecorder.h"
#include "RayTracer.h"

#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Every heap allocation of this process is counted, so a benchmark can report what one run takes.
std::size_t allocations = 0;
std::size_t allocatedBytes = 0;

constexpr double kKiB = 1024;
constexpr int kProcessRuns = 5;
// With field everywhere the rays circle longest before they spiral out: about 10 600 steps each.
constexpr int kLongestGreyField = 4960;

/// Runs bahnwender-trace with its output thrown away; returns its peak resident size in KiB, or -1.
long peakKiBOfTrace(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::string program = BAHNWENDER_TRACE_EXECUTABLE;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    return usage.ru_maxrss; // KiB on Linux
}

QTemporaryDir& pictureFolder()
{
    static QTemporaryDir folder;
    return folder;
}

std::string greyFieldMapPath()
{
    const QString path = pictureFolder().filePath(QStringLiteral("grey.png"));
    static const bool written = [&] {
        QImage grey(sim::kAreaWidth, sim::kAreaHeight, QImage::Format_RGB32);
        grey.fill(qRgb(128, 128, 128));
        return grey.save(path, "PNG");
    }();
    return written ? path.toStdString() : std::string();
}

void runTraceProcess(benchmark::State& state, const std::vector<std::string>& arguments)
{
    long peak = 0;
    for (auto _ : state) {
        const long kib = peakKiBOfTrace(arguments);
        if (kib < 0) {
            state.SkipWithError("bahnwender-trace did not run to the end");
            return;
        }
        peak = std::max(peak, kib);
    }
    state.counters["peak_rss_MiB"] = benchmark::Counter(double(peak) / kKiB);
}

// What the process takes with Qt loaded but no run: the command refuses its arguments at once.
void BM_TraceProcess_RefusedArguments(benchmark::State& state)
{
    runTraceProcess(state, {"9001", "0", "0"});
}
BENCHMARK(BM_TraceProcess_RefusedArguments)->Iterations(kProcessRuns)->Unit(benchmark::kMillisecond);

void BM_TraceProcess_BuiltInMap(benchmark::State& state)
{
    runTraceProcess(state, {std::to_string(state.range(0)), std::to_string(state.range(1)),
                            std::to_string(state.range(2))});
}
BENCHMARK(BM_TraceProcess_BuiltInMap)
    ->ArgNames({"field", "spread", "divergence"})
    ->Args({0, 0, 0})
    ->Args({2013, 0, 100})
    ->Args({5553, 300, 0}) // the longest rays of the built-in map, about 2300 steps
    ->Args({9000, 300, 100})
    ->Iterations(kProcessRuns)
    ->Unit(benchmark::kMillisecond);

void BM_TraceProcess_BuiltInMapCsvAndPng(benchmark::State& state)
{
    const std::string png = pictureFolder().filePath(QStringLiteral("out.png")).toStdString();
    runTraceProcess(state, {"--format", "csv", "--png", png, "2013", "0", "100"});
}
BENCHMARK(BM_TraceProcess_BuiltInMapCsvAndPng)->Iterations(kProcessRuns)->Unit(benchmark::kMillisecond);

void BM_TraceProcess_AllGreyMap(benchmark::State& state)
{
    const std::string map = greyFieldMapPath();
    if (map.empty()) {
        state.SkipWithError("cannot write the grey picture");
        return;
    }
    runTraceProcess(state, {"--field-map", map, std::to_string(kLongestGreyField), "0", "0"});
}
BENCHMARK(BM_TraceProcess_AllGreyMap)->Iterations(kProcessRuns)->Unit(benchmark::kMillisecond);

class NullTarget final : public sim::DrawingTarget
{
public:
    void Refresh() override {}
    void SetPen(int, sim::TColor) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
};

// Heap taken by one run of the tracer alone (the field mask is prepared beforehand), and by one run
// that the command's recorder keeps point by point.
void BM_TraceRaysHeap(benchmark::State& state)
{
    const sim::FieldMask mask(fieldMapFromImage(builtInFieldMapImage()));
    const sim::SliderPositions positions{int(state.range(0)), int(state.range(1)), int(state.range(2))};
    const bool recording = state.range(3) != 0;
    std::size_t count = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        NullTarget nothing;
        sim::RayRecorder recorder;
        sim::DrawingTarget& target = recording ? static_cast<sim::DrawingTarget&>(recorder) : nothing;
        sim::TraceQuantities quantities;
        const std::size_t countBefore = allocations;
        const std::size_t bytesBefore = allocatedBytes;
        sim::TraceRays(positions, target, mask, quantities);
        count = allocations - countBefore;
        bytes = allocatedBytes - bytesBefore;
        benchmark::DoNotOptimize(recorder.rays().data());
    }
    state.counters["allocations"] = benchmark::Counter(double(count));
    state.counters["heap_KiB"] = benchmark::Counter(double(bytes) / kKiB);
}
BENCHMARK(BM_TraceRaysHeap)
    ->ArgNames({"field", "spread", "divergence", "recorded"})
    ->Args({2013, 0, 100, 0})
    ->Args({2013, 0, 100, 1})
    ->Args({5553, 300, 0, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    allocatedBytes += size;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

BENCHMARK_MAIN();
