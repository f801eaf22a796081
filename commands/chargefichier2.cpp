#include "commands/chargefichier2.h"

#include "files/lapsfile.h"
#include "files/logreader.h"
#include "track/markerdetection.h"
#include "track/markerplacement.h"

namespace tarvane {

namespace {
constexpr int SecondLogLapOffset = 100;
} // namespace

LoadReport charge_fichier2(Context& c) {
    const auto path = chooseFile(c.ui, FileDialogKind::Open, LogFileFilter, QStringLiteral("log.txt"));
    if (!path)
        return {};
    return loadSecondLog(c, *path);
}

LoadReport loadSecondLog(Context& c, const QString& path) {
    Store& s = c.store;
    const LogReadResult log = readLogFile(path, s, c.ui, LogSlot::Second);
    LoadReport report{LoadOutcome::Loaded, false, false, log.opened};
    const auto fail = [&](const QString& description) {
        c.ui.message(LoadErrorPrefix + description);
        report.outcome = LoadOutcome::Failed;
        return report;
    };
    if (!log.error.isEmpty())
        return fail(log.error);
    // A car without a point could be neither drawn, timed nor replayed: its laps are not added.
    if (s.Point2Count == 0)
        return fail(QStringLiteral("le fichier log « %1 » ne contient aucun point").arg(path));

    const auto lapsPath = lapsFilePathFor(path);
    if (!lapsPath)
        return fail(QStringLiteral("le nom « %1 » ne contient pas « .log » : impossible d'en déduire le nom "
                                   "du fichier des tours")
                        .arg(path));
    const int rowsBefore = s.LapCount;
    const std::int16_t lapCount1Before = s.LapCount1;
    s.LapCount1 = std::int16_t(s.LapCount);
    if (const auto error = readLapsFile(*lapsPath, s, true, SecondLogLapOffset)) {
        if (s.LapCount == rowsBefore)
            s.LapCount1 = lapCount1Before; // no row was appended
        return fail(*error);
    }

    c.view.combo2Items.clear();
    for (int k = 1; k <= s.LapCount; ++k)
        c.view.combo2Items << QString::number(s.LapNumber[std::size_t(k)]);
    c.view.combo2Text.clear();

    if (const auto error = ajoute_marqueurs_log2(s))
        return fail(*error);
    place_freins_accels(s, c.view.orientation, c.scene);
    c.scene.touch();
    return report;
}

} // namespace tarvane
