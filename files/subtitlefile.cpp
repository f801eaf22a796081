#include "files/subtitlefile.h"

#include "files/numbers.h"
#include "files/textfile.h"

#include <QDir>

#include <cmath>

namespace tarvane {

namespace {
// Times of day are read to the hundredth; differences are taken in whole hundredths so that
// 36001.7 - 36000.7 counts as 1 s and not as 0.99999999 s, which would lose a second.
long long hundredthsBetween(double from, double to) {
    return std::llround((to - from) * 100.0);
}
} // namespace

QString subtitleClockText(long long wholeSeconds) {
    return twoDigits(wholeSeconds / 3600) + QLatin1Char(':') + twoDigits(wholeSeconds / 60 % 60) +
           QLatin1Char(':') + twoDigits(wholeSeconds % 60) + QStringLiteral(",00");
}

QStringList speedSubtitleLines(const Store& store) {
    QStringList lines;
    const int count = store.PointCount;
    if (count < 1)
        return lines;
    // At most one cue a second, so that a video player never shows two speeds at once: the
    // first fix of each whole second from the first fix, shown for that second. A fix whose
    // second is not later than the last cue's (several fixes a second, or a clock that went
    // back) gets no cue of its own.
    int cue = 0;
    long long lastSecond = 0;
    for (int i = 1; i <= count; ++i) {
        const long long hundredths = hundredthsBetween(store.PointTime[1], store.PointTime[i]);
        // Whole seconds, the fraction dropped (towards minus infinity for a clock that went back).
        const long long start = hundredths >= 0 ? hundredths / 100 : -((-hundredths + 99) / 100);
        if (cue > 0 && start <= lastSecond)
            continue;
        lastSecond = start;
        lines << QString::number(++cue);
        lines << subtitleClockText(start) + QStringLiteral(" --> ") + subtitleClockText(start + 1);
        lines << wholeNumberText(store.PointSpeed[i]) + QStringLiteral("km/h");
        lines << QString();
    }
    return lines;
}

std::optional<QString> subtitleNameProblem(const QString& circuitName) {
    // Both separators are refused on every system, so that the file always lands in the folder.
    for (QChar separator : {QLatin1Char('/'), QLatin1Char('\\')}) {
        if (circuitName.contains(separator)) {
            return QStringLiteral(
                       "Le nom de circuit «\u00a0%1\u00a0» contient le séparateur de dossier «\u00a0%2\u00a0» : il ne peut pas "
                       "servir de nom de fichier. Aucun fichier srt n'a été écrit.")
                .arg(circuitName, QString(separator));
        }
    }
    return std::nullopt;
}

std::optional<QString> writeSpeedSubtitles(const Store& store, const QString& folder,
                                           const QString& circuitName) {
    const QString path = QDir(folder).filePath(circuitName + QStringLiteral(".srt"));
    return writeTextFileAtomically(path, speedSubtitleLines(store));
}

} // namespace tarvane
