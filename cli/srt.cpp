// tarvane-cli srt LOG.log.txt --name NAME [--dir DIR]: writes the speed of a log as subtitles,
// NAME.srt in DIR (else the current folder), as the log-tools window does.

#include "cli/session.h"
#include "cli/verbs.h"
#include "commands/logtools.h"

#include <QDir>

#include <cstdio>

namespace tarvane::cli {

int runSrt(const QStringList& rawArgs) {
    Arguments args;
    if (const auto error = args.parse(
            rawArgs, {QStringLiteral("name"), QStringLiteral("dir"), QStringLiteral("keep-far"), QStringLiteral("start")}, {})) {
        printError(*error);
        return 2;
    }
    if (args.positional().size() != 1 || !args.has(QStringLiteral("name"))) {
        printError(QStringLiteral(
            "usage : tarvane-cli srt LOG.log.txt --name NOM [--dir DOSSIER] [--keep-far yes|no]"));
        return 2;
    }
    Session session;
    if (!session.applyLoadOptions(args))
        return 2;
    // Only the points are needed: the log is read without its laps file or drawing.
    session.store().SkipLapFile = -1;
    const bool loaded = session.loadLog(args.positional().front());
    session.store().SkipLapFile = 0;
    if (!loaded)
        return 1;
    session.store().CircuitName = args.value(QStringLiteral("name"));
    Context c = session.context();
    const auto written = exportSpeedSubtitles(c, args.value(QStringLiteral("dir"), QDir::currentPath()));
    if (!written)
        return 1;
    std::printf("%s\n", written->toUtf8().constData());
    return 0;
}

} // namespace tarvane::cli
