// The replay: computing every sample of two 3000-point laps, and one step of a running replay
// (two dots moved and the dials redrawn, painted) beside a full repaint of the same track.

#include "analysis/dials.h"
#include "analysis/replay.h"
#include "app/compteurwindow.h"
#include "app/trackcanvas.h"
#include "commands/course.h"
#include "track/trackview.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace tarvane;

namespace {

// Fixes per lap; at 0.04 s a fix, one lap lasts 3000 × 0.04 = 120 s.
constexpr int LapPoints = 3000;

// Three laps of a 300 m circle for each log, 25 fixes a second; laps 1 and 101 are the middle
// ones. The second car drives 5 m wider.
std::unique_ptr<Store> twoCars() {
    auto s = std::make_unique<Store>();
    // 9001 points, filled from index 1: three full laps, with point 9001 back at angle 6π, closing
    // the third.
    const int count = 3 * LapPoints + 1;
    const double dt = 0.04;
    s->sizeLog1Tables(count);
    s->sizeLog2Tables(count);
    for (int i = 1; i <= count; ++i) {
        // The angle runs from 0 at i = 1 to 2π at i = 3001. The speed swings between 90 and 150
        // three times a lap.
        const double a = 2 * M_PI * (i - 1) / LapPoints;
        const double speed = 120 + 30 * std::sin(3 * a);
        s->PointTime[i] = 36000 + (i - 1) * dt;
        s->PointX[i] = 300 * std::sin(a) + 0.5;
        s->PointY[i] = -300 * std::cos(a);
        s->PointSpeed[i] = speed;
        s->Point2Time[i] = 37000 + (i - 1) * dt;
        s->Point2X[i] = 305 * std::sin(a) + 0.5;
        s->Point2Y[i] = -305 * std::cos(a);
        s->Point2Speed[i] = speed - 5;
    }
    s->PointCount = s->Point2Count = count;
    // The start segment runs from y = -320 to y = -280 near x = 0, so both cars (radii 300 and
    // 305) cross it next to angle 0.
    s->StartX1 = -1;
    s->StartY1 = -320;
    s->StartX2 = 1;
    s->StartY2 = -280;
    s->LapCount = 2;
    s->LapCount1 = 1;
    s->LapNumber[1] = 1;
    // The middle lap of log 1: 36000 + 3000 × 0.04 = 36120 to 36240. Entry 2 gives log 2 the same
    // window, shifted to 37120–37240.
    s->LapStart[1] = 36000 + LapPoints * dt;
    s->LapEnd[1] = 36000 + 2 * LapPoints * dt;
    s->LapNumber[2] = 101;
    s->LapStart[2] = 37000 + LapPoints * dt;
    s->LapEnd[2] = 37000 + 2 * LapPoints * dt;
    return s;
}

} // namespace

static void BM_ReplayTwo3000PointLaps(benchmark::State& state) {
    const auto store = twoCars();
    Scene scene;
    // The view is drawn once, outside the timed loop, so each iteration times only
    // echantillons_course.
    redessine_vue(*store, Orientation::Deg0, false, scene);
    std::size_t samples = 0;
    for (auto _ : state) {
        const auto replay = echantillons_course(*store, 1, 101, Orientation::Deg0, false);
        samples = replay.size();
        // Keeps the computed samples from being optimised away.
        benchmark::DoNotOptimize(replay.data());
    }
    state.counters["samples"] = double(samples);
}

// Counts the paint events a widget receives, to show that each step is painted.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds 1 for a paint event and 0 otherwise. Returning false lets every
        // event still reach the widget.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The main window's canvas and the dials window, shown, over a drawn track of 9001 segments.
struct ReplayScreen {
    std::unique_ptr<Store> store = twoCars();
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    // Declared after store and scene. Members are destroyed in reverse order, so the widgets go
    // first.
    QWidget window;
    TrackCanvas* canvas;
    CompteurWindow* dials;
    std::vector<ReplaySample> samples;

    ReplayScreen() {
        redessine_vue(*store, Orientation::Deg0, false, *scene);
        samples = echantillons_course(*store, 1, 101, Orientation::Deg0, false);
        window.resize(783, 533);
        canvas = new TrackCanvas(*scene, &window);
        canvas->resize(783, 533);
        dials = new CompteurWindow(&window);
        window.show();
        dials->show();
        // Shows the first sample and handles the pending events, so the first show and paint
        // happen before any timing starts.
        montre_echantillon(*scene, samples[0]);
        scene->touch();
        canvas->sceneChanged();
        QCoreApplication::processEvents();
    }
};

static void BM_ReplayStepPainted(benchmark::State& state) {
    ReplayScreen screen;
    PaintCounter canvasPaints, dialPaints;
    screen.canvas->installEventFilter(&canvasPaints);
    screen.dials->installEventFilter(&dialPaints);
    DialsState dials = DialsState::designed();
    std::size_t i = 0;
    for (auto _ : state) {
        // Starts at sample 1, since the constructor has already shown sample 0, and wraps back to
        // 0 after the last sample.
        i = (i + 1) % screen.samples.size();
        montre_echantillon(*screen.scene, screen.samples[i]);
        screen.canvas->sceneChanged();
        // Each dial state is computed from the previous one, so the dials carry over from step to
        // step, starting from DialsState::designed().
        dials = etat_compteurs(screen.samples, i, dials);
        screen.dials->showState(dials);
        // Handles the paint events in the timed step, so each step's cost includes its painting.
        QCoreApplication::processEvents();
    }
    state.counters["canvasPaints"] =
        benchmark::Counter(canvasPaints.paints, benchmark::Counter::kAvgIterations);
    state.counters["dialPaints"] = benchmark::Counter(dialPaints.paints, benchmark::Counter::kAvgIterations);
}

static void BM_FullTrackRepaint(benchmark::State& state) {
    ReplayScreen screen;
    PaintCounter canvasPaints;
    screen.canvas->installEventFilter(&canvasPaints);
    for (auto _ : state) {
        // Marking the scene changed each time makes every iteration a repaint of the whole track,
        // not of one step.
        screen.scene->touch();
        screen.canvas->sceneChanged();
        QCoreApplication::processEvents();
    }
    state.counters["canvasPaints"] =
        benchmark::Counter(canvasPaints.paints, benchmark::Counter::kAvgIterations);
}

// Ten repetitions, with only the mean, median and deviation reported.
BENCHMARK(BM_ReplayTwo3000PointLaps)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplayStepPainted)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullTrackRepaint)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
