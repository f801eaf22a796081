// The load of the largest log with its laps file, beside a plain read of the same file into
// memory with a count of its lines.

#include "benchsupport.h"
#include "commands/chargefichier.h"
#include "platform/scripteduserinterface.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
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

static void BM_PlainReadAndCountLines(benchmark::State& state) {
    const QString path = bench::largeLogPath();
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open");
        const QByteArray bytes = file.readAll();
        const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
        benchmark::DoNotOptimize(lines);
    }
}

BENCHMARK(BM_LoadLogWithLaps)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainReadAndCountLines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
