#include "cli/gginputs.h"

namespace tarvane::cli {

QStringList ggValueOptions() {
    return {QStringLiteral("lap"), QStringLiteral("second"), QStringLiteral("keep-far"),
            QStringLiteral("start")};
}

QStringList ggSwitches() {
    return {QStringLiteral("obd")};
}

int prepareGrip(Session& session, const Arguments& args, const QString& logPath, GripState& grip) {
    if (!args.has(QStringLiteral("lap"))) {
        printError(QStringLiteral("le cercle d'adhérence demande --lap N"));
        return 2;
    }
    if (const int status = session.openLogs(args, logPath))
        return status;
    session.view.combo1Text = args.value(QStringLiteral("lap"));
    Context c = session.context();
    if (!affiche_cercle(c, grip)) {
        printError(grip.message);
        return 1;
    }
    return 0;
}

} // namespace tarvane::cli
