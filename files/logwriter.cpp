#include "files/logwriter.h"

#include "files/numbers.h"
#include "files/timetext.h"

#include <charconv>
#include <cmath>

namespace tarvane {

namespace {

// The shortest text that reads back as the same number ("0" for either zero).
void appendNumber(QByteArray& out, double value) {
    if (value == 0)
        value = 0;
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, qsizetype(end - buffer));
}

} // namespace

QByteArray logFileBytes(const Store& s) {
    QByteArray out;
    out.reserve(qsizetype(s.PointCount) * 80 + 100);
    for (const auto& [x, y] : {std::pair{s.StartX1, s.StartY1}, std::pair{s.StartX2, s.StartY2}}) {
        out += "?;?;?;ligne depart;";
        appendNumber(out, x);
        out += ';';
        appendNumber(out, y);
        out += ";0\r\n";
    }
    for (int i = 1; i <= s.PointCount; ++i) {
        const auto p = std::size_t(i);
        for (double value : {s.PointField1[p], s.PointField2[p], s.PointField3[p]}) {
            appendNumber(out, value);
            out += ';';
        }
        out += timeOfDayText(s.PointTime[p]).toLatin1();
        for (double value : {s.PointX[p], s.PointY[p], s.PointSpeed[p]}) {
            out += ';';
            appendNumber(out, value);
        }
        for (int key : {EngineSpeedKey, ObdSpeedKey}) {
            const double value = s.PointChannel.value(p, key);
            if (value == 0)
                continue;
            out += ';';
            out += QByteArray::number(key);
            out += ';';
            appendNumber(out, value);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace tarvane
