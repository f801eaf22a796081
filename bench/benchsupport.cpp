#include "benchsupport.h"

#include "commands/chargefichier.h"
#include "platform/scripteduserinterface.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace tarvane::bench {

namespace {
QString timeText(double seconds) {
    const int total = int(std::lround(seconds * 100));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d:%02d", total / 360000, total / 6000 % 60,
                  total / 100 % 60, total % 100);
    return QString::fromLatin1(buffer);
}
} // namespace

QString largeLogPath(int points) {
    static std::map<int, QString> paths;
    static std::unique_ptr<QTemporaryDir> dir;
    if (auto it = paths.find(points); it != paths.end())
        return it->second;
    if (!dir)
        dir = std::make_unique<QTemporaryDir>();
    const QString path = dir->filePath(QStringLiteral("large%1.log.txt").arg(points));

    // An oval of about 2.4 km driven at 80 to 160 km/h, one fix every 0.1 s.
    QByteArray log;
    log.reserve(points * 90);
    log += "?;?;?;ligne depart;0.00;-15.00;0\r\n?;?;?;ligne depart;0.00;15.00;0\r\n";
    const double lapSeconds = 80.0;
    const double start = 10 * 3600.0;
    for (int i = 0; i < points; ++i) {
        const double t = i * 0.1;
        const double a = 2 * M_PI * std::fmod(t, lapSeconds) / lapSeconds;
        const double x = 600 * std::sin(a);
        const double y = 300 - 300 * std::cos(a);
        const double speed = 120 + 40 * std::cos(2 * a);
        const double rpm = speed * 45;
        char line[200];
        std::snprintf(line, sizeof line, "10;%.2f;%.2f;%s;%.2f;%.2f;%.2f;12;%.0f;13;%.2f\r\n", 300.0 + i % 7,
                      speed, timeText(start + t).toLatin1().constData(), x, y, speed, rpm, speed * 0.98);
        log += line;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size())
        std::abort();
    file.close();

    // The laps file: every complete lap, from the last to the first.
    QByteArray laps = "0;-15;0;15;0;-15;0;15\r\n";
    const int lapCount = int(points * 0.1 / lapSeconds);
    for (int k = lapCount - 1; k >= 1; --k) {
        laps += QStringLiteral("%1;1'20''00;160;120;0;%2;%3\r\n")
                    .arg(k)
                    .arg(timeText(start + (k - 1) * lapSeconds), timeText(start + k * lapSeconds))
                    .toLatin1();
    }
    QFile lapsFile(dir->filePath(QStringLiteral("large%1.resultat.txt").arg(points)));
    if (!lapsFile.open(QIODevice::WriteOnly) || lapsFile.write(laps) != laps.size())
        std::abort();
    paths[points] = path;
    return path;
}

std::unique_ptr<LoadedLog> loadLargeLog() {
    auto loaded = std::make_unique<LoadedLog>();
    loaded->ui.defaultYesNo = Answer::No;
    Context c = loaded->context();
    if (loadLog(c, largeLogPath()).outcome != LoadOutcome::Loaded)
        std::abort();
    return loaded;
}

std::unique_ptr<Store> twoCarsWithTwentySplitLines() {
    std::unique_ptr<Store> store = std::move(loadLargeLog()->store);
    Store& s = *store;
    s.Point2Count = s.PointCount;
    s.sizeLog2Tables(s.Point2Count);
    for (int i = 1; i <= s.PointCount; ++i) {
        s.Point2X[i] = s.PointX[i];
        s.Point2Y[i] = s.PointY[i];
        s.Point2Speed[i] = s.PointSpeed[i];
        s.Point2Time[i] = s.PointTime[i] + 2;
        s.Point2Channel[i] = s.PointChannel[i];
    }
    s.SplitCount = 20;
    for (int k = 1; k <= 20; ++k) {
        const double a = 2 * M_PI * (k - 0.5) / 20;
        const double px = 600 * std::sin(a), py = -300 * std::cos(a);
        s.SplitX1[k] = 0.8 * px;
        s.SplitY1[k] = 300 + 0.8 * py;
        s.SplitX2[k] = 1.2 * px;
        s.SplitY2[k] = 300 + 1.2 * py;
    }
    return store;
}

} // namespace tarvane::bench
