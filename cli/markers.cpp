// tarvane-cli markers LOG.log.txt [--second LOG2.log.txt]: loads a log like "Charge" (which draws
// the track), and a second one like "Charge2" followed by "Trace", and prints the drawing values
// and the three marker tables.

#include "cli/jsonwriter.h"
#include "cli/session.h"
#include "cli/verbs.h"
#include "commands/tracecircuit.h"

#include <utility>

namespace tarvane::cli {

namespace {

// Slots 1..count of one marker table, each with its keys in the order of a QJsonObject's.
void writeSlots(JsonWriter& json, int count, const std::vector<double>& value, const std::vector<double>& x,
                const std::vector<double>& y, const std::vector<std::int16_t>& lap,
                const std::vector<std::uint8_t>& hasLap, const std::vector<std::uint8_t>& placed) {
    json.beginArray();
    for (int n = 1; n <= count; ++n) {
        const auto i = std::size_t(n);
        json.beginObject();
        json.key("lap");
        if (hasLap[i])
            json.integer(lap[i]);
        else
            json.null();
        json.key("placed");
        json.boolean(placed[i] != 0);
        json.key("value");
        json.number(value[i]);
        json.key("x");
        json.number(x[i]);
        json.key("y");
        json.number(y[i]);
        json.endObject();
    }
    json.endArray();
}

} // namespace

int runMarkers(const QStringList& rawArgs) {
    Arguments args;
    if (const auto error = args.parse(rawArgs,
                                      {QStringLiteral("orientation"), QStringLiteral("keep-far"),
                                       QStringLiteral("start"), QStringLiteral("second")},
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
    if (const int status = session.openLogs(args))
        return status;
    if (args.has(QStringLiteral("second"))) {
        // As "Trace" after "Charge2": the markers of both logs rebuilt.
        Context c = session.context();
        trace_circuit(c);
    }

    // Written as it is made: the lateral table of a long log holds tens of thousands of slots.
    const Store& s = session.store();
    JsonWriter json(stdout);
    json.beginObject();
    json.key("accel");
    writeSlots(json, s.AccelCount, s.AccelSpeed, s.AccelX, s.AccelY, s.AccelLap, s.AccelHasLap,
               s.AccelPlaced);
    json.key("brake");
    writeSlots(json, s.BrakeCount, s.BrakeSpeed, s.BrakeX, s.BrakeY, s.BrakeLap, s.BrakeHasLap,
               s.BrakePlaced);
    for (const auto& [name, value] : {std::pair{"field3Max", s.Field3Max}, {"field3Min", s.Field3Min}}) {
        json.key(name);
        json.number(value);
    }
    json.key("glat");
    writeSlots(json, s.GLatCount, s.GLatValue, s.GLatX, s.GLatY, s.GLatLap, s.GLatHasLap, s.GLatPlaced);
    for (const auto& [name, value] : {std::pair{"maxX", s.MaxX},
                                      {"maxY", s.MaxY},
                                      {"minX", s.MinX},
                                      {"minY", s.MinY},
                                      {"offsetX", s.OffsetX},
                                      {"offsetY", s.OffsetY},
                                      {"scale", s.Scale}}) {
        json.key(name);
        json.number(value);
    }
    json.endObject();
    return 0;
}

} // namespace tarvane::cli
