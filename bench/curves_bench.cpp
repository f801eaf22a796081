// The curves of two logs of the largest size (calcul_courbes), and building and painting the
// "Affiche tout" scene of the speed window over them, beside a plain QPainter loop drawing the
// same lines on the same surface.

#include "analysis/curvegraph.h"
#include "analysis/curves.h"
#include "app/scenepainter.h"
#include "benchsupport.h"
#include "commands/chargefichier.h"
#include "platform/scripteduserinterface.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvane;

namespace {

// The largest log as car 1 and again as car 2, loaded once.
using Loaded = bench::LoadedLog;
Loaded& loaded() {
    static const std::unique_ptr<Loaded> l = [] {
        auto fresh = bench::loadLargeLog();
        Store& s = *fresh->store;
        s.Point2Count = s.PointCount;
        s.sizeLog2Tables(s.Point2Count);
        s.Point2X = s.PointX;
        s.Point2Y = s.PointY;
        s.Point2Speed = s.PointSpeed;
        s.Point2Time = s.PointTime;
        s.Point2Channel = s.PointChannel;
        calcul_courbes(s, false, CurveReference::StartLine);
        return fresh;
    }();
    return *l;
}

QImage canvas() {
    QImage image(GraphWidthTwips / int(TwipsPerPixel), GraphHeightTwips / int(TwipsPerPixel),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

static void BM_CalculCourbesTwoLogs(benchmark::State& state) {
    Loaded& l = loaded();
    for (auto _ : state) {
        calcul_courbes(*l.store, false, CurveReference::StartLine);
        benchmark::DoNotOptimize(l.store->Curves[2].data());
    }
    state.counters["points"] = l.store->PointCount + l.store->Point2Count;
    state.counters["laps"] = l.store->CurveLapCount(1) + l.store->CurveLapCount(2);
}

static void BM_AfficheToutBuildAndPaint(benchmark::State& state) {
    Loaded& l = loaded();
    Scene scene = graphScene();
    QImage image = canvas();
    for (auto _ : state) {
        dessine_graphique(*l.store, GraphKind::Speed, scene, [](int) { return true; });
        QPainter painter(&image);
        paintScene(painter, scene);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["lines"] = double(scene.lines.size());
}

// The baseline: the same lines, each with its own pen, straight onto the same surface.
static void BM_PlainQPainterGraphLines(benchmark::State& state) {
    Loaded& l = loaded();
    Scene scene = graphScene();
    dessine_graphique(*l.store, GraphKind::Speed, scene, [](int) { return true; });
    QImage image = canvas();
    for (auto _ : state) {
        QPainter painter(&image);
        for (const SceneLine& line : scene.lines) {
            const Rgb c = line.colour;
            painter.setPen(QPen(QColor(redOf(c), greenOf(c), blueOf(c)), line.widthPixels));
            painter.drawLine(QPointF(line.x1 / TwipsPerPixel, line.y1 / TwipsPerPixel),
                             QPointF(line.x2 / TwipsPerPixel, line.y2 / TwipsPerPixel));
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_CalculCourbesTwoLogs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AfficheToutBuildAndPaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainQPainterGraphLines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
