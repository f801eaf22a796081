#include "print/speedreport.h"

#include "files/numbers.h"
#include "geometry/geometry.h"
#include "track/markerdetection.h"

#include <cmath>

namespace tarvane {

namespace {

constexpr double TickMmPerG = 5.0;
constexpr double RedFromG = 1.35;

void speedLabels(PrnMachine& doc, const PageMap& map, int count, const std::vector<double>& x,
                 const std::vector<double>& y, const std::vector<double>& speed,
                 const std::vector<std::int16_t>& lap, const std::vector<std::uint8_t>& placed,
                 int lapNumber) {
    for (int j = 1; j <= count; ++j) {
        const auto k = std::size_t(j);
        if (lap[k] != lapNumber || !placed[k])
            continue;
        const PagePoint p = speedLabelPlace(map.page(x[k], y[k]));
        doc.AddTextXY(wholeNumberText(roundHalfEven(speed[k])), p.x, p.y, 1, 2, 0, true, false, false, 12);
    }
}

} // namespace

std::uint32_t tickColour(double g) {
    return g >= RedFromG ? prncolour::Red : prncolour::Green;
}

PagePoint gearMarkPlace(PagePoint p) {
    p.x = p.x < 105 ? p.x - 15 : p.x + 9;
    if (p.y < 65)
        p.y -= 4;
    if (p.y > 105)
        p.y += 4;
    return p;
}

PagePoint speedLabelPlace(PagePoint p) {
    p.x = p.x < 105 ? p.x - 9 : p.x + 2;
    if (p.y < 65)
        p.y -= 2;
    if (p.y > 105)
        p.y += 2;
    return p;
}

int rangTour(const Store& s, const QString& lapText) {
    for (int r = 1; r <= s.LapCount; ++r)
        if (QString::number(s.LapNumber[std::size_t(r)]) == lapText)
            return r;
    return 0;
}

// The second line is centred 2 mm above where the lap times report has it (28 mm down), so that
// its 12-point letters end above the map frame, whose top is at 29 mm.
constexpr double SecondLineY = 26;

PageMap speedReportMap(const Store& s) {
    return fittedMap(s, Orientation::Deg0, 20, 35, 170, 100);
}

void composeLapSpeedReport(PrnMachine& doc, const Store& s, const ReportAnswers& answers) {
    doc.AddTextXY(answers.circuitName, 60, 15, 1, 2, 0, true, false, false, 20);
    doc.AddTextXY(QStringLiteral("Vitesse mini et maxi du ") + answers.reportDate +
                      QStringLiteral(" tour n°") + answers.lapText,
                  70, SecondLineY, 1, 2, 0, true, false, false, 12);
    doc.DrawBox(18, 29, 174, 112, prncolour::Black, prncolour::LightGrey);
    if (s.PointCount <= 0)
        return;

    const PageMap map = speedReportMap(s);
    SectorColour colour(s);
    drawTrack(doc, s, map, colour);

    const int row = rangTour(s, answers.lapText);
    const auto belongs = [&](int i) {
        const double t = s.PointTime[std::size_t(i)];
        return row > 0 && s.LapStart[std::size_t(row)] <= t && t <= s.LapEnd[std::size_t(row)];
    };
    const auto page = [&](int i) { return map.page(s.PointX[std::size_t(i)], s.PointY[std::size_t(i)]); };

    // Lateral-acceleration ticks.
    const std::vector<double> lateral = accelerations_laterales(s, answers.obdSpeed);
    const int k = pas_rayon(s);
    for (int i = 2; i <= s.PointCount; ++i) {
        const auto p = std::size_t(i);
        if (!(s.PointTime[p] - s.PointTime[p - 1] < 2.0) || !belongs(i) || i - k < 1 || i + k > s.PointCount)
            continue;
        const double g = lateral[p] / 9.81;
        const std::uint32_t c = tickColour(g);
        const PagePoint before = page(i - 1), here = page(i);
        const double d = std::hypot(here.x - before.x, here.y - before.y);
        if (!(d > 0) || !std::isfinite(g))
            continue;
        // Perpendicular to the step, 5 mm a G; turned outwards where it would cross the chord
        // of the curve.
        double u = TickMmPerG * g * (here.y - before.y) / d;
        double w = TickMmPerG * g * (before.x - here.x) / d;
        const PagePoint from = page(i - k), to = page(i + k);
        double x1 = from.x, x3 = here.x;
        if (coupe_segments(x1, from.y, to.x, to.y, x3, here.y, here.x + u, here.y + w)) {
            u = -u;
            w = -w;
        }
        doc.DrawLine(here.x, here.y, u, w, c);
    }

    // Gear changes.
    for (int i = 2; i <= s.PointCount; ++i) {
        const auto p = std::size_t(i);
        if (!(s.PointTime[p] - s.PointTime[p - 1] < 2.0) || !belongs(i) || s.PointGear[p] == 0 ||
            s.PointGear[p] == s.PointGear[p - 1])
            continue;
        const PagePoint at = gearMarkPlace(page(i));
        doc.DrawCircle(at.x + 1, at.y, 2, prncolour::Black, prncolour::White);
        doc.AddTextXY(QString::number(s.PointGear[p]), at.x, at.y, 1, 2, 0, true, false, false, 10);
    }

    const int lapNumber = row > 0 ? s.LapNumber[std::size_t(row)] : 0;
    speedLabels(doc, map, s.AccelCount, s.AccelX, s.AccelY, s.AccelSpeed, s.AccelLap, s.AccelPlaced,
                lapNumber);
    speedLabels(doc, map, s.BrakeCount, s.BrakeX, s.BrakeY, s.BrakeSpeed, s.BrakeLap, s.BrakePlaced,
                lapNumber);

    doc.AddTextXY(QStringLiteral("Temps du tour n°") + answers.lapText + QStringLiteral(" : ") +
                      (row > 0 ? s.LapTimeText[std::size_t(row)] : QString()),
                  20, 145);
    drawCircuitLines(doc, s, map);
}

} // namespace tarvane
