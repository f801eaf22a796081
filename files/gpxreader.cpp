#include "files/gpxreader.h"

#include "files/datalineparser.h"

#include <QXmlStreamReader>

#include <cmath>

namespace tarvane {

namespace {

std::optional<int> digits(QStringView text, qsizetype from, qsizetype count) {
    if (from + count > text.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Days from 1970-01-01 to the civil date.
long long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = int(y - era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A point of the track as read, before its time is settled.
struct RawPoint {
    double seconds = 0; // since 1970, UTC
    GeoPoint position;
    double speedMs = NotGiven;
    double satellites = 0;
    int line = 0;
};

double number(QStringView text, bool& ok) {
    const QByteArray bytes = text.trimmed().toLatin1();
    const auto value = readPlainNumber(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    ok = value.has_value();
    return value.value_or(0.0);
}

} // namespace

std::optional<double> isoSecondsSinceEpoch(QStringView text) {
    text = text.trimmed();
    const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    if (!y || !mo || !d || !h || !mi || !s || text[4] != u'-' || text[7] != u'-' ||
        (text[10] != u'T' && text[10] != u't' && text[10] != u' ') || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    if (*mo < 1 || *mo > 12 || *d < 1 || *d > 31 || *h > 24 || *mi > 59 || *s > 60)
        return std::nullopt;
    qsizetype at = 19;
    double fraction = 0;
    if (at < text.size() && (text[at] == u'.' || text[at] == u',')) {
        double scale = 0.1;
        ++at;
        const qsizetype start = at;
        for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at, scale /= 10)
            fraction += (text[at].unicode() - '0') * scale;
        if (at == start)
            return std::nullopt;
    }
    int offsetSeconds = 0;
    if (at < text.size()) {
        const QChar sign = text[at];
        if (sign == u'Z' || sign == u'z') {
            ++at;
        } else if (sign == u'+' || sign == u'-') {
            const auto oh = digits(text, at + 1, 2);
            const qsizetype minutesAt = at + 3 < text.size() && text[at + 3] == u':' ? at + 4 : at + 3;
            const auto om = digits(text, minutesAt, 2);
            if (!oh || !om || *oh > 23 || *om > 59)
                return std::nullopt;
            offsetSeconds = (sign == u'+' ? 1 : -1) * (*oh * 3600 + *om * 60);
            at = minutesAt + 2;
        }
        if (at != text.size())
            return std::nullopt;
    }
    const double days = double(daysFromCivil(*y, *mo, *d));
    return days * 86400.0 + *h * 3600.0 + *mi * 60.0 + *s + fraction - offsetSeconds;
}

PositionRead readGpx(std::string_view bytes) {
    PositionRead result;
    PositionFile& file = result.file;
    file.format = PositionFormat::Gpx;
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    SkipTally skipped;
    std::vector<RawPoint> points;
    const auto fail = [&](const QString& what) {
        result.error = QStringLiteral("ligne %1 : %2").arg(xml.lineNumber()).arg(what);
        file.fixes.clear();
        return result;
    };

    bool inPoint = false, rootSeen = false;
    int depthInPoint = 0;
    RawPoint point;
    bool timed = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (!rootSeen) {
                rootSeen = true;
                if (name != u"gpx")
                    return fail(QStringLiteral("l'élément racine est « %1 », pas « gpx »").arg(name.toString()));
                continue;
            }
            if (inPoint) {
                ++depthInPoint;
                // time, ele, sat, speed (GPX 1.0), and the speed of any extension.
                if (name == u"time" || name == u"speed" || name == u"sat") {
                    const int line = int(xml.lineNumber());
                    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
                    --depthInPoint;
                    if (name == u"time") {
                        const auto seconds = isoSecondsSinceEpoch(text);
                        if (!seconds)
                            return fail(QStringLiteral("la date %1 du point n'est pas une date ISO 8601 "
                                                       "(2024-06-15T10:15:00Z)")
                                            .arg(quoteField(text.toStdString())));
                        point.seconds = *seconds;
                        timed = true;
                    } else {
                        bool ok = false;
                        const double value = number(text, ok);
                        if (!ok) {
                            skipped.add(QStringLiteral("%1 illisible").arg(name == u"sat" ? QStringLiteral("<sat>")
                                                                                          : QStringLiteral("vitesse")),
                                        line);
                            continue;
                        }
                        if (name == u"speed")
                            point.speedMs = value;
                        else
                            point.satellites = value;
                    }
                }
                continue;
            }
            if (name == u"trkpt") {
                inPoint = true;
                depthInPoint = 0;
                point = RawPoint{};
                point.line = int(xml.lineNumber());
                timed = false;
                bool okLat = false, okLon = false;
                const auto attributes = xml.attributes();
                point.position.latitudeDeg = number(attributes.value(QLatin1String("lat")), okLat);
                point.position.longitudeDeg = number(attributes.value(QLatin1String("lon")), okLon);
                if (!okLat || !okLon)
                    return fail(QStringLiteral("l'attribut %1 %2 du point n'est pas un nombre")
                                    .arg(okLat ? QStringLiteral("lon") : QStringLiteral("lat"))
                                    .arg(quoteField(attributes.value(QLatin1String(okLat ? "lon" : "lat")).toString().toStdString())));
            }
        } else if (token == QXmlStreamReader::EndElement && inPoint) {
            if (depthInPoint > 0) {
                --depthInPoint;
                continue;
            }
            inPoint = false;
            if (!timed) {
                skipped.add(QStringLiteral("point sans heure <time>"), point.line);
                continue;
            }
            points.push_back(point);
        }
    }
    if (xml.hasError()) {
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !points.empty()) {
            file.warnings << QStringLiteral("ligne %1 : le fichier GPX s'arrête avant sa fin, les points lus "
                                            "jusque-là sont gardés")
                                 .arg(xml.lineNumber());
        } else {
            return fail(QStringLiteral("le XML est mal formé (%1)").arg(xml.errorString()));
        }
    }
    if (points.empty()) {
        result.error = QStringLiteral("le fichier GPX ne contient aucun point de trace (trkpt) avec son heure");
        return result;
    }

    // Points sharing one whole-second time are spread evenly up to the next time (or over the step
    // before them, for the last).
    int spread = 0;
    double runBefore = NotGiven; // the time of the run before, as written
    for (std::size_t i = 0; i < points.size();) {
        std::size_t j = i + 1;
        while (j < points.size() && points[j].seconds == points[i].seconds)
            ++j;
        const double t = points[i].seconds;
        if (j - i > 1 && t == std::floor(t)) {
            double step = 1.0;
            if (j < points.size() && points[j].seconds > t)
                step = points[j].seconds - t;
            else if (runBefore < t)
                step = t - runBefore;
            for (std::size_t k = i + 1; k < j; ++k)
                points[k].seconds = t + step * double(k - i) / double(j - i);
            spread += int(j - i) - 1;
        }
        runBefore = t;
        i = j;
    }

    FixCollector collector(file);
    const double day = std::floor(points.front().seconds / 86400.0) * 86400.0;
    bool speedsGiven = true;
    for (const RawPoint& p : points) {
        GeoFix fix;
        fix.timeSeconds = std::round((p.seconds - day) * 1e6) / 1e6;
        fix.position = p.position;
        fix.speedKmh = std::isnan(p.speedMs) ? 0.0 : p.speedMs * 3.6;
        fix.satellites = p.satellites;
        speedsGiven = speedsGiven && !std::isnan(p.speedMs);
        collector.add(fix, p.line);
    }
    // Headings always, and speeds where the file gives none, from the way covered.
    std::vector<double> given;
    given.reserve(file.fixes.size());
    for (const GeoFix& f : file.fixes)
        given.push_back(f.speedKmh);
    deriveSpeedsAndHeadings(file.fixes);
    if (speedsGiven) {
        for (std::size_t i = 0; i < file.fixes.size(); ++i)
            file.fixes[i].speedKmh = given[i];
    } else {
        file.warnings << QStringLiteral("le fichier ne donne pas la vitesse de chaque point : vitesses calculées "
                                        "d'après les positions et les heures");
    }
    if (spread > 0)
        file.warnings << QStringLiteral("%1 à la même seconde qu'un autre : heures étalées jusqu'à la suivante")
                             .arg(countOf(spread, QStringLiteral("point"), QStringLiteral("points")));
    collector.finish();
    file.warnings << skipped.warnings(QStringLiteral("point ignoré"), QStringLiteral("points ignorés"));
    if (file.fixes.empty())
        result.error = QStringLiteral("le fichier GPX ne contient aucune position utilisable");
    return result;
}

} // namespace tarvane
