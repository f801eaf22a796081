// The command-line verbs on long sessions, each run as its own process beside a floor program run
// the same way on the same file: roadamerica (25 Hz) tiled to 180,000 points (two hours) and to
// 1,000,000 points (the largest log), with its laps file generated once and three split lines
// across its first lap. Each run reports its wall time and its peak resident memory (rss_kb,
// measured by GNU time).
// - `info`, `markers` and `curves` beside `bare_parse`: the file read whole into a buffer of its
//   size and every field parsed with std::from_chars, in plain C++;
// - `report splits` to PDF beside `bare_pdf`: the same parse of X and Y and the track drawn as one
//   polyline on an A4 page with QPdfWriter.

#include "benchsupport.h"
#include "commands/chargefichier.h"
#include "files/splitlinefile.h"
#include "tests/tiledlog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

using namespace tarvane;

namespace {

struct Session {
    std::string log, splits, pdf;
};

// The files' folder: a temporary one, or TARVANE_SESSION_DIR when set (the files are then kept,
// and those already there reused, for a run under callgrind or massif).
QDir folder() {
    static QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("TARVANE_SESSION_DIR");
    return QDir(kept.isEmpty() ? temporary.path() : kept);
}

// The tiled log of `points` points with its laps file and a split-line file, written once.
const Session& session(int points) {
    static std::map<int, Session> made;
    if (const auto found = made.find(points); found != made.end())
        return found->second;
    const QString name = QStringLiteral("session%1").arg(points);
    const QString log = folder().filePath(name + QStringLiteral(".log.txt"));
    const QString splits = folder().filePath(name + QStringLiteral(".ini"));
    const QString pdf = folder().filePath(name + QStringLiteral(".pdf"));
    if (QFile::exists(splits))
        return made[points] = Session{log.toStdString(), splits.toStdString(), pdf.toStdString()};
    bench::writeTiledSession(log, points);
    bench::LoadedLog loaded;
    loaded.ui.defaultYesNo = Answer::No;
    Context loading = loaded.context();
    if (loadLog(loading, log).outcome != LoadOutcome::Loaded)
        std::abort();
    Store& s = *loaded.store;
    s.SplitCount = 0;
    for (const int i : {2000, 4000, 6000})
        test::addSplitLineAcross(s, i);
    s.CircuitName = QStringLiteral("Road America");
    if (writeSplitLineFile(splits, s))
        std::abort();
    return made[points] = Session{log.toStdString(), splits.toStdString(), pdf.toStdString()};
}

// Runs the program under GNU time, which forks it from a small process: the peak resident memory
// of a child spawned straight from this one would count this process's own.
void runVerb(benchmark::State& state, std::vector<std::string> arguments) {
    const std::string peakFile = folder().filePath(QStringLiteral("peak.txt")).toStdString();
    arguments.insert(arguments.begin(), {"/usr/bin/time", "-f", "%M", "-o", peakFile});
    long rss = 0;
    for (auto _ : state) {
        bench::runProgram(state, arguments);
        state.PauseTiming();
        QFile peak(QString::fromStdString(peakFile));
        rss = peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().toLong() : 0;
        state.ResumeTiming();
    }
    state.counters["rss_kb"] = double(rss);
    state.counters["points"] = double(state.range(0));
}

} // namespace

static void BM_CliInfo(benchmark::State& state) {
    runVerb(state, {TARVANE_CLI_PATH, "info", session(int(state.range(0))).log});
}

static void BM_CliMarkers(benchmark::State& state) {
    runVerb(state, {TARVANE_CLI_PATH, "markers", session(int(state.range(0))).log});
}

static void BM_CliCurves(benchmark::State& state) {
    runVerb(state, {TARVANE_CLI_PATH, "curves", session(int(state.range(0))).log});
}

static void BM_CliReportSplitsPdf(benchmark::State& state) {
    const Session& s = session(int(state.range(0)));
    runVerb(state, {TARVANE_CLI_PATH, "report", "splits", s.log, "--splits", s.splits, "-o", s.pdf});
}

static void BM_FloorParse(benchmark::State& state) {
    runVerb(state, {BARE_PARSE_PATH, session(int(state.range(0))).log});
}

static void BM_FloorPdfOfTrack(benchmark::State& state) {
    const Session& s = session(int(state.range(0)));
    runVerb(state, {BARE_PDF_PATH, s.log, s.pdf});
}

#define SESSION_BENCHMARK(name)                                                                              \
    BENCHMARK(name)                                                                                          \
        ->Arg(180000)                                                                                        \
        ->Arg(1000000)                                                                                       \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseRealTime()                                                                                      \
        ->Repetitions(3)                                                                                     \
        ->ReportAggregatesOnly(true)

SESSION_BENCHMARK(BM_FloorParse);
SESSION_BENCHMARK(BM_CliInfo);
SESSION_BENCHMARK(BM_CliMarkers);
SESSION_BENCHMARK(BM_CliCurves);
SESSION_BENCHMARK(BM_FloorPdfOfTrack);
SESSION_BENCHMARK(BM_CliReportSplitsPdf);
