// tarvane-cli concat A.log.txt B.log.txt -o OUT.log.txt --start first|second|ini:FILE.ini:
// joins two logs as the log-tools window does.

#include "cli/session.h"
#include "cli/verbs.h"
#include "commands/logtools.h"

namespace tarvane::cli {

int runConcat(const QStringList& rawArgs) {
    Arguments args;
    const QString usage = QStringLiteral(
        "usage : tarvane-cli concat A.log.txt B.log.txt -o OUT.log.txt --start first|second|ini:FICHIER.ini");
    if (const auto error = args.parse(rawArgs, {QStringLiteral("o"), QStringLiteral("start")}, {})) {
        printError(*error);
        return 2;
    }
    if (args.positional().size() != 2 || !args.has(QStringLiteral("o")) ||
        !args.has(QStringLiteral("start"))) {
        printError(usage);
        return 2;
    }
    for (const QString& name :
         {args.positional().at(0), args.positional().at(1), args.value(QStringLiteral("o"))}) {
        if (name.isEmpty()) {
            printError(QStringLiteral("un nom de fichier vide a été donné : %1").arg(usage));
            return 2;
        }
    }
    Session session;
    // The command asks for its files and the start line's source: answer from the arguments.
    session.ui.openAnswers.push_back(args.positional().at(0));
    session.ui.openAnswers.push_back(args.positional().at(1));
    session.ui.saveAnswers.push_back(args.value(QStringLiteral("o")));
    const QString start = args.value(QStringLiteral("start"));
    if (start == QLatin1String("first")) {
        session.ui.choiceAnswers.push_back(StartFromFirstLog);
    } else if (start == QLatin1String("second")) {
        session.ui.choiceAnswers.push_back(StartFromSecondLog);
    } else if (start.startsWith(QLatin1String("ini:")) && start.size() > 4) {
        session.ui.choiceAnswers.push_back(StartFromIni);
        session.ui.openAnswers.push_back(start.mid(4));
    } else {
        printError(QStringLiteral("--start attend first, second ou ini:FICHIER.ini, pas «\u00a0%1\u00a0»").arg(start));
        return 2;
    }
    Context c = session.context();
    return concatene_logs(c) ? 0 : 1;
}

} // namespace tarvane::cli
