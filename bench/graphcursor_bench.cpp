// One move of the speed graph's cursor over a lap of 3,000 samples, as the window lives it: the
// mouse event, the values of the lap at the distance, the cursor's line and readout painted over
// the kept picture of the graph, and the lap's dot painted over the kept picture of the track (the
// track is not painted again). Beside it, in the same run, a repaint of the graph alone: its picture
// painted anew (every step of the lap), as a change of its drawing does.

#include "app/graphcanvas.h"
#include "app/graphwindow.h"
#include "app/mainwindow.h"
#include "app/scenepainter.h"
#include "commands/tracecircuit.h"
#include "platform/scripteduserinterface.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace tarvane;

namespace {

constexpr int LapPoints = 3000;
constexpr double Pi = 3.14159265358979323846;

// A winding circuit of about 4 km (an ellipse of 900 m by 450 m with a bend every 300 m), a fix
// every 1/3000 of a lap at 25 fixes a second, from 60 fixes before the start line to 60 after the
// next passage: one lap of 3,000 samples in the curves.
void fillLog(Store& s) {
    const int count = LapPoints + 121;
    s.PointCount = count;
    s.sizeLog1Tables(count);
    for (int i = 1; i <= count; ++i) {
        const double step = i - 61 + 0.5;
        const double angle = 2 * Pi * step / LapPoints, wiggle = 25 * std::sin(14 * angle);
        s.PointX[std::size_t(i)] = (900 + wiggle) * std::cos(angle);
        s.PointY[std::size_t(i)] = (450 + wiggle) * std::sin(angle);
        s.PointTime[std::size_t(i)] = 1000 + step * 0.04;
        s.PointSpeed[std::size_t(i)] = 120 + 60 * std::sin(10 * angle);
    }
    s.StartX1 = 885;
    s.StartY1 = -0.1;
    s.StartX2 = 915;
    s.StartY2 = 0.1;
}

struct Windows {
    ScriptedUserInterface ui;
    std::unique_ptr<MainWindow> main;
    GraphWindow* graph = nullptr;
    GraphCanvas* graphCanvas = nullptr;

    Windows() {
        main = std::make_unique<MainWindow>(&ui);
        fillLog(main->store());
        Context c{main->store(), main->view(), main->scene(), ui};
        trace_circuit(c);
        main->show();
        exposed(*main);
        graph = main->showSpeedGraph();
        exposed(*graph);
        graphCanvas = graph->canvas();
        if (main->store().CurveSampleCount(1, 1) < LapPoints - 2)
            qFatal("the bench's lap has %d samples", main->store().CurveSampleCount(1, 1));
        QCoreApplication::processEvents();
    }

    static void exposed(QWidget& w) {
        while (w.windowHandle() == nullptr || !w.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void moveTo(double xPixels) {
        QMouseEvent event(QEvent::MouseMove, QPointF(xPixels, 200),
                          graphCanvas->mapToGlobal(QPointF(xPixels, 200)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(graphCanvas, &event);
    }
};

Windows& windows() {
    static Windows w;
    return w;
}

} // namespace

static void BM_CursorMoveWithTrackDot(benchmark::State& state) {
    Windows& w = windows();
    int i = 0;
    for (auto _ : state) {
        // Across the plot and back, one pixel a move.
        w.moveTo(30 + (i++ % 600));
        QCoreApplication::processEvents(); // the graph's and the track's paints
    }
    if (w.main->scene().cursorDots.empty())
        state.SkipWithError("no dot on the track");
}

// The graph's picture painted anew as its canvas paints it after a change: filled with the
// background, then every line and text of the drawing.
static void BM_GraphRepaintAlone(benchmark::State& state) {
    Windows& w = windows();
    Scene drawing = w.graph->state().scene;
    QPixmap picture(w.graphCanvas->size());
    for (auto _ : state) {
        drawing.touch();
        picture.fill(QColor(redOf(GraphBackground), greenOf(GraphBackground), blueOf(GraphBackground)));
        QPainter painter(&picture);
        paintScene(painter, drawing);
    }
}

BENCHMARK(BM_CursorMoveWithTrackDot)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GraphRepaintAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
