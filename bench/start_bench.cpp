// Starting the programs, each beside a bare Qt program built with the same flags and started
// the same way: `tarvane-cli info` on a 10-line log beside a bare QCoreApplication program, and
// the main window from start to shown and painted beside a bare Qt window of the same size, with
// the resident memory of both once shown (counters rss_kb). Without a display the windows are
// shown on the offscreen platform.

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>
#include <string>

namespace {

const std::string& smallLog() {
    static const std::string path = tarvane::bench::largeLogPath(10).toStdString();
    return path;
}

void runWindow(benchmark::State& state, const std::string& program, const std::string& log = {}) {
    setenv("TARVANE_QUIT_WHEN_SHOWN", "1", 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    long rss = 0;
    for (auto _ : state) {
        const std::string out =
            tarvane::bench::runProgram(state, log.empty() ? std::vector<std::string>{program}
                                                          : std::vector<std::string>{program, log})
                .out;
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
        tarvane::bench::runProgram(state, {TARVANE_CLI_PATH, "info", log});
}

static void BM_BareCoreApplication(benchmark::State& state) {
    for (auto _ : state)
        tarvane::bench::runProgram(state, {BARE_CORE_PATH});
}

static void BM_MainWindowStartToShown(benchmark::State& state) {
    runWindow(state, TARVANE_PATH);
}

static void BM_BareWindowStartToShown(benchmark::State& state) {
    runWindow(state, BARE_WINDOW_PATH);
}

// Started with a real log (grattan, 10 fixes a second, its laps file beside it): to the track painted, beside a
// bare window that parses the same log and paints it as a polyline under a label.
static void BM_MainWindowStartWithLog(benchmark::State& state) {
    runWindow(state, TARVANE_PATH, TARVANE_REAL_LOG);
}

static void BM_BareWindowStartWithLog(benchmark::State& state) {
    runWindow(state, BARE_WINDOW_PATH, TARVANE_REAL_LOG);
}

// The start with grattan's log and its floor taken in turns, forty times: the median of each, and
// the median of the ratio of each start to the floor's start right after it, which a machine
// whose speed drifts from one second to the next changes far less than it changes either time.
static void BM_StartWithLogAgainstItsFloor(benchmark::State& state) {
    setenv("TARVANE_QUIT_WHEN_SHOWN", "1", 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const auto wallMs = [&state](const std::string& program) {
        const auto start = std::chrono::steady_clock::now();
        tarvane::bench::runProgram(state, {program, TARVANE_REAL_LOG});
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> starts, floors, ratios;
    for (auto _ : state) {
        for (int turn = 0; turn < 40; ++turn) {
            const double start = wallMs(TARVANE_PATH);
            const double floor = wallMs(BARE_WINDOW_PATH);
            starts.push_back(start);
            floors.push_back(floor);
            ratios.push_back(start / floor);
        }
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["start_ms"] = median(starts);
    state.counters["floor_ms"] = median(floors);
    state.counters["ratio"] = median(ratios);
    unsetenv("TARVANE_QUIT_WHEN_SHOWN");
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
BENCHMARK(BM_MainWindowStartWithLog)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareWindowStartWithLog)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartWithLogAgainstItsFloor)->Iterations(1)->Unit(benchmark::kMillisecond);
