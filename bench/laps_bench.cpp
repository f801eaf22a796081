// Generating the laps file of the largest log (32766 points, 10 fixes a second, 40 laps) beside
// the plain load of the same log without its laps file, in the same run. The difference is the
// cost of the lap detection and of writing the file.

#include "benchsupport.h"
#include "commands/chargefichier.h"
#include "commands/logtools.h"
#include "platform/scripteduserinterface.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvane;

namespace {
struct Setup {
    QString path = bench::largeLogPath();
    std::unique_ptr<Store> store = std::make_unique<Store>();
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    ViewState view;
    ScriptedUserInterface ui;
    Context context() { return Context{*store, view, *scene, ui}; }
};
} // namespace

static void BM_LoadLogWithoutLaps(benchmark::State& state) {
    Setup s;
    Context c = s.context();
    for (auto _ : state) {
        s.store->SkipLapFile = -1;
        const LoadReport report = loadLog(c, s.path);
        s.store->SkipLapFile = 0;
        if (report.outcome != LoadOutcome::Loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(s.store->PointCount);
    }
    state.counters["points"] = s.store->PointCount;
}

static void BM_GenerateLapsFile(benchmark::State& state) {
    Setup s;
    Context c = s.context();
    for (auto _ : state) {
        s.ui.openAnswers.push_back(s.path);
        const auto written = genere_resultat(c);
        if (!written)
            state.SkipWithError("generation failed");
    }
    state.counters["points"] = s.store->PointCount;
    state.counters["laps"] = s.store->SplitLapCount1 - 1;
}

BENCHMARK(BM_LoadLogWithoutLaps)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_GenerateLapsFile)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
