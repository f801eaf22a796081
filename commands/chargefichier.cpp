#include "commands/chargefichier.h"

#include "commands/gearboxstep.h"
#include "commands/tracecircuit.h"
#include "files/lapsfile.h"
#include "files/logreader.h"

namespace tarvane {

LoadReport charge_fichier(Context& c) {
    const auto path = chooseFile(c.ui, FileDialogKind::Open, LogFileFilter, QStringLiteral("log.txt"));
    if (!path)
        return {};
    return loadLog(c, *path);
}

LoadReport loadLog(Context& c, const QString& path) {
    c.view.lastLogPath = path;
    const LogReadResult log = readLogFile(path, c.store, c.ui);
    LoadReport report{LoadOutcome::Loaded, log.engineSpeedSeen, log.obdSpeedSeen, log.opened};
    const auto fail = [&](const QString& description) {
        c.ui.message(LoadErrorPrefix + description);
        report.outcome = LoadOutcome::Failed;
        return report;
    };

    c.store.ObdSpeedSeen = log.obdSpeedSeen;
    if (!log.error.isEmpty())
        return fail(log.error);
    // Nothing to draw or time: stop here rather than let the drawing ask for another log.
    if (c.store.PointCount == 0) {
        if (log.farPointsDropped > 0)
            return fail(
                QStringLiteral("aucun point du fichier log « %1 » n'a été gardé : tous sont à plus de 20 km "
                               "de la ligne de départ")
                    .arg(path));
        return fail(QStringLiteral("le fichier log « %1 » ne contient aucun point").arg(path));
    }
    if (c.store.SkipLapFile == -1)
        return report;

    c.store.LapCount = 0;
    const auto lapsPath = lapsFilePathFor(path);
    if (!lapsPath)
        return fail(QStringLiteral("le nom « %1 » ne contient pas « .log » : impossible d'en déduire le nom "
                                   "du fichier des tours")
                        .arg(path));
    if (const auto error = readLapsFile(*lapsPath, c.store))
        return fail(*error);

    c.view.combo1Items.clear();
    c.view.combo2Items.clear();
    for (int k = 1; k <= c.store.LapCount; ++k) {
        const QString number = QString::number(c.store.LapNumber[k]);
        c.view.combo1Items << number;
        c.view.combo2Items << number;
    }
    c.view.combo1Text.clear();
    c.view.combo2Text.clear();

    trace_circuit(c);

    if (log.engineSpeedSeen && etape_boite(c, log.obdSpeedSeen) == GearboxStepOutcome::Failed)
        report.outcome = LoadOutcome::Failed;
    return report;
}

} // namespace tarvane
