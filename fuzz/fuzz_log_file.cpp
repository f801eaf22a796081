// A whole log as "Charge" reads it, then everything computed from its points: the track
// drawing and markers in the four orientations, lap detection with the laps file's text, split
// timing over the start line, and the speed subtitles. The laps file generated from it is written
// beside it; then the log is loaded with it as "Charge" loads a first log, and as "Charge2" loads
// a second log beside a piece of a real recording, and on both the curves, the graph windows'
// drawings, the replay of two laps, the time delta of two laps (its rows, its drawing, the compared
// lap on the track, the readout under the mouse) and the three reports are composed. No output may hold "nan"
// or "inf", and no element of a page lies off the paper.

#include "analysis/lapdetection.h"
#include "analysis/replay.h"
#include "analysis/splittiming.h"
#include "commands/chargefichier.h"
#include "commands/chargefichier2.h"
#include "commands/deltacommands.h"
#include "commands/farpoints.h"
#include "commands/graphcommands.h"
#include "files/lapsfilewriter.h"
#include "files/logreader.h"
#include "files/subtitlefile.h"
#include "fuzzsupport.h"
#include "platform/scripteduserinterface.h"
#include "print/reports.h"
#include "track/markertext.h"
#include "track/trackview.h"

#include <QFile>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace tarvane;

