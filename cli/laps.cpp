// tarvane-cli laps LOG.log.txt [--obd]: writes the laps file of a log from its start-line
// crossings, as the log-tools window does, and prints the path written.

#include "cli/session.h"
#include "cli/verbs.h"
#include "commands/logtools.h"

#include <cstdio>

namespace tarvane::cli {

int runLaps(const QStringList& rawArgs) {
    Arguments args;
    if (const auto error = args.parse(rawArgs, {QStringLiteral("keep-far"), QStringLiteral("start")}, {QStringLiteral("obd")})) {
        printError(*error);
        return 2;
    }
    if (args.positional().size() != 1) {
        printError(QStringLiteral("usage : tarvane-cli laps LOG.log.txt [--obd] [--keep-far yes|no]"));
        return 2;
    }
    Session session;
    if (!session.applyLoadOptions(args))
        return 2;
    session.view.obdSpeed = args.has(QStringLiteral("obd"));
    // The command asks for the log with its file dialog: answer it with the path given.
    session.ui.openAnswers.push_back(args.positional().front());
    Context c = session.context();
    const auto written = genere_resultat(c);
    if (!written)
        return 1;
    std::printf("%s\n", written->toUtf8().constData());
    return 0;
}

} // namespace tarvane::cli
