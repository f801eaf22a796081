#include "cli/deltainputs.h"

namespace tarvane::cli {

QStringList deltaValueOptions() {
    return {QStringLiteral("lap1"), QStringLiteral("lap2"), QStringLiteral("second"), QStringLiteral("keep-far")};
}

QStringList deltaSwitches() {
    return {QStringLiteral("obd")};
}

int prepareDelta(Session& session, const Arguments& args, const QString& logPath, DeltaState& delta) {
    if (!args.has(QStringLiteral("lap1")) || !args.has(QStringLiteral("lap2"))) {
        printError(QStringLiteral("l'écart demande --lap1 N (le tour de référence) et --lap2 M (le tour comparé)"));
        return 2;
    }
    session.view.obdSpeed = args.has(QStringLiteral("obd"));
    if (!session.applyKeepFar(args))
        return 2;
    if (!session.loadLog(logPath))
        return 1;
    if (args.has(QStringLiteral("second")) && !session.loadSecondLog(args.value(QStringLiteral("second"))))
        return 1;
    delta.combo1Text = args.value(QStringLiteral("lap1"));
    delta.combo2Text = args.value(QStringLiteral("lap2"));
    Context c = session.context();
    return affiche_ecart(c, delta) ? 0 : 1; // the message is printed already
}

} // namespace tarvane::cli
