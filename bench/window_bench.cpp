// The main window: construction with every element pool up to shown (offscreen), and the paint
// of a full track of 32767 segments beside a grouped-pen drawLines of the same lines, merged as
// the painter merges them.

#include "app/mainwindow.h"
#include "app/scenepainter.h"
#include "benchsupport.h"
#include "platform/scripteduserinterface.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace tarvane;

namespace {

// Every segment visible: forty laps of an oval filling the drawing box, shaded by speed, with a
// few hundred markers brought to front as a draw leaves them.
std::unique_ptr<Scene> fullScene() {
    auto scene = std::make_unique<Scene>();
    const auto place = [](int i) {
        const double a = 2 * M_PI * (i % 800) / 800.0;
        const double wobble = (i / 800) * 2.0;
        return std::pair{float(5100 + (4900 - wobble) * std::sin(a)),
                         float(4300 - (3900 - wobble) * std::cos(a))};
    };
    sizePool(scene->segments, 32767);
    for (int i = 2; i <= 32767; ++i) {
        SceneLine& line = scene->segments[std::size_t(i)];
        std::tie(line.x1, line.y1) = place(i - 1);
        std::tie(line.x2, line.y2) = place(i);
        const int grey = int(127 + 127 * std::cos(4 * M_PI * (i % 800) / 800.0));
        line.colour = rgb(grey, grey, grey);
        line.visible = true;
    }
    for (int n = 1; n <= 400; ++n) {
        const auto [x, y] = place(n * 80);
        ScenePicture& brake = scene->brake[std::size_t(n)];
        brake.x = x - float(MarkerWidthUnits / 2);
        brake.y = y - float(MarkerWidthUnits / 2);
        brake.visible = true;
        brake.order = scene->bringToFront();
    }
    scene->touch();
    return scene;
}

QImage windowImage() {
    QImage image(783, 533, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(128, 255, 128));
    return image;
}

} // namespace

static void BM_MainWindowConstructedAndShown(benchmark::State& state) {
    ScriptedUserInterface ui;
    for (auto _ : state) {
        auto window = std::make_unique<MainWindow>(&ui);
        window->show();
        while (window->windowHandle() == nullptr || !window->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents(); // the first paint
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

static void BM_PaintSceneFullTrack(benchmark::State& state) {
    const auto scene = fullScene();
    QImage image = windowImage();
    for (auto _ : state) {
        QPainter painter(&image);
        paintScene(painter, *scene);
    }
}

// The same, with the element list rebuilt each time (the scene changed since the last paint).
static void BM_PaintSceneFullTrackAfterChange(benchmark::State& state) {
    const auto scene = fullScene();
    QImage image = windowImage();
    for (auto _ : state) {
        scene->touch();
        QPainter painter(&image);
        paintScene(painter, *scene);
    }
}

// The floor: the same segments, merged once by the painter's rule, one drawLines call per pen.
static void BM_GroupedDrawLinesFullTrack(benchmark::State& state) {
    const auto scene = fullScene();
    const bench::LinesByPen lines = bench::mergedSegmentsByPen(*scene);
    QImage image = windowImage();
    for (auto _ : state) {
        QPainter painter(&image);
        bench::drawByPen(painter, lines);
    }
}

BENCHMARK(BM_MainWindowConstructedAndShown)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintSceneFullTrack)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintSceneFullTrackAfterChange)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GroupedDrawLinesFullTrack)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
