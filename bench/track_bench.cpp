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

QImage canvas() {
    QImage image(int(ClientWidthTwips / TwipsPerPixel), int(ClientHeightTwips / TwipsPerPixel),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Alternates the orientation so that every redraw moves every element.
void nextOrientation(ViewState& view) {
    view.orientation = view.orientation == Orientation::Deg0 ? Orientation::Deg180 : Orientation::Deg0;
}

} // namespace

static void BM_RedrawAndPaint(benchmark::State& state) {
    Loaded& l = loaded();
    QImage image = canvas();
    for (auto _ : state) {
        nextOrientation(l.view);
        Context c = l.context();
        trace_circuit(c);
        QPainter painter(&image);
        paintScene(painter, *l.scene);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = l.store->PointCount;
    state.counters["markers"] = l.store->BrakeCount + l.store->AccelCount + l.store->GLatCount;
}

static void BM_RedrawOnly(benchmark::State& state) {
    Loaded& l = loaded();
    for (auto _ : state) {
        nextOrientation(l.view);
        Context c = l.context();
        trace_circuit(c);
        benchmark::DoNotOptimize(l.scene->revision);
    }
}

static void BM_MarkerDetectionOnly(benchmark::State& state) {
    Loaded& l = loaded();
    for (auto _ : state) {
        detecte_marqueurs(*l.store, false);
        benchmark::DoNotOptimize(l.store->GLatCount);
    }
}

static void BM_PaintOnly(benchmark::State& state) {
    Loaded& l = loaded();
    QImage image = canvas();
    for (auto _ : state) {
        l.scene->touch(); // as after a redraw: the painter's element list is rebuilt
        QPainter painter(&image);
        paintScene(painter, *l.scene);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The floor: the same segments, merged once by the painter's rule, one drawLines call per pen.
static void BM_GroupedDrawLinesOfMergedSegments(benchmark::State& state) {
    const bench::LinesByPen lines = bench::mergedSegmentsByPen(*loaded().scene);
    QImage image = canvas();
    for (auto _ : state) {
        QPainter painter(&image);
        bench::drawByPen(painter, lines);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_RedrawAndPaint)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_RedrawOnly)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_MarkerDetectionOnly)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_GroupedDrawLinesOfMergedSegments)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
