// The lap speed report on its element list: the chosen lap, its lateral-acceleration ticks,
// gear marks and marker speeds.

#include "print/reports.h"
#include "print/speedreport.h"
#include "tests/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarvane {
namespace {

TEST(SpeedReport, TickColourTurnsRedAt135G) {
    EXPECT_EQ(tickColour(1.35), prncolour::Red);
    EXPECT_EQ(tickColour(1.349), prncolour::Green);
    EXPECT_EQ(tickColour(0), prncolour::Green);
}

TEST(SpeedReport, MarkAndLabelPlaces) {
    const struct {
        PagePoint at, gear, label;
    } cases[] = {
        {{100, 60}, {85, 56}, {91, 58}},      // left of the middle, high
        {{105, 80}, {114, 80}, {107, 80}},    // at the middle: right
        {{150, 110}, {159, 114}, {152, 112}}, // low
    };
    for (const auto& c : cases) {
        const PagePoint gear = gearMarkPlace(c.at);
        const PagePoint label = speedLabelPlace(c.at);
        EXPECT_EQ(gear.x, c.gear.x);
        EXPECT_EQ(gear.y, c.gear.y);
        EXPECT_EQ(label.x, c.label.x);
        EXPECT_EQ(label.y, c.label.y);
    }
}

// Three laps round a circle of 50 m at 25 fixes a second, fast enough for `g` G; lap row 1 is
// the middle one, numbered 7.
void circle(Store& s, double g) {
    const double radius = 50;
    const double speedMs = std::sqrt(g * 9.81 * radius);
    const double hz = 25;
    const double lapSeconds = 2 * std::numbers::pi * radius / speedMs;
    s.PointCount = int(3 * lapSeconds * hz);
    s.sizeLog1Tables(s.PointCount);
    for (int i = 1; i <= s.PointCount; ++i) {
        const auto k = std::size_t(i);
        const double t = (i - 1) / hz;
        const double angle = speedMs * t / radius; // anticlockwise
        s.PointX[k] = radius * std::cos(angle);
        s.PointY[k] = radius * std::sin(angle);
        s.PointTime[k] = 1000 + t;
        s.PointSpeed[k] = speedMs * 3.6;
        s.PointGear[k] = 3;
    }
    s.LapCount = 1;
    s.LapNumber[1] = 7;
    s.LapStart[1] = 1000 + lapSeconds;
    s.LapEnd[1] = 1000 + 2 * lapSeconds;
    s.LapTimeText[1] = QStringLiteral("0:11.58");
}

struct Ticks {
    int red = 0, green = 0;
    double longest = 0, shortest = 1e9;
    bool allOutwards = true;
};

Ticks ticksOf(const PrnMachine& doc) {
    // The circle's centre on the page: 100 m fitted into 170 × 100 mm at (20, 35).
    const double cx = 105, cy = 85;
    Ticks t;
    for (const PrnElement& e : doc.Elements()) {
        if (e.Kind != PrnKind::Line || (e.ForeColor != prncolour::Red && e.ForeColor != prncolour::Green))
            continue;
        const double length = std::hypot(e.W, e.H);
        if (length < 0.5 || std::abs(std::hypot(e.X - cx, e.Y - cy) - 50) > 1)
            continue; // a split line, not a tick
        (e.ForeColor == prncolour::Red ? t.red : t.green)++;
        t.longest = std::max(t.longest, length);
        t.shortest = std::min(t.shortest, length);
        t.allOutwards =
            t.allOutwards && std::hypot(e.X + e.W - cx, e.Y + e.H - cy) > std::hypot(e.X - cx, e.Y - cy);
    }
    return t;
}

TEST(SpeedReport, TicksOfTheChosenLapOnlyFiveMillimetresAGOutwards) {
    for (const double g : {1.0, 1.5}) {
        auto s = std::make_unique<Store>();
        circle(*s, g);
        ReportAnswers a;
        a.lapText = QStringLiteral("7");
        PrnMachine doc;
        ASSERT_TRUE(composeReport(ReportKind::LapSpeed, doc, *s, a));
        const Ticks t = ticksOf(doc);
        EXPECT_NEAR(t.red + t.green, s->PointCount / 3.0, 1.5) << g; // the lap's points, ends included
        EXPECT_EQ(g >= 1.35 ? t.green : t.red, 0) << g;
        EXPECT_NEAR(t.longest, 5 * g, 0.05) << g;
        EXPECT_NEAR(t.shortest, 5 * g, 0.05) << g;
        EXPECT_TRUE(t.allOutwards) << g;
        int lapTime = 0;
        for (const PrnElement& e : doc.Elements())
            lapTime += e.Text == QStringLiteral("Temps du tour n°7 : 0:11.58") && e.X == 20 && e.Y == 145;
        EXPECT_EQ(lapTime, 1);
    }
}

TEST(SpeedReport, TheSecondLineEndsAboveTheMapFrame) {
    auto s = std::make_unique<Store>();
    circle(*s, 1.5);
    ReportAnswers a;
    a.reportDate = QStringLiteral("12 mai");
    a.lapText = QStringLiteral("1");
    PrnMachine doc;
    ASSERT_TRUE(composeReport(ReportKind::LapSpeed, doc, *s, a));
    const PrnElement& line = doc.Elements()[1];
    ASSERT_TRUE(line.Text.startsWith(QStringLiteral("Vitesse mini et maxi du 12 mai")));
    const PrnElement& frame = doc.Elements()[2];
    // Centred on Y: half a line of 12-point letters (ascent and descent, about 1.15 em) below it.
    EXPECT_LT(line.Y + 1.15 * 12 * 25.4 / 72 / 2, frame.Y);
}

TEST(SpeedReport, ALapNumberNoLapCarriesDrawsNoTicks) {
    auto s = std::make_unique<Store>();
    circle(*s, 1.5);
    for (const char* text : {"0", "07"}) {
        ReportAnswers a;
        a.lapText = QString::fromLatin1(text);
        PrnMachine doc;
        ASSERT_TRUE(composeReport(ReportKind::LapSpeed, doc, *s, a));
        const Ticks t = ticksOf(doc);
        EXPECT_EQ(t.red + t.green, 0) << text;
        EXPECT_EQ(rangTour(*s, a.lapText), 0);
    }
}

TEST(SpeedReport, GearChangesAreRingedNotTheirEnd) {
    auto s = std::make_unique<Store>();
    circle(*s, 1.0);
    const int lapStart = int(std::ceil((s->LapStart[1] - 1000) * 25)) + 1;
    s->PointGear[std::size_t(lapStart + 10)] = 4; // 3 -> 4 and back
    for (int i = lapStart + 40; i <= lapStart + 60; ++i)
        s->PointGear[std::size_t(i)] = 0; // 3 -> 0 draws nothing, 0 -> 3 a ringed 3
    ReportAnswers a;
    a.lapText = QStringLiteral("7");
    PrnMachine doc;
    ASSERT_TRUE(composeReport(ReportKind::LapSpeed, doc, *s, a));
    QStringList digits;
    int circles = 0;
    for (const PrnElement& e : doc.Elements()) {
        circles += e.Kind == PrnKind::Circle;
        if (e.Kind == PrnKind::Text && e.Bold && e.FontSize == 10)
            digits << e.Text;
    }
    EXPECT_EQ(digits, (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("3")}));
    EXPECT_EQ(circles, 3);
}

} // namespace
} // namespace tarvane
