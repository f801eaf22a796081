#include "tiledlog.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvane::test {

namespace {

// Field 4 of a data line, the time of day HH:MM:SS:cc, in hundredths; -1 when it is not one.
long long hundredthsOf(const QByteArray& time) {
    int h = 0, m = 0, s = 0, c = 0;
    if (std::sscanf(time.constData(), "%d:%d:%d:%d", &h, &m, &s, &c) != 4)
        return -1;
    return ((h * 60LL + m) * 60 + s) * 100 + c;
}

QByteArray timeText(long long hundredths) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld:%02lld", hundredths / 360000,
                  hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
    return buffer;
}

} // namespace

QByteArray tiledLog(const QString& source, int points) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray header;
    QList<QList<QByteArray>> lines; // the fields of each data line
    QList<long long> times;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.contains("ligne")) {
            header += line + "\r\n";
            continue;
        }
        QList<QByteArray> fields = line.split(';');
        const long long t = fields.size() > 3 ? hundredthsOf(fields[3]) : -1;
        if (t < 0)
            continue;
        lines.append(fields);
        times.append(t);
    }
    if (lines.isEmpty())
        return {};
    const long long step = times.size() > 1 ? std::max(1LL, times[1] - times[0]) : 100;
    const long long period = times.back() - times.front() + step;

    QByteArray out = header;
    out.reserve(header.size() + qsizetype(points) * 80);
    for (int i = 0; i < points; ++i) {
        const auto k = qsizetype(i % lines.size());
        QList<QByteArray> fields = lines[k];
        fields[3] = timeText(times[k] + (i / lines.size()) * period);
        out += fields.join(';') + "\r\n";
    }
    return out;
}

void addSplitLineAcross(Store& s, int i) {
    const double dx = s.PointX[std::size_t(i + 1)] - s.PointX[std::size_t(i - 1)];
    const double dy = s.PointY[std::size_t(i + 1)] - s.PointY[std::size_t(i - 1)];
    const double length = std::hypot(dx, dy);
    const double nx = -dy / length * 15, ny = dx / length * 15;
    const auto k = std::size_t(++s.SplitCount);
    s.SplitX1[k] = s.PointX[std::size_t(i)] - nx;
    s.SplitY1[k] = s.PointY[std::size_t(i)] - ny;
    s.SplitX2[k] = s.PointX[std::size_t(i)] + nx;
    s.SplitY2[k] = s.PointY[std::size_t(i)] + ny;
}

} // namespace tarvane::test
