// tarvane-cli info LOG.log.txt [--second LOG2.log.txt]: loads a log like "Charge" (and a second
// one like "Charge2") and describes what was read.

#include "cli/session.h"
#include "cli/verbs.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tarvane::cli {

int runInfo(const QStringList& rawArgs) {
    Arguments args;
    if (const auto error = args.parse(rawArgs, {QStringLiteral("keep-far"), QStringLiteral("start"), QStringLiteral("second")}, {})) {
        printError(*error);
        return 2;
    }
    if (args.positional().size() != 1) {
        printError(QStringLiteral(
            "usage : tarvane-cli info LOG.log.txt [--second LOG2.log.txt] [--keep-far yes|no]"));
        return 2;
    }
    Session session;
    if (!session.applyLoadOptions(args))
        return 2;

    const bool loaded = session.loadLogs(args);
    const Store& s = session.store();
    QJsonObject info;
    info[QStringLiteral("points")] = s.PointCount;
    info[QStringLiteral("start")] = QJsonArray{s.StartX1, s.StartY1, s.StartX2, s.StartY2};
    info[QStringLiteral("finish")] = QJsonArray{s.FinishX1, s.FinishY1, s.FinishX2, s.FinishY2};
    info[QStringLiteral("engineSpeed")] = session.engineSpeedSeen;
    info[QStringLiteral("obdSpeed")] = session.obdSpeedSeen;
    info[QStringLiteral("firstTime")] = s.PointCount > 0 ? s.PointTime[1] : 0.0;
    info[QStringLiteral("lastTime")] = s.PointCount > 0 ? s.PointTime[s.PointCount] : 0.0;
    QJsonArray laps;
    for (int k = 1; k <= s.LapCount; ++k) {
        laps.append(QJsonObject{
            {QStringLiteral("number"), s.LapNumber[k]},
            {QStringLiteral("time"), s.LapTimeText[k]},
            {QStringLiteral("vmax"), s.LapMaxSpeed[k]},
            {QStringLiteral("vavg"), s.LapAvgSpeed[k]},
            {QStringLiteral("start"), s.LapStart[k]},
            {QStringLiteral("end"), s.LapEnd[k]},
        });
    }
    info[QStringLiteral("laps")] = laps;
    if (args.has(QStringLiteral("second"))) {
        info[QStringLiteral("points2")] = s.Point2Count;
        info[QStringLiteral("LapCount1")] = s.LapCount1;
    }
    if (!loaded)
        return 1;
    printJson(info);
    return 0;
}

} // namespace tarvane::cli
