#include "cli/curveinputs.h"

#include "commands/graphcommands.h"
#include "commands/splitcommands.h"

#include <charconv>

namespace tarvane::cli {

QStringList curveValueOptions() {
    return {QStringLiteral("splits"), QStringLiteral("reference"), QStringLiteral("second"), QStringLiteral("keep-far"), QStringLiteral("start")};
}

QStringList curveSwitches() {
    return {QStringLiteral("obd")};
}

int prepareCurves(Session& session, const Arguments& args, const QString& logPath) {
    const QString reference = args.value(QStringLiteral("reference"), QStringLiteral("start"));
    if (reference != QLatin1String("start") && reference != QLatin1String("split1")) {
        printError(QStringLiteral("--reference attend start ou split1, pas «\u00a0%1\u00a0»").arg(reference));
        return 2;
    }
    if (reference == QLatin1String("split1") && !args.has(QStringLiteral("splits"))) {
        printError(QStringLiteral("--reference split1 demande --splits FICHIER.ini"));
        return 2;
    }
    if (const int status = session.openLogs(args, logPath))
        return status;
    Context c = session.context();
    if (args.has(QStringLiteral("splits")) && !loadSplitLines(c, args.value(QStringLiteral("splits"))))
        return 1;
    // The question is asked only when split lines exist: Yes keeps the start line.
    session.ui.yesNoAnswers.push_back(reference == QLatin1String("start") ? Answer::Yes : Answer::No);
    prepare_courbes(c);
    session.ui.yesNoAnswers.clear();
    return 0;
}

} // namespace tarvane::cli
