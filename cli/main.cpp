// tarvane-cli: the application's commands without a window, for batch work and scripting.

#include "cli/session.h"
#include "cli/verbs.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList all = app.arguments();
    const auto usage = [] {
        std::fprintf(stderr, "usage : tarvane-cli VERBE [arguments]\n");
        for (const auto& verb : tarvane::cli::Verbs)
            std::fprintf(stderr, "  tarvane-cli %s\n", verb.usage);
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
