#include "cli/deltainputs.h"

namespace tarvane::cli {

QStringList deltaValueOptions() {
    return {QStringLiteral("lap1"), QStringLiteral("lap2"), QStringLiteral("second"),
            QStringLiteral("keep-far"), QStringLiteral("start")};
}

QStringList deltaSwitches() {
    return {QStringLiteral("obd")};
}

int prepareDelta(Session& session, const Arguments& args, const QString& logPath, DeltaState& delta,
                 const std::optional<DistanceRange>& zoom) {
    if (!args.has(QStringLiteral("lap1")) || !args.has(QStringLiteral("lap2"))) {
        printError(
            QStringLiteral("l'écart demande --lap1 N (le tour de référence) et --lap2 M (le tour comparé)"));
        return 2;
    }
    if (const int status = session.openLogs(args, logPath))
        return status;
    session.view.graphZoom = zoom;
    delta.combo1Text = args.value(QStringLiteral("lap1"));
    delta.combo2Text = args.value(QStringLiteral("lap2"));
    Context c = session.context();
    return affiche_ecart(c, delta) ? 0 : 1; // the message is printed already
}

} // namespace tarvane::cli
