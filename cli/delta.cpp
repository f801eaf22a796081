// tarvane-cli delta LOG.log.txt --lap1 N --lap2 M [--second LOG2.log.txt] [--obd]: the rows of the
// "Écart de temps" window, computed by its "Affiche", one per point of the compared lap.

#include "cli/deltainputs.h"
#include "cli/verbs.h"

#include <cstdio>

namespace tarvane::cli {

int runDelta(const QStringList& rawArgs) {
    const QString usage = QStringLiteral("usage : tarvane-cli delta LOG.log.txt --lap1 N --lap2 M "
                                         "[--second LOG2.log.txt] [--obd] [--keep-far yes|no]");
    Arguments args;
    if (const auto status = parseVerbArguments(args, rawArgs, deltaValueOptions(), deltaSwitches(), 1, usage))
        return *status;
    Session session;
    DeltaState delta;
    if (const int status = prepareDelta(session, args, args.positional().front(), delta))
        return status;

    QByteArray out = "distance,delta,time1,time2,x,y,speed1,speed2,trend\n";
    const std::vector<DeltaRow>& rows = delta.delta->rows;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const DeltaRow& r = rows[k];
        out += fullPrecision(r.distance);
        for (const double value : {r.delta, r.time1, r.time2, r.x, r.y, r.speed1, r.speed2})
            out += ',' + fullPrecision(value);
        out += ',';
        if (k + 1 < rows.size()) // the trend of the step to the next point
            out += QByteArray::number(int(r.trend));
        out += '\n';
    }
    std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    return 0;
}

} // namespace tarvane::cli
