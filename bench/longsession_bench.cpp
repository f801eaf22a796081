// A two-hour session at 25 fixes a second: a real recording (roadamerica, 25 Hz) tiled to 180,000
// points, with its laps file generated once. Each figure stands beside a floor measured in the
// same run on the same data:
// - the load (log, laps file, markers) beside a plain parse of the same fields (std::from_chars
//   over every field of every line);
// - the redraw and paint of the track view beside a grouped-pen drawLines of the merged segments;
// - split timing, lap detection (the laps file's computation, without its write) and the curves
//   beside the plain loop over the same crossing tests; the replay of two laps beside a plain
//   loop over their points.

#include "analysis/curves.h"
#include "analysis/lapdetection.h"
#include "analysis/replay.h"
#include "analysis/splittiming.h"
#include "app/mainwindow.h"
#include "app/mainwindowlayout.h"
#include "app/scenepainter.h"
#include "app/trackcanvas.h"
#include "benchsupport.h"
#include "commands/chargefichier.h"
#include "commands/tracecircuit.h"
#include "tests/tiledlog.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

using namespace tarvane;

namespace {

constexpr int SessionPoints = 180000;

// The session's log, with its laps file beside it, written once.
const QString& sessionLog() {
    static QTemporaryDir dir;
    static const QString path =
        bench::writeTiledSession(dir.filePath(QStringLiteral("session.log.txt")), SessionPoints);
    return path;
}

bench::LoadedLog& session() {
    static const std::unique_ptr<bench::LoadedLog> l = [] {
        auto loaded = std::make_unique<bench::LoadedLog>();
        loaded->ui.defaultYesNo = Answer::No;
        Context c = loaded->context();
        if (loadLog(c, sessionLog()).outcome != LoadOutcome::Loaded)
            std::abort();
        trace_circuit(c);
        // Three split lines across the first lap, square to the track.
        Store& s = *loaded->store;
        s.SplitCount = 0;
        for (const int i : {2000, 4000, 6000})
            test::addSplitLineAcross(s, i);
        return loaded;
    }();
    return *l;
}

} // namespace

static void BM_LongSessionLoad(benchmark::State& state) {
    const QString path = sessionLog();
    bench::LoadedLog l;
    l.ui.defaultYesNo = Answer::No;
    Context c = l.context();
    for (auto _ : state) {
        if (loadLog(c, path).outcome != LoadOutcome::Loaded)
            state.SkipWithError("load failed");
    }
    state.counters["points"] = l.store->PointCount;
    state.counters["markers"] = l.store->BrakeCount + l.store->AccelCount + l.store->GLatCount;
}

// The floor: the file read, and every field of every line parsed with std::from_chars (the time
// of day as its four numbers).
static void BM_LongSessionPlainParse(benchmark::State& state) {
    const QString path = sessionLog();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::plainParse(path));
}

static void BM_LongSessionRedrawAndPaint(benchmark::State& state) {
    bench::runRedrawAndPaint(state, session());
}

static void BM_LongSessionRedrawOnly(benchmark::State& state) {
    bench::runRedrawOnly(state, session());
}

static void BM_LongSessionPaintOnly(benchmark::State& state) {
    bench::runPaintOnly(state, session());
}

// The floor: the segments merged once by the same rule (consecutive, one pen, within one pixel),
// then drawn with one drawLines call per pen.
static void BM_LongSessionGroupedDrawLinesOfMergedSegments(benchmark::State& state) {
    bench::runGroupedDrawLinesOfMergedSegments(state, *session().scene);
}

// The main window holding the session, shown: a click on an orientation (0 and 180 degrees by
// turns) and the track's canvas repainted at once, as the window's click is followed by its paint.
// Its floor is the grouped drawLines above.
static void BM_LongSessionWindowOrientationClickRepainted(benchmark::State& state) {
    ScriptedUserInterface ui;
    ui.defaultYesNo = Answer::No;
    MainWindow window(&ui);
    window.show();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    window.openLog(sessionLog());
    QCoreApplication::processEvents();
    auto* canvas = window.findChild<TrackCanvas*>();
    QRadioButton* const turns[] = {window.findChild<QRadioButton*>(QStringLiteral("Option2")),
                                   window.findChild<QRadioButton*>(QStringLiteral("Option1"))}; // 180°, 0°
    if (canvas == nullptr || turns[0] == nullptr || turns[1] == nullptr) {
        state.SkipWithError("no canvas or no orientation");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        turns[next]->click();
        canvas->repaint();
        next = (next + 1) % 2;
    }
}

