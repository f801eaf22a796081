// tarvane-cli gg LOG.log.txt --lap N [--second LOG2.log.txt] [--obd]: the points of the
// "Cercle d'adhérence" window for lap N (the main window's first lap selector), as CSV
// point,time,long,lat,speed in full precision.

#include "cli/gginputs.h"
#include "cli/verbs.h"

#include <cstdio>

namespace tarvane::cli {

int runGg(const QStringList& rawArgs) {
    const QString usage = QStringLiteral("usage : tarvane-cli gg LOG.log.txt --lap N [--second LOG2.log.txt] "
                                         "[--obd] [--keep-far yes|no]");
    Arguments args;
    if (const auto status = parseVerbArguments(args, rawArgs, ggValueOptions(), ggSwitches(), 1, usage))
        return *status;
    Session session;
    GripState grip;
    if (const int status = prepareGrip(session, args, args.positional().front(), grip))
        return status;
    QByteArray out = "point,time,long,lat,speed\n";
    for (const GripPoint& g : grip.circle->points) {
        out += QByteArray::number(g.point);
        for (const double value : {g.time, g.longG, g.latG, g.speedKmh})
            out += ',' + fullPrecision(value);
        out += '\n';
    }
    std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    return 0;
}

} // namespace tarvane::cli
