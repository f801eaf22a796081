// The whole redraw of the track view on the largest log (drawing values, 32767 segments, the
// three marker passes, placement) and the painting of the scene on a canvas of the main
// window's size, beside a grouped-pen drawLines of the same segments, merged as the painter merges
// them, on the same surface.

#include "app/mainwindowlayout.h"
#include "app/scenepainter.h"
#include "benchsupport.h"
#include "commands/chargefichier.h"
#include "commands/tracecircuit.h"
#include "platform/scripteduserinterface.h"
#include "track/markerdetection.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvane;

namespace {

// The largest log, loaded once; each benchmark redraws it.
using Loaded = bench::LoadedLog;
Loaded& loaded() {
    static const std::unique_ptr<Loaded> l = bench::loadLargeLog();
    return *l;
}

} // namespace

static void BM_RedrawAndPaint(benchmark::State& state) {
    bench::runRedrawAndPaint(state, loaded());
}

static void BM_RedrawOnly(benchmark::State& state) {
    bench::runRedrawOnly(state, loaded());
}

static void BM_MarkerDetectionOnly(benchmark::State& state) {
    Loaded& l = loaded();
    for (auto _ : state) {
        detecte_marqueurs(*l.store, false);
        benchmark::DoNotOptimize(l.store->GLatCount);
    }
}

static void BM_PaintOnly(benchmark::State& state) {
    bench::runPaintOnly(state, loaded());
}

// The floor: the same segments, merged once by the painter's rule, one drawLines call per pen.
static void BM_GroupedDrawLinesOfMergedSegments(benchmark::State& state) {
    bench::runGroupedDrawLinesOfMergedSegments(state, *loaded().scene);
}

BENCHMARK(BM_RedrawAndPaint)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_RedrawOnly)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_MarkerDetectionOnly)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_GroupedDrawLinesOfMergedSegments)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
