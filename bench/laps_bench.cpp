// The laps file's computation on the largest log (32766 points, 10 fixes a second, 40 laps): the
// lap detection over the loaded points, without writing the file, beside the plain loop over the
// same crossing tests (every step against the start line). The write itself goes to disk
// (flush, sync, rename) and is measured apart, with the whole command.

#include "analysis/lapdetection.h"
#include "benchsupport.h"
#include "commands/logtools.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvane;

namespace {

// The large log's points and start line, loaded without its laps file as the command loads them.
const Store& points() {
    static const std::unique_ptr<bench::LoadedLog> l = bench::loadLargeLog();
    return *l->store;
}

} // namespace

static void BM_LapDetection(benchmark::State& state) {
    auto store = std::make_unique<Store>();
    std::size_t laps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::copyLapDetectionInputs(points(), *store);
        state.ResumeTiming();
        const LapDetection detected = detecte_tours(*store, false);
        laps = detected.lapsLatestFirst.size();
        benchmark::DoNotOptimize(detected.lapsLatestFirst.data());
    }
    state.counters["laps"] = double(laps);
}

static void BM_PlainStartLineCrossings(benchmark::State& state) {
    const Store& s = points();
    const auto lines = bench::startLineOf(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::plainCrossings(s, lines));
}

// The whole command, load and write to disk included.
static void BM_GenerateLapsFileWithItsWrite(benchmark::State& state) {
    bench::LoadedLog l;
    const QString path = bench::largeLogPath();
    Context c = l.context();
    for (auto _ : state) {
        l.ui.openAnswers.push_back(path);
        if (!genere_resultat(c))
            state.SkipWithError("generation failed");
    }
}

BENCHMARK(BM_LapDetection)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainStartLineCrossings)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GenerateLapsFileWithItsWrite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
