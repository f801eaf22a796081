// tarvane-cli markers LOG.log.txt [--second LOG2.log.txt]: loads a log like "Charge" (which draws
// the track), and a second one like "Charge2" followed by "Trace", and prints the drawing values
// and the three marker tables.

#include "cli/session.h"
#include "cli/verbs.h"
#include "commands/tracecircuit.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tarvane::cli {

namespace {

QJsonArray slotTable(int count, const std::vector<double>& value, const std::vector<double>& x,
                     const std::vector<double>& y, const std::vector<std::int16_t>& lap,
                     const std::vector<std::uint8_t>& hasLap, const std::vector<std::uint8_t>& placed) {
    QJsonArray table;
    for (int n = 1; n <= count; ++n) {
        const auto i = std::size_t(n);
        table.append(QJsonObject{
            {QStringLiteral("value"), value[i]},
            {QStringLiteral("x"), x[i]},
            {QStringLiteral("y"), y[i]},
            {QStringLiteral("lap"), hasLap[i] ? QJsonValue(lap[i]) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("placed"), placed[i] != 0},
        });
    }
    return table;
}

} // namespace

int runMarkers(const QStringList& rawArgs) {
    Arguments args;
    if (const auto error = args.parse(
            rawArgs, {QStringLiteral("orientation"), QStringLiteral("keep-far"), QStringLiteral("start"), QStringLiteral("second")},
            {QStringLiteral("obd")})) {
        printError(*error);
        return 2;
    }
    if (args.positional().size() != 1) {
        printError(QStringLiteral("usage : tarvane-cli markers LOG.log.txt [--second LOG2.log.txt] [--obd] "
                                  "[--orientation 0|180|90|-90] [--keep-far yes|no]"));
        return 2;
    }
    Session session;
    if (!session.applyView(args) || !session.applyLoadOptions(args))
        return 2;
    if (!session.loadLogs(args))
        return 1;
    if (args.has(QStringLiteral("second"))) {
        // As "Trace" after "Charge2": the markers of both logs rebuilt.
        Context c = session.context();
        trace_circuit(c);
    }

    const Store& s = session.store();
    QJsonObject out;
    out[QStringLiteral("minX")] = s.MinX;
    out[QStringLiteral("minY")] = s.MinY;
    out[QStringLiteral("maxX")] = s.MaxX;
    out[QStringLiteral("maxY")] = s.MaxY;
    out[QStringLiteral("scale")] = s.Scale;
    out[QStringLiteral("offsetX")] = s.OffsetX;
    out[QStringLiteral("offsetY")] = s.OffsetY;
    out[QStringLiteral("field3Min")] = s.Field3Min;
    out[QStringLiteral("field3Max")] = s.Field3Max;
    out[QStringLiteral("brake")] =
        slotTable(s.BrakeCount, s.BrakeSpeed, s.BrakeX, s.BrakeY, s.BrakeLap, s.BrakeHasLap, s.BrakePlaced);
    out[QStringLiteral("accel")] =
        slotTable(s.AccelCount, s.AccelSpeed, s.AccelX, s.AccelY, s.AccelLap, s.AccelHasLap, s.AccelPlaced);
    out[QStringLiteral("glat")] =
        slotTable(s.GLatCount, s.GLatValue, s.GLatX, s.GLatY, s.GLatLap, s.GLatHasLap, s.GLatPlaced);
    printJson(out);
    return 0;
}

} // namespace tarvane::cli
