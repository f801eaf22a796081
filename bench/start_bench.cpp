// Starting the programs, each beside a bare Qt program built with the same flags and started
// the same way: `tarvane-cli info` on a 10-line log beside a bare QCoreApplication program, and
// the main window from start to shown and painted beside a bare Qt window of the same size, with
// the resident memory of both once shown (counters rss_kb). Without a display the windows are
// shown on the offscreen platform.

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Runs a program to its end; returns its standard output, or stops the benchmark on a failure.
std::string run(benchmark::State& state, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        state.SkipWithError("pipe");
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError(("failed: " + arguments[0]).c_str());
    return out;
}

const std::string& smallLog() {
    static const std::string path = tarvane::bench::largeLogPath(10).toStdString();
    return path;
}

void runWindow(benchmark::State& state, const std::string& program) {
    setenv("TARVANE_QUIT_WHEN_SHOWN", "1", 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    long rss = 0;
    for (auto _ : state) {
        const std::string out = run(state, {program});
        const auto at = out.find("rss_kb=");
        rss = at == std::string::npos ? 0 : std::atol(out.c_str() + at + 7);
    }
    state.counters["rss_kb"] = double(rss);
    unsetenv("TARVANE_QUIT_WHEN_SHOWN");
}

} // namespace

static void BM_CliInfoSmallLog(benchmark::State& state) {
    const std::string log = smallLog();
    for (auto _ : state)
        run(state, {TARVANE_CLI_PATH, "info", log});
}

static void BM_BareCoreApplication(benchmark::State& state) {
    for (auto _ : state)
        run(state, {BARE_CORE_PATH});
}

static void BM_MainWindowStartToShown(benchmark::State& state) {
    runWindow(state, TARVANE_PATH);
}

static void BM_BareWindowStartToShown(benchmark::State& state) {
    runWindow(state, BARE_WINDOW_PATH);
}

BENCHMARK(BM_CliInfoSmallLog)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareCoreApplication)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_MainWindowStartToShown)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareWindowStartToShown)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
