// tarvane-cli curves LOG.log.txt [--second LOG2.log.txt] [--splits FILE.ini --reference start|split1]
// [--obd]: the curves that the graph windows draw, as CSV, every sample of every lap that has one.

#include "cli/curveinputs.h"
#include "cli/outputbuffer.h"
#include "cli/verbs.h"

#include <cstdio>

namespace tarvane::cli {

int runCurves(const QStringList& rawArgs) {
    const QString usage = QStringLiteral("usage : tarvane-cli curves LOG.log.txt [--second LOG2.log.txt] "
                                         "[--splits FICHIER.ini --reference start|split1] [--obd] [--keep-far yes|no]");
    Arguments args;
    if (const auto status = parseVerbArguments(args, rawArgs, curveValueOptions(), curveSwitches(), 1, usage))
        return *status;
    Session session;
    if (const int status = prepareCurves(session, args, args.positional().front()))
        return status;

    const Store& s = session.store();
    // Written as it is made: a long session has a row per point.
    OutputBuffer out(stdout);
    out << "car,lap,sample,distance,speed,decel\n";
    for (int car = 1; car <= 2; ++car) {
        for (int q = 1; q <= s.CurveLapCount(car); ++q) {
            const CurveLap& lap = s.Curves[std::size_t(car)][std::size_t(q)];
            if (lap.sampleCount() == 0)
                continue;
            for (int k = 0; k <= lap.sampleCount(); ++k) {
                const auto i = std::size_t(k);
                out << car << ',' << q << ',' << k << ',';
                out.number(lap.distance[i]) << ',';
                out.number(lap.speed[i]) << ',';
                out.number(lap.decel[i]) << '\n';
            }
        }
    }
    return 0;
}

} // namespace tarvane::cli