static void BM_LongSessionSplitTiming(benchmark::State& state) {
    Store& s = *session().store;
    for (auto _ : state) {
        calcul_partiels(s, false);
        benchmark::DoNotOptimize(s.SplitTime(1, 1, 2));
    }
    state.counters["rows"] = s.SplitLapCount1;
}

static void BM_LongSessionPlainSplitCrossings(benchmark::State& state) {
    const Store& s = *session().store;
    const auto lines = bench::splitLinesOf(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::plainCrossings(s, lines));
}

// The laps file's computation, without its write to disk.
static void BM_LongSessionLapDetection(benchmark::State& state) {
    auto store = std::make_unique<Store>();
    const Store& s = *session().store;
    for (auto _ : state) {
        state.PauseTiming();
        bench::copyLapDetectionInputs(s, *store);
        state.ResumeTiming();
        const LapDetection laps = detecte_tours(*store, false);
        benchmark::DoNotOptimize(laps.lapsLatestFirst.data());
    }
}

static void BM_LongSessionPlainStartLineCrossings(benchmark::State& state) {
    const Store& s = *session().store;
    const auto lines = bench::startLineOf(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::plainCrossings(s, lines));
}

static void BM_LongSessionCurves(benchmark::State& state) {
    Store& s = *session().store;
    for (auto _ : state) {
        calcul_courbes(s, false, CurveReference::StartLine);
        benchmark::DoNotOptimize(s.Curves[1].data());
    }
    state.counters["laps"] = s.CurveLapCount(1);
}

// Two laps of the session's middle: the replay's samples beside a plain loop over their points.
static void BM_LongSessionReplay(benchmark::State& state) {
    bench::LoadedLog& l = session();
    Store& s = *l.store;
    const int middle = s.LapNumber[std::size_t(s.LapCount / 2)];
    std::size_t samples = 0;
    for (auto _ : state) {
        const auto replay = echantillons_course(s, middle, middle + 1, Orientation::Deg0, false);
        samples = replay.size();
        benchmark::DoNotOptimize(replay.data());
    }
    state.counters["samples"] = double(samples);
}

static void BM_LongSessionPlainLoopOverTwoLaps(benchmark::State& state) {
    const Store& s = *session().store;
    const auto row = std::size_t(s.LapCount / 2);
    const double from = s.LapStart[row], to = s.LapEnd[row + 1];
    for (auto _ : state) {
        double sum = 0;
        for (int i = 1; i <= s.PointCount; ++i)
            if (s.PointTime[std::size_t(i)] >= from && s.PointTime[std::size_t(i)] <= to)
                sum += s.PointX[std::size_t(i)] + s.PointY[std::size_t(i)] + s.PointSpeed[std::size_t(i)];
        benchmark::DoNotOptimize(sum);
    }
}

#define LONG_SESSION_BENCHMARK(name)                                                                         \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
LONG_SESSION_BENCHMARK(BM_LongSessionLoad);
LONG_SESSION_BENCHMARK(BM_LongSessionPlainParse);
LONG_SESSION_BENCHMARK(BM_LongSessionRedrawAndPaint);
LONG_SESSION_BENCHMARK(BM_LongSessionRedrawOnly);
LONG_SESSION_BENCHMARK(BM_LongSessionPaintOnly);
LONG_SESSION_BENCHMARK(BM_LongSessionGroupedDrawLinesOfMergedSegments);
LONG_SESSION_BENCHMARK(BM_LongSessionWindowOrientationClickRepainted);
LONG_SESSION_BENCHMARK(BM_LongSessionSplitTiming);
LONG_SESSION_BENCHMARK(BM_LongSessionPlainSplitCrossings);
LONG_SESSION_BENCHMARK(BM_LongSessionLapDetection);
LONG_SESSION_BENCHMARK(BM_LongSessionPlainStartLineCrossings);
LONG_SESSION_BENCHMARK(BM_LongSessionCurves);
LONG_SESSION_BENCHMARK(BM_LongSessionReplay);
LONG_SESSION_BENCHMARK(BM_LongSessionPlainLoopOverTwoLaps);
