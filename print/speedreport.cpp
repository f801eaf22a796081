#include "print/speedreport.h"

#include "files/numbers.h"
#include "files/timetext.h"
#include "geometry/geometry.h"
#include "track/markerdetection.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvane {

namespace {

constexpr double TickMmPerG = 5.0;
// No car corners harder than this: a longer tick comes of a glitch of the speed or the position
// (one fix at 900 km/h), and is drawn at this length so that it stays on the map.
constexpr double LongestTickG = 3.0;
constexpr double RedFromG = 1.35;
// The map frame, mm.
constexpr double FrameLeft = 18, FrameTop = 29, FrameWidth = 174, FrameHeight = 112;

// The boxes already written on the map, so that no text covers another.
class MapTexts {
  public:
    struct Box {
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    // Free when no box taken comes nearer than a small gap, so that two numbers side by side
    // never read as one ("205196").
    bool isFree(const Box& b) const {
        constexpr double Gap = 1.0;
        for (const Box& t : taken_)
            if (b.left < t.right + Gap && t.left < b.right + Gap && b.top < t.bottom && t.top < b.bottom)
                return false;
        return true;
    }
    void take(const Box& b) { taken_.push_back(b); }

  private:
    std::vector<Box> taken_;
};

// A text's box with its left edge at x and its middle at y.
MapTexts::Box leftMiddleBox(const PrnMachine& doc, const QString& text, double x, double y,
                            std::uint8_t size) {
    const double w = doc.GetTextWidth(text, true, false, false, size);
    const double h = doc.GetTextHeight(text, true, false, false, size);
    return {x, y - h / 2, x + w, y + h / 2};
}

// The map frame: a speed moved from its place stays inside it.
bool insideFrame(const MapTexts::Box& b) {
    return b.left >= FrameLeft && b.right <= FrameLeft + FrameWidth && b.top >= FrameTop &&
           b.bottom <= FrameTop + FrameHeight;
}

// The speeds of the lap's placed points. Where points are close together, a speed whose place
// is taken moves one line up, else one line down, inside the map frame; when both are taken too
// it is left out, so that every speed on the page can be read.
void speedLabels(PrnMachine& doc, MapTexts& texts, const PageMap& map, int count,
                 const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& speed,
                 const std::vector<std::int16_t>& lap, const std::vector<std::uint8_t>& placed,
                 int lapNumber) {
    constexpr std::uint8_t Size = 12;
    for (int j = 1; j <= count; ++j) {
        const auto k = std::size_t(j);
        if (lap[k] != lapNumber || !placed[k])
            continue;
        // A marker off the map (one of a second log, which the map does not hold) has no label.
        const PagePoint marker = map.page(x[k], y[k]);
        if (!insideFrame({marker.x, marker.y, marker.x, marker.y}))
            continue;
        const PagePoint p = speedLabelPlace(marker);
        const QString text = wholeNumberText(roundHalfEven(speed[k]));
        const MapTexts::Box at = leftMiddleBox(doc, text, p.x, p.y, Size);
        const double line = at.bottom - at.top;
        for (const double shift : {0.0, -line, line}) {
            const MapTexts::Box moved{at.left, at.top + shift, at.right, at.bottom + shift};
            if (!texts.isFree(moved) || !insideFrame(moved))
                continue;
            texts.take(moved);
            doc.AddTextXY(text, p.x, p.y + shift, 1, 2, 0, true, false, false, Size);
            break;
        }
    }
}

} // namespace

std::uint32_t tickColour(double g) {
    return g >= RedFromG ? prncolour::Red : prncolour::Green;
}

// A place beside the track, away from the map's middle: `left` mm to the left of a point on the
// left half (`right` mm to the right otherwise), and `out` mm up near the top or down near the
// bottom.
PagePoint besideTrack(PagePoint p, double left, double right, double out) {
    p.x = p.x < 105 ? p.x - left : p.x + right;
    if (p.y < 65)
        p.y -= out;
    if (p.y > 105)
        p.y += out;
    return p;
}

PagePoint gearMarkPlace(PagePoint p) {
    return besideTrack(p, 15, 9, 4);
}

PagePoint speedLabelPlace(PagePoint p) {
    return besideTrack(p, 9, 2, 2);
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
    doc.DrawBox(FrameLeft, FrameTop, FrameWidth, FrameHeight, prncolour::Black, prncolour::LightGrey);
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
        const double drawnG = std::clamp(g, -LongestTickG, LongestTickG);
        double u = TickMmPerG * drawnG * (here.y - before.y) / d;
        double w = TickMmPerG * drawnG * (before.x - here.x) / d;
        const PagePoint from = page(i - k), to = page(i + k);
        double x1 = from.x, x3 = here.x;
        if (coupe_segments(x1, from.y, to.x, to.y, x3, here.y, here.x + u, here.y + w)) {
            u = -u;
            w = -w;
        }
        // Inside the map frame: a tick at its edge is cut there rather than drawn over the title.
        PagePoint base = here, tip{here.x + u, here.y + w};
        if (clipToBox(base, tip, FrameLeft, FrameTop, FrameLeft + FrameWidth, FrameTop + FrameHeight))
            doc.DrawLine(base.x, base.y, tip.x - base.x, tip.y - base.y, c);
    }

    // Gear changes, then the speeds where the map has room for them.
    MapTexts texts;
    for (int i = 2; i <= s.PointCount; ++i) {
        const auto p = std::size_t(i);
        if (!(s.PointTime[p] - s.PointTime[p - 1] < 2.0) || !belongs(i) || s.PointGear[p] == 0 ||
            s.PointGear[p] == s.PointGear[p - 1])
            continue;
        const PagePoint at = gearMarkPlace(page(i));
        const QString digit = QString::number(s.PointGear[p]);
        // The ring and its digit; a change whose mark would cover an earlier one is left out.
        MapTexts::Box mark = leftMiddleBox(doc, digit, at.x, at.y, 10);
        mark = {std::min(mark.left, at.x - 1), std::min(mark.top, at.y - 2), std::max(mark.right, at.x + 3),
                std::max(mark.bottom, at.y + 2)};
        if (!texts.isFree(mark) || !insideFrame(mark))
            continue;
        texts.take(mark);
        doc.DrawCircle(at.x + 1, at.y, 2, prncolour::Black, prncolour::White);
        doc.AddTextXY(digit, at.x, at.y, 1, 2, 0, true, false, false, 10);
    }

    const int lapNumber = row > 0 ? s.LapNumber[std::size_t(row)] : 0;
    speedLabels(doc, texts, map, s.AccelCount, s.AccelX, s.AccelY, s.AccelSpeed, s.AccelLap, s.AccelPlaced,
                lapNumber);
    speedLabels(doc, texts, map, s.BrakeCount, s.BrakeX, s.BrakeY, s.BrakeSpeed, s.BrakeLap, s.BrakePlaced,
                lapNumber);

    doc.AddTextXY(QStringLiteral("Temps du tour n°") + answers.lapText + QStringLiteral(" : ") +
                      (row > 0 ? shownLapTimeText(s.LapTimeText[std::size_t(row)]) : QString()),
                  20, 145);
    // What the marks on the map mean.
    doc.AddTextXY(QStringLiteral("Traits : accélération latérale, 5 mm par G, en rouge à partir de 1,35 G. "
                                 "Cercles : rapport engagé. Nombres : vitesses (km/h) aux points de "
                                 "freinage et d'accélération."),
                  20, 151, 1, 1, 0, false, false, false, 8);
    drawCircuitLines(doc, s, map);
}

} // namespace tarvane
