// tarvane-cli replay LOG.log.txt --lap1 N --lap2 M [--second LOG2.log.txt]: loads the logs like
// "Charge" and "Charge2", runs "Course" with the two laps in the selectors and prints every step
// of the replay without waiting: both laps' places and speeds, the dots' places and the wait.

#include "cli/session.h"
#include "cli/verbs.h"
#include "analysis/replay.h"
#include "commands/course.h"
#include "commands/markercommands.h"

#include <cstdio>

namespace tarvane::cli {

int runReplay(const QStringList& rawArgs) {
    const QString usage = QStringLiteral("usage : tarvane-cli replay LOG.log.txt --lap1 N --lap2 M "
                                         "[--second LOG2.log.txt] [--obd] [--orientation 0|180|90|-90] [--keep-far yes|no]");
    Arguments args;
    if (const auto error = args.parse(rawArgs,
                                      {QStringLiteral("lap1"), QStringLiteral("lap2"),
                                       QStringLiteral("second"), QStringLiteral("orientation"), QStringLiteral("keep-far"), QStringLiteral("start")},
                                      {QStringLiteral("obd")})) {
        printError(*error);
        return 2;
    }
    if (args.positional().size() != 1 || !args.has(QStringLiteral("lap1")) ||
        !args.has(QStringLiteral("lap2"))) {
        printError(usage);
        return 2;
    }
    Session session;
    if (const int status = session.openLogs(args))
        return status;

    session.view.combo1Text = args.value(QStringLiteral("lap1"));
    session.view.combo2Text = args.value(QStringLiteral("lap2"));
    Context c = session.context();
    const auto replay = course(c);
    if (!replay)
        return 1;

    // Laps that no row carries: with no first lap nothing moves, and a second lap that is not
    // there replays the first against itself, as the window does.
    const auto missing = [&](const QString& text) {
        return !ligne_du_tour(session.store(), numero_tour(text).value_or(0)).has_value();
    };
    int status = 0;
    if (missing(session.view.combo1Text)) {
        printError(QStringLiteral("le tour %1 n'existe pas dans le fichier des tours : rien à rejouer")
                       .arg(session.view.combo1Text));
        status = 1;
    } else if (missing(session.view.combo2Text)) {
        printError(QStringLiteral("le tour %1 n'existe pas dans le fichier des tours : le tour %2 est "
                                  "rejoué contre lui-même")
                       .arg(session.view.combo2Text, session.view.combo1Text));
    }

    QByteArray out = "sample,x1,y1,speed1,x2,y2,speed2,left1,top1,left2,top2,waitMs\n";
    int n = 0;
    for (const ReplaySample& s : replay->samples) {
        out += QByteArray::number(++n);
        for (const double value :
             {s.x1, s.y1, s.speed1, s.x2, s.y2, s.speed2, s.left1, s.top1, s.left2, s.top2, s.waitMs})
            out += ',' + fullPrecision(value);
        out += '\n';
    }
    std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    return status;
}

} // namespace tarvane::cli
