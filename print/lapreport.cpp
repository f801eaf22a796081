#include "print/lapreport.h"

#include "files/numbers.h"
#include "files/timetext.h"
#include "geometry/onesecondspan.h"

#include <algorithm>
#include <numeric>

namespace tarvane {

namespace {

constexpr int FirstPageRows = 51; // rows 1..25 in the left block, 26..51 in the right one
constexpr int RowsPerBlock = 50;  // following pages
constexpr double FollowingHeadY = 20.0;

struct RowPlace {
    int page = 1;
    double x = 0; // left edge of the block
    double y = 0;
};

// Where display row r (from 1) stands.
RowPlace rowPlace(int r) {
    if (r <= FirstPageRows) {
        const int b = r / 26;
        return {1, 100.0 * b, 140.0 + 5.0 * r - 125.0 * b};
    }
    const int q = r - FirstPageRows - 1;
    const int within = q % (2 * RowsPerBlock);
    const int b = within / RowsPerBlock;
    return {2 + q / (2 * RowsPerBlock), 100.0 * b, FollowingHeadY + 5.0 * (within % RowsPerBlock + 1)};
}

void heads(PrnMachine& doc, double left, double y) {
    doc.AddTextXY(QStringLiteral("Tour"), left + 10, y);
    doc.AddTextXY(QStringLiteral("Temps"), left + 20, y);
    doc.AddTextXY(QStringLiteral("Vmax(km/h)"), left + 35, y);
    doc.AddTextXY(QStringLiteral("Vmoy(km/h)"), left + 55, y);
}

QString gText(double g) {
    QString text = QString::number(g, 'f', 2);
    text.replace(QLatin1Char('.'), separateur_decimal());
    return text + QLatin1Char('G');
}

} // namespace

PageMap lapReportMap(const Store& s, Orientation orientation) {
    return fittedMap(s, orientation, 20, 35, 170, 100);
}

double decelerationMaxG(const Store& s, int car) {
    const int count = car == 1 ? s.PointCount : s.Point2Count;
    if (count < 2)
        return 0;
    const double* time = car == 1 ? s.PointTime.data() : s.Point2Time.data();
    const double* speed = car == 1 ? s.PointSpeed.data() : s.Point2Speed.data();
    const int span = pas_une_seconde(time, count);
    double m = 0;
    for (int j = 2; j <= count; ++j) {
        double rate = 0;
        if (perte_vitesse_par_seconde(speed, time, j, span, rate) && rate > m)
            m = rate;
    }
    return m / 3.6 / 9.81;
}

void composeLapTimesReport(PrnMachine& doc, const Store& s, const ReportAnswers& answers) {
    doc.AddTextXY(answers.circuitName, 60, 15, 1, 2, 0, true, false, false, 20);
    doc.AddTextXY(answers.reportDate, 70, 28, 1, 2, 0, true, false, false, 12);
    doc.DrawBox(18, 33, 174, 104, prncolour::Black, prncolour::LightGrey);
    if (s.PointCount <= 0)
        return;

    const PageMap map = lapReportMap(s, answers.orientation);
    SectorColour colour(s);
    drawTrack(doc, s, map, colour);
    drawCircuitLines(doc, s, map);

    heads(doc, 0, 140);
    if (s.LapCount > 22)
        heads(doc, 100, 140);

    std::vector<int> order(std::size_t(std::max(0, s.LapCount)));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&s](int a, int b) {
        return s.LapNumber[std::size_t(a)] < s.LapNumber[std::size_t(b)];
    });

    int page = 1;
    int headedBlocks = 0; // blocks of the current following page that have their heads
    const auto goTo = [&](const RowPlace& place) {
        while (page < place.page) {
            doc.NewPage();
            ++page;
            headedBlocks = 0;
        }
        if (page > 1 && place.x / 100 + 1 > headedBlocks) {
            heads(doc, place.x, FollowingHeadY);
            ++headedBlocks;
        }
    };
    for (int r = 1; r <= s.LapCount; ++r) {
        const auto k = std::size_t(order[std::size_t(r - 1)]);
        const RowPlace at = rowPlace(r);
        goTo(at);
        doc.AddTextXY(QString::number(s.LapNumber[k]), at.x + 10, at.y);
        doc.AddTextXY(shownLapTimeText(s.LapTimeText[k]), at.x + 20, at.y);
        doc.AddTextXY(QString::number(s.LapMaxSpeed[k]), at.x + 40, at.y);
        doc.AddTextXY(QString::number(s.LapAvgSpeed[k]), at.x + 60, at.y);
    }

    // One slot under the last row, as on a page of few laps; car 2 beside car 1 in the left
    // block, under it once car 1's line has moved to the right block or a following page.
    const RowPlace at = rowPlace(s.LapCount + 1);
    goTo(at);
    const double y = at.y + 5;
    doc.AddTextXY(QStringLiteral("Décélération maximum : ") + gText(decelerationMaxG(s, 1)), at.x + 10, y);
    if (s.Point2Count > 0) {
        const QString text = QStringLiteral("Décélération maximum V2 : ") + gText(decelerationMaxG(s, 2));
        if (at.page == 1 && at.x == 0)
            doc.AddTextXY(text, 110, y);
        else
            doc.AddTextXY(text, at.x + 10, y + 5);
    }
}

} // namespace tarvane