namespace {

void requireClean(const QStringList& lines, const char* what) {
    for (const QString& line : lines) {
        const QString lower = line.toLower();
        fuzz::require(!lower.contains(QLatin1String("nan")) && !lower.contains(QLatin1String("inf")), what);
    }
}

bool finite(double v) {
    return std::isfinite(v);
}

// A piece of a real recording with its laps file, beside the fuzz input: the first log when the
// input is loaded as the second.
QString realFirstLog() {
    static const QString path = [] {
        QFile log(QStringLiteral(TARVANE_REAL_DATA "/tianma1.log.txt"));
        QFile laps(QStringLiteral(TARVANE_REAL_DATA "/tianma1.resultat.txt"));
        if (!log.open(QIODevice::ReadOnly) || !laps.open(QIODevice::ReadOnly))
            fuzz::require(false, "the real recording cannot be read");
        QByteArray head;
        for (int n = 0; n < 1500 && !log.atEnd(); ++n)
            head += log.readLine();
        const QByteArray lapsBytes = laps.readAll();
        fuzz::writeInput("real.resultat.txt", reinterpret_cast<const std::uint8_t*>(lapsBytes.constData()),
                         std::size_t(lapsBytes.size()));
        return fuzz::writeInput("real.log.txt", reinterpret_cast<const std::uint8_t*>(head.constData()),
                                std::size_t(head.size()));
    }();
    return path;
}

// The curves, both graph windows' drawings, the replay of the first two laps of each log and the
// three reports of what the context holds.
void drawEverything(Context& c) {
    Store& s = c.store;
    prepare_courbes(c);
    for (int car = 1; car <= 2; ++car)
        for (int q = 1; q <= s.CurveLapCount(car); ++q) {
            const CurveLap& lap = s.Curves[std::size_t(car)][std::size_t(q)];
            for (int k = 0; k <= lap.sampleCount(); ++k) {
                const auto i = std::size_t(k);
                fuzz::require(finite(lap.distance[i]) && finite(lap.speed[i]) && finite(lap.decel[i]),
                              "a curve holds nan or inf");
            }
        }
    for (const GraphKind kind : {GraphKind::Speed, GraphKind::Accel}) {
        GraphState graph(kind);
        affiche_tout(s, graph);
        for (const SceneLine& l : graph.scene.lines)
            fuzz::require(finite(l.x1) && finite(l.y1) && finite(l.x2) && finite(l.y2),
                          "a graph line lies at nan or inf");
        QStringList texts;
        for (const SceneText& t : graph.scene.texts) {
            fuzz::require(finite(t.x) && finite(t.y), "a graph text lies at nan or inf");
            texts << t.text;
        }
        requireClean(texts, "a graph text holds nan or inf");
    }

    std::vector<int> laps; // the first lap of each log, and the second of log 1
    for (int row = 1; row <= s.LapCount && laps.size() < 3; ++row)
        laps.push_back(s.LapNumber[std::size_t(row)]);
    for (std::size_t a = 0; a < laps.size(); ++a)
        for (std::size_t b = 0; b < laps.size(); ++b)
            for (const ReplaySample& r : echantillons_course(s, laps[a], laps[b], c.view.orientation, false))
                fuzz::require(finite(r.x1) && finite(r.y1) && finite(r.speed1) && finite(r.x2) && finite(r.y2) &&
                                  finite(r.speed2) && finite(r.left1) && finite(r.top1) && finite(r.left2) &&
                                  finite(r.top2) && finite(r.waitMs) && r.waitMs >= 0,
                              "a replay sample holds nan or inf");

    for (std::size_t a = 0; a < laps.size(); ++a)
        for (std::size_t b = 0; b < laps.size(); ++b) {
            DeltaState delta;
            delta.combo1Text = QString::number(laps[a]);
            delta.combo2Text = QString::number(laps[b]);
            if (!affiche_ecart(c, delta))
                continue;
            for (const DeltaRow& r : delta.delta->rows)
                fuzz::require(finite(r.distance) && finite(r.delta) && finite(r.time1) && finite(r.time2) &&
                                  finite(r.speed1) && finite(r.speed2) && finite(r.share),
                              "a delta row holds nan or inf");
            QStringList texts;
            for (const Scene* scene : {&delta.scene, &c.scene}) {
                for (const SceneLine& l : scene->lines)
                    fuzz::require(finite(l.x1) && finite(l.y1) && finite(l.x2) && finite(l.y2),
                                  "a delta line lies at nan or inf");
                for (const SceneText& t : scene->texts) {
                    fuzz::require(finite(t.x) && finite(t.y), "a delta text lies at nan or inf");
                    texts << t.text;
                }
            }
            for (const double x : {DeltaPlotLeft, (DeltaPlotLeft + DeltaPlotRight) / 2, DeltaPlotRight}) {
                ecart_souris(c, delta, x, DeltaPlotBottom);
                texts << delta.readout;
                fuzz::require(finite(c.scene.car1Dot.x) && finite(c.scene.car1Dot.y) && finite(c.scene.car2Dot.x) &&
                                  finite(c.scene.car2Dot.y),
                              "a dot of the delta lies at nan or inf");
            }
            requireClean(texts, "a delta text holds nan or inf");
            ferme_ecart(c, delta);
        }

    for (const ReportKind kind : {ReportKind::LapTimes, ReportKind::SplitTimes, ReportKind::LapSpeed}) {
        ReportAnswers answers;
        answers.circuitName = QStringLiteral("Circuit");
        answers.lapText = laps.empty() ? QStringLiteral("1") : QString::number(laps.front());
        PrnMachine doc;
        if (kind == ReportKind::SplitTimes)
            calcul_partiels(s, false);
        fuzz::require(composeReport(kind, doc, s, answers), "a report could not be composed");
        double width = PrnMachine::A4Width, height = PrnMachine::A4Height;
        QStringList texts;
        for (const PrnElement& e : doc.Elements()) {
            if (e.Kind == PrnKind::Landscape || e.Kind == PrnKind::Portrait) {
                const bool landscape = e.Kind == PrnKind::Landscape;
                width = landscape ? PrnMachine::A4Height : PrnMachine::A4Width;
                height = landscape ? PrnMachine::A4Width : PrnMachine::A4Height;
            }
            fuzz::require(finite(e.X) && finite(e.Y) && finite(e.W) && finite(e.H), "a page element at nan or inf");
            // Within a millionth of a millimetre: a line clipped at the paper's edge ends on it.
            constexpr double Slack = 1e-6;
            const auto on = [&](double x, double y) {
                return x >= -Slack && x <= width + Slack && y >= -Slack && y <= height + Slack;
            };
            // What is off the paper is told with its place before the run stops.
            const bool lineOff = e.Kind == PrnKind::Line && !(on(e.X, e.Y) && on(e.X + e.W, e.Y + e.H));
            const bool textOff = e.Kind == PrnKind::Text && !on(e.X, e.Y);
            if (lineOff || textOff)
                std::fprintf(stderr, "report %d: %s « %s » at %g, %g by %g, %g\n", int(kind),
                             lineOff ? "line" : "text", qPrintable(e.Text), e.X, e.Y, e.W, e.H);
            fuzz::require(!lineOff, "a line off the paper");
            fuzz::require(!textOff, "a text off the paper");
            texts << e.Text;
        }
        requireClean(texts, "a page text holds nan or inf");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Reports measure their texts: a graphical application, without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The store is large: one for the whole run, as the application keeps one.
    static const auto store = std::make_unique<Store>();
    static const auto scene = std::make_unique<Scene>();
    Store& s = *store;
    const QString path = fuzz::writeInput("run.log.txt", data, size);
    ScriptedUserInterface ui;
    ui.defaultYesNo = size % 2 ? Answer::Yes : Answer::No; // keep or drop far points
    s.LapCount = 0;
    const LogReadResult read = readLogFile(path, s, ui);
    // The reader notes the far points; the loading command asks about them, as here.
    leaveOutFarPoints(s, read.farPoints, ui);
    fuzz::require(s.PointCount >= 0 && s.PointCount <= capacity::MaxLogPoints &&
                      s.PointX.size() == std::size_t(s.PointCount) + 1,
                  "points past the tables");
    if (!read.error.isEmpty() || s.PointCount < 2)
        return 0;

    for (Orientation orientation :
         {Orientation::Deg0, Orientation::Deg180, Orientation::Deg90, Orientation::DegMinus90}) {
        redessine_vue(s, orientation, read.obdSpeedSeen && orientation == Orientation::Deg0, *scene);
        fuzz::require(s.BrakeX.size() == std::size_t(s.BrakeCount) + 1 &&
                          s.AccelX.size() == std::size_t(s.AccelCount) + 1 &&
                          s.GLatX.size() == std::size_t(s.GLatCount) + 1,
                      "tables not sized by their content");
    }
    QStringList texts;
    for (int slot = 1; slot <= s.BrakeCount; ++slot)
        texts << texte_marqueur(s, PictureKind::Brake, slot);
    for (int slot = 1; slot <= s.AccelCount; ++slot)
        texts << texte_marqueur(s, PictureKind::Accel, slot);
    for (int slot = 1; slot <= s.GLatCount; ++slot)
        texts << texte_marqueur(s, PictureKind::GLat, slot);
    requireClean(texts, "a marker text holds nan or inf");

    const LapDetection laps = detecte_tours(s, read.obdSpeedSeen);
    requireClean(lapsFileLines(StartLine{s.StartX1, s.StartY1, s.StartX2, s.StartY2}, laps.lapsLatestFirst),
                 "the laps file holds nan or inf");
    requireClean(speedSubtitleLines(s), "the subtitles hold nan or inf");

    s.SplitCount = 1;
    s.SplitX1[1] = s.StartX1;
    s.SplitY1[1] = s.StartY1;
    s.SplitX2[1] = s.StartX2;
    s.SplitY2[1] = s.StartY2;
    calcul_partiels(s, false);

    // The laps file of the log beside it, then the log loaded as first and as second log.
    if (writeLapsFile(fuzz::inputFolder() + QStringLiteral("/run.resultat.txt"),
                      StartLine{s.StartX1, s.StartY1, s.StartX2, s.StartY2}, laps.lapsLatestFirst))
        return 0;
    static const auto session = std::make_unique<Store>();
    static const auto sessionScene = std::make_unique<Scene>();
    ViewState view;
    view.orientation = Orientation(size % 4);
    Context c{*session, view, *sessionScene, ui};
    if (loadLog(c, path).outcome == LoadOutcome::Loaded)
        drawEverything(c);
    if (loadLog(c, realFirstLog()).outcome == LoadOutcome::Loaded &&
        loadSecondLog(c, path).outcome == LoadOutcome::Loaded)
        drawEverything(c);
    return 0;
}
