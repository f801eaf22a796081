#include "commands/chargefichier2.h"

#include "files/lapsfile.h"
#include "files/logreader.h"
#include "track/markerdetection.h"
#include "track/markerplacement.h"
#include "track/trackdrawing.h"

#include <memory>
#include <utility>

namespace tarvane {

namespace {
constexpr int SecondLogLapOffset = 100;
} // namespace

LoadReport charge_fichier2(Context& c) {
    const auto path = chooseFile(c, FileDialogKind::Open, LogFileFilter, QStringLiteral("log.txt"));
    if (!path)
        return {};
    return loadSecondLog(c, *path);
}

namespace {

// Swaps the second log's points and the lap table between the store and the one they were read in.
void swapSecondLog(Store& s, Store& f) {
    using std::swap;
    swap(s.Point2Time, f.Point2Time);
    swap(s.Point2X, f.Point2X);
    swap(s.Point2Y, f.Point2Y);
    swap(s.Point2Speed, f.Point2Speed);
    swap(s.Point2Channel, f.Point2Channel);
    swap(s.Point2Count, f.Point2Count);
    swap(s.LapCount, f.LapCount);
    swap(s.LapNumber, f.LapNumber);
    swap(s.LapTimeText, f.LapTimeText);
    swap(s.LapMaxSpeed, f.LapMaxSpeed);
    swap(s.LapAvgSpeed, f.LapAvgSpeed);
    swap(s.LapStart, f.LapStart);
    swap(s.LapEnd, f.LapEnd);
    swap(s.LapCount1, f.LapCount1);
    // The second laps file's header gives the start and finish lines.
    for (auto value : {&Store::StartX1, &Store::StartY1, &Store::StartX2, &Store::StartY2, &Store::FinishX1,
                       &Store::FinishY1, &Store::FinishX2, &Store::FinishY2})
        swap(s.*value, f.*value);
}

} // namespace

LoadReport loadSecondLog(Context& c, const QString& path) {
    Store& s = c.store;
    // Read apart, after a copy of the lap table that the second log's laps are appended to; taken
    // only when everything has been read, so that a failure leaves the loaded logs as they were.
    auto fresh = std::make_unique<Store>();
    Store& f = *fresh;
    f.LapCount = s.LapCount;
    f.LapNumber = s.LapNumber;
    f.LapTimeText = s.LapTimeText;
    f.LapMaxSpeed = s.LapMaxSpeed;
    f.LapAvgSpeed = s.LapAvgSpeed;
    f.LapStart = s.LapStart;
    f.LapEnd = s.LapEnd;
    const LogReadResult log = readLogFile(path, f, c.ui, LogSlot::Second);
    LoadReport report{LoadOutcome::Loaded, false, false, log.opened};
    const auto fail = [&](const QString& description) {
        c.ui.message(LoadErrorPrefix + description);
        report.outcome = LoadOutcome::Failed;
        return report;
    };
    if (!log.error.isEmpty())
        return fail(log.error);
    // A car without a point could be neither drawn, timed nor replayed: its laps are not added.
    if (f.Point2Count == 0)
        return fail(QStringLiteral("le fichier log «\u00a0%1\u00a0» ne contient aucun point").arg(path));

    const auto lapsPath = lapsFilePathFor(path);
    if (!lapsPath)
        return fail(
            QStringLiteral(
                "le nom «\u00a0%1\u00a0» ne contient pas «\u00a0.log\u00a0» : impossible d'en déduire le nom "
                "du fichier des tours")
                .arg(path));
    f.LapCount1 = std::int16_t(s.LapCount);
    if (const auto error = readLapsFile(*lapsPath, f, true, SecondLogLapOffset))
        return fail(*error);
    // A fix kilometres off the track would stretch every curve's distance axis: the first log's
    // 20 km rule applies to the second log's start line.
    leaveOutFarSecondLogPoints(f, c.ui);
    if (f.Point2Count == 0)
        return fail(QStringLiteral("aucun point du fichier log « %1 » n'est à moins de 20 km de sa "
                                   "ligne de départ")
                        .arg(path));

    swapSecondLog(s, f);
    noteFolder(c.view, path);
    ajoute_marqueurs_log2(s);
    c.view.combo2Items.clear();
    for (int k = 1; k <= s.LapCount; ++k)
        c.view.combo2Items << QString::number(s.LapNumber[std::size_t(k)]);
    c.view.combo2Text.clear();

    place_freins_accels(s, c.view.orientation, c.scene);
    partiels_devant(c.scene);
    return report;
}

} // namespace tarvane
