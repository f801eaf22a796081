// tarvane-cli import FILE [--start ...] -o OUT.log.txt: loads a recording of another logger as
// "Charge" does and writes it as a log of ours with its laps file, then prints both paths.

#include "cli/session.h"
#include "cli/verbs.h"
#include "commands/importrecording.h"

#include <cstdio>

namespace tarvane::cli {

int runImport(const QStringList& rawArgs) {
    const QString usage = QStringLiteral(
        "usage : tarvane-cli import FICHIER [--start LAT1,LON1,LAT2,LON2|ini:FICHIER.ini] [--keep-far yes|no] "
        "-o SORTIE.log.txt");
    Arguments args;
    if (const auto error =
            args.parse(rawArgs, {QStringLiteral("o"), QStringLiteral("start"), QStringLiteral("keep-far")}, {})) {
        printError(*error);
        return 2;
    }
    if (args.positional().size() != 1 || args.value(QStringLiteral("o")).isEmpty() ||
        args.positional().front().isEmpty()) {
        printError(usage);
        return 2;
    }
    Session session;
    if (!session.applyLoadOptions(args))
        return 2;
    Context c = session.context();
    const auto written = importAsLog(c, args.positional().front(), args.value(QStringLiteral("o")));
    if (!written)
        return 1;
    for (const QString& path : *written)
        std::printf("%s\n", path.toUtf8().constData());
    return 0;
}

} // namespace tarvane::cli
