// The program's start-up, measured on the real executable: from starting the process to its
// first painted frame, and the peak memory of that process. The program runs unchanged; the
// plugin FirstFrameQuit, loaded through Qt's generic plugin variable, reports the first frame and
// ends it. The window platform is offscreen with a 1280 × 1024 screen unless QT_QPA_PLATFORM says
// otherwise (for example xcb under xvfb-run).
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kProgram = BAHNWENDER_PROGRAM;
const char* const kPluginDirectory = FIRST_FRAME_PLUGIN_DIRECTORY;
const char* const kDesktopScreen = DESKTOP_SCREEN_CONFIG;
const char* const kPluginKey = "bahnwenderfirstframequit";
constexpr int kGiveUpAfterMilliseconds = 30000;

struct ProgramRun
{
    bool ok = false;
    std::string failure;
    double toFirstFrameSeconds = 0;
    double wholeRunSeconds = 0;
    long peakResidentKiB = 0;
};

std::vector<std::string> programEnvironment()
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("QT_PLUGIN_PATH=", 0) == 0 || entry.rfind("QT_QPA_GENERIC_PLUGINS=", 0) == 0)
            continue;
        variables.push_back(entry);
    }
    // A desktop screen that holds the form, so the window opens maximized at the layout's own size.
    if (!std::getenv("QT_QPA_PLATFORM"))
        variables.push_back(std::string("QT_QPA_PLATFORM=offscreen:configfile=") + kDesktopScreen);
    variables.push_back(std::string("QT_PLUGIN_PATH=") + kPluginDirectory);
    variables.push_back(std::string("QT_QPA_GENERIC_PLUGINS=") + kPluginKey);
    return variables;
}

/// Starts the program, reads what the plugin prints and waits for the program to end.
ProgramRun runProgramToFirstFrame(const std::vector<std::string>& environment)
{
    ProgramRun run;
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(kProgram), nullptr};

    int output[2];
    if (pipe(output) != 0) {
        run.failure = "no pipe";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);

    const Clock::time_point started = Clock::now();
    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, kProgram, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawnError != 0) {
        close(output[0]);
        run.failure = std::string("cannot start the program: ") + std::strerror(spawnError);
        return run;
    }

    // Read until the program closes its output by ending; a program that never gets to its first
    // frame (or whose plugin did not load) is stopped.
    std::string printed;
    char buffer[256];
    pollfd readable{output[0], POLLIN, 0};
    while (poll(&readable, 1, kGiveUpAfterMilliseconds) > 0) {
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        printed.append(buffer, std::size_t(n));
    }
    close(output[0]);
    kill(pid, SIGKILL); // no effect when it has ended by itself

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const Clock::time_point ended = Clock::now();

    const std::string marker = "first-frame ";
    const std::size_t at = printed.find(marker);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        run.failure = "the program did not report a first frame and end normally";
        return run;
    }
    const Clock::time_point firstFrame{Clock::duration(std::stoll(printed.substr(at + marker.size())))};
    run.ok = true;
    run.toFirstFrameSeconds = std::chrono::duration<double>(firstFrame - started).count();
    run.wholeRunSeconds = std::chrono::duration<double>(ended - started).count();
    run.peakResidentKiB = usage.ru_maxrss; // kibibytes on Linux
    return run;
}

// Iteration time: process start to the first painted frame. Counters: the whole run up to the
// process's end (the first frame plus closing down) and the largest peak resident memory.
void BM_StartToFirstFrame(benchmark::State& state)
{
    const std::vector<std::string> environment = programEnvironment();
    double wholeRuns = 0;
    long peakKiB = 0;
    for (auto _ : state) {
        const ProgramRun run = runProgramToFirstFrame(environment);
        if (!run.ok) {
            state.SkipWithError(run.failure.c_str());
            break;
        }
        state.SetIterationTime(run.toFirstFrameSeconds);
        wholeRuns += run.wholeRunSeconds;
        peakKiB = std::max(peakKiB, run.peakResidentKiB);
    }
    state.counters["whole_run_ms"] = benchmark::Counter(1000 * wholeRuns, benchmark::Counter::kAvgIterations);
    state.counters["peak_MiB"] = double(peakKiB) / 1024;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
