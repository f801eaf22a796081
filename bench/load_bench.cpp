// The load of the largest log with its laps file, beside a plain parse of the same file: every
// field of every line read with std::from_chars.

#include "benchsupport.h"
#include "commands/chargefichier.h"
#include "platform/scripteduserinterface.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvane;

static void BM_LoadLogWithLaps(benchmark::State& state) {
    const QString path = bench::largeLogPath();
    auto store = std::make_unique<Store>();
    auto scene = std::make_unique<Scene>();
    ViewState view;
    ScriptedUserInterface ui;
    ui.defaultYesNo = Answer::No;
    Context c{*store, view, *scene, ui};
    for (auto _ : state) {
        const LoadReport report = loadLog(c, path);
        if (report.outcome != LoadOutcome::Loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store->PointCount);
    }
    state.counters["points"] = store->PointCount;
}

static void BM_PlainParse(benchmark::State& state) {
    const QString path = bench::largeLogPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::plainParse(path));
}

BENCHMARK(BM_LoadLogWithLaps)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
