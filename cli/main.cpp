// tarvane-cli: the application's commands without a window, for batch work and scripting. The
// same main serves tarvane-cli-draw, which runs the verbs that draw.

#include "cli/session.h"
#include "cli/verbs.h"
#include "files/atomicwrite.h"
#include "platform/decimalmark.h"

#ifdef TARVANE_CLI_DRAW
#include <QGuiApplication>
#else
#include <QCoreApplication>
#endif

#include <cstdio>
#include <cstring>
#include <malloc.h>

#include <memory>

int main(int argc, char* argv[]) {
    // Large tables come from and go back to the system whole: glibc otherwise raises this
    // threshold once a large block is freed, and the working tables of the marker passes then stay
    // in the heap, resident, under the track's segments made after them (a long log's peak memory).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    tarvane::cli::keepRawArguments(argc, argv);
    // The user's decimal mark, read once for the whole run.
    tarvane::setDecimalSeparator(tarvane::decimalSeparatorFromEnvironment());
    // No verb writes its output over a file it read, whatever name the output was given.
    tarvane::refuseWritesOverReadFiles();
    std::unique_ptr<QCoreApplication> app;
#ifdef TARVANE_CLI_DRAW
    // Drawing a graph or a report needs fonts, hence a GUI application, but never a display; a
    // report's element list is composed from the face's files, without one.
    const auto writesReportPdf = [&] {
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return tarvane::cli::reportWritesPdf(args);
    };
    if (argc >= 2 && (std::strcmp(argv[1], "graph") == 0 || (std::strcmp(argv[1], "report") == 0 && writesReportPdf()))) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
#endif
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    const QStringList all = app->arguments();
    const auto usage = [] {
        std::fprintf(stderr, "usage : tarvane-cli VERBE [arguments]\n");
        for (const auto& verb : tarvane::cli::Verbs)
            std::fprintf(stderr, "  tarvane-cli %s\n", verb.usage);
        std::fprintf(stderr, "Tout verbe qui charge un log lit aussi les fichiers VBO, CSV (format 3), NMEA et GPX ;\n"
                             "  --start LAT1,LON1,LAT2,LON2|ini:FICHIER.ini y donne leur ligne de départ.\n");
    };
    if (all.size() < 2) {
        usage();
        return 2;
    }
    const QString name = all.at(1);
    for (const auto& verb : tarvane::cli::Verbs) {
        if (name == QLatin1String(verb.name))
            return tarvane::cli::finish(verb.run(all.mid(2)));
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        usage();
        return 0;
    }
    tarvane::cli::printError(QStringLiteral("verbe inconnu : %1").arg(name));
    usage();
    return 2;
}
