#include "files/logreader.h"

#include "files/datalineparser.h"
#include "files/fieldcursor.h"
#include "files/numbers.h"
#include "files/textfile.h"

#include <cmath>

namespace tarvane {

namespace {

double distance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

bool contains(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

// The text after the first "depart", from its second character: X ";" Y ";".
QString parseStartRecord(std::string_view line, char separator, double& x, double& y) {
    std::string_view rest = line.substr(line.find("depart") + 6);
    if (!rest.empty())
        rest.remove_prefix(1);
    FieldCursor cursor(rest);
    std::string_view field;
    if (!cursor.next(field))
        return QStringLiteral("la ligne de départ n'a pas de « ; » après son X");
    const auto parsedX = readFileNumber(field, separator);
    if (!parsedX)
        return QStringLiteral("le X %1 de la ligne de départ n'est pas un nombre").arg(quoteField(field));
    if (!cursor.next(field))
        return QStringLiteral("la ligne de départ n'a pas de « ; » après son Y");
    const auto parsedY = readFileNumber(field, separator);
    if (!parsedY)
        return QStringLiteral("le Y %1 de la ligne de départ n'est pas un nombre").arg(quoteField(field));
    x = *parsedX;
    y = *parsedY;
    return {};
}

} // namespace

LogReadResult readLogFile(const QString& path, Store& store, UserInterface& ui) {
    LogReadResult result;
    TextFileReader reader;
    if (!reader.open(path)) {
        result.error = reader.error();
        return result;
    }
    result.opened = true;

    store.StartX1 = store.StartX2 = store.StartY1 = store.StartY2 = 0;
    store.PointCount = 0;
    store.Point2Count = 0;
    store.SplitCount = 0;
    for (int i = 1; i <= capacity::Splits; ++i)
        store.SplitX1[i] = 0;

    const char separator = separateur_decimal().toLatin1();
    bool askFar = true;
    DataLine point;
    std::string_view line;
    while (reader.nextLine(line)) {
        const auto fail = [&](const QString& what) {
            result.error = QStringLiteral("ligne %1 du fichier « %2 » : %3").arg(reader.lineNumber()).arg(path, what);
        };
        if (contains(line, "ligne")) {
            if (!contains(line, "depart"))
                continue;
            double x = 0, y = 0;
            if (const QString error = parseStartRecord(line, separator, x, y); !error.isEmpty()) {
                fail(error);
                return result;
            }
            if (store.StartX1 == 0 && store.StartY1 == 0) {
                store.StartX1 = x;
                store.StartY1 = y;
            } else {
                store.StartX2 = x;
                store.StartY2 = y;
            }
            continue;
        }

        const int n = store.PointCount + 1;
        if (n >= capacity::Points) {
            ui.message(TooBigMessage);
            break;
        }
        if (const QString error = parseDataLine(line, separator, true, point); !error.isEmpty()) {
            fail(error);
            return result;
        }
        store.PointField1[n] = point.field1;
        store.PointField2[n] = point.field2;
        store.PointField3[n] = point.field3;
        store.PointTime[n] = point.time;
        store.PointX[n] = point.x;
        store.PointY[n] = point.y;
        store.PointSpeed[n] = point.speed;
        store.PointGear[n] = 0;
        store.PointChannel[n] = point.channels;
        result.engineSpeedSeen = result.engineSpeedSeen || point.hasEngineSpeed;
        result.obdSpeedSeen = result.obdSpeedSeen || point.hasObdSpeed;
        store.PointCount = n;

        // A point more than 20 km from the start line is most likely a fix from elsewhere:
        // ask once whether to keep such points.
        if (askFar && store.StartX1 != 0 && store.StartY1 != 0 &&
            distance(point.x - store.StartX1, point.y - store.StartY1) > 20000.0) {
            if (ui.askYesNo(FarPointQuestion) == Answer::Yes)
                askFar = false;
            else {
                store.PointCount = n - 1;
                ++result.farPointsDropped;
            }
        }
    }
    return result;
}

} // namespace tarvane
