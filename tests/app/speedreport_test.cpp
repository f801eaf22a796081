// The lap speed report on its element list: the chosen lap, its lateral-acceleration ticks,
// gear marks and marker speeds.

#include "analysis/splittiming.h"
#include "commands/chargefichier.h"
#include "commands/chargefichier2.h"
#include "commands/splitcommands.h"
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
    s.LapTimeText[1] = QStringLiteral("0'11''58");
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
        // The circle's top stands 6 mm below the map frame's: a longer tick is cut at the frame.
        EXPECT_NEAR(t.shortest, std::min(5 * g, 6.0), 0.05) << g;
        EXPECT_TRUE(t.allOutwards) << g;
        int lapTime = 0;
        for (const PrnElement& e : doc.Elements())
            lapTime += e.Text == QStringLiteral("Temps du tour n°7 : 0'11\"58") && e.X == 20 && e.Y == 145;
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
    for (int i = lapStart + 10; i <= lapStart + 29; ++i)
        s->PointGear[std::size_t(i)] = 4; // 3 -> 4 and back, 17 mm further on
    for (int i = lapStart + 40; i <= lapStart + 60; ++i)
        s->PointGear[std::size_t(i)] = 0; // 3 -> 0 draws nothing, 0 -> 3 a ringed 3
    // 3 -> 2 and back one fix later: the second ring would cover the first and is left out.
    s->PointGear[std::size_t(lapStart + 80)] = 2;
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
    EXPECT_EQ(digits, (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("3"),
                                   QStringLiteral("2")}));
    EXPECT_EQ(circles, 4);
}

// Four braking points of the lap at one place: the first speed at its place, the second one
// line up, the third one line down, the fourth left out.
TEST(SpeedReport, ASpeedWhosePlaceIsTakenMovesALineThenIsLeftOut) {
    auto s = std::make_unique<Store>();
    circle(*s, 1.0);
    for (auto* v : {&s->BrakeSpeed, &s->BrakeX, &s->BrakeY})
        v->resize(std::max<std::size_t>(v->size(), 5));
    s->BrakeLap.resize(std::max<std::size_t>(s->BrakeLap.size(), 5));
    s->BrakePlaced.resize(std::max<std::size_t>(s->BrakePlaced.size(), 5));
    s->BrakeCount = 4;
    for (std::size_t k = 1; k <= 4; ++k) {
        s->BrakeSpeed[k] = 100 + double(k);
        s->BrakeX[k] = -50; // the west of the circle
        s->BrakeY[k] = 0;
        s->BrakeLap[k] = 7;
        s->BrakePlaced[k] = 1;
    }
    ReportAnswers a;
    a.lapText = QStringLiteral("7");
    PrnMachine doc;
    ASSERT_TRUE(composeReport(ReportKind::LapSpeed, doc, *s, a));
    std::vector<const PrnElement*> speeds;
    for (const PrnElement& e : doc.Elements())
        if (e.Kind == PrnKind::Text && e.FontSize == 12 && e.Text.startsWith(QStringLiteral("10")))
            speeds.push_back(&e);
    ASSERT_EQ(speeds.size(), 3u);
    const PagePoint at = speedLabelPlace(speedReportMap(*s).page(-50, 0));
    const double line = doc.GetTextHeight(QStringLiteral("101"), true, false, false, 12);
    const struct {
        const char* text;
        double y;
    } expected[] = {{"101", at.y}, {"102", at.y - line}, {"103", at.y + line}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(speeds[i]->Text, QString::fromLatin1(expected[i].text));
        EXPECT_DOUBLE_EQ(speeds[i]->X, at.x);
        EXPECT_NEAR(speeds[i]->Y, expected[i].y, 1e-9);
    }
}

// The box a text element covers on the page, mm.
struct TextBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    QString text;
};

TextBox boxOf(const PrnMachine& doc, const PrnElement& e) {
    const double w = doc.GetTextWidth(e.Text, e.Bold, e.Italic, e.UnderLine, e.FontSize);
    const double h = doc.GetTextHeight(e.Text, e.Bold, e.Italic, e.UnderLine, e.FontSize);
    const double x = e.CentreH == 3 ? e.X - w : e.CentreH == 2 ? e.X - w / 2 : e.X;
    const double y = e.CentreV == 3 ? e.Y - h : e.CentreV == 2 ? e.Y - h / 2 : e.Y;
    return {x, y, x + w, y + h, e.Text};
}

// Every lap of the real recordings: no text of the page (the headings, the lap time, the speeds
// of the braking and acceleration points, gear digits) covers another, however close the
// points are.
TEST(SpeedReport, NoTwoTextsOfTheMapOverlapOnRealRecordings) {
    for (const char* log : {"tianma1.log.txt", "tianma2.log.txt", "roadamerica.log.txt", "grattan.log.txt"}) {
        test::Bench b;
        auto context = b.context();
        ASSERT_EQ(loadLog(context, test::realData(QString::fromLatin1(log))).outcome, LoadOutcome::Loaded);
        const Store& s = *b.store;
        int labels = 0;
        for (int row = 1; row <= s.LapCount; ++row) {
            ReportAnswers a;
            a.lapText = QString::number(s.LapNumber[std::size_t(row)]);
            PrnMachine doc;
            ASSERT_TRUE(composeReport(ReportKind::LapSpeed, doc, s, a));
            std::vector<TextBox> boxes;
            for (const PrnElement& e : doc.Elements())
                if (e.Kind == PrnKind::Text)
                    boxes.push_back(boxOf(doc, e));
            labels += int(boxes.size());
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const TextBox &p = boxes[i], &q = boxes[j];
                    const bool apart =
                        p.right <= q.left || q.right <= p.left || p.bottom <= q.top || q.bottom <= p.top;
                    EXPECT_TRUE(apart)
                        << log << " lap " << a.lapText.toStdString() << ": \"" << p.text.toStdString()
                        << "\" at (" << p.left << ", " << p.top << ") and \"" << q.text.toStdString()
                        << "\" at (" << q.left << ", " << q.top << ")";
                }
        }
        EXPECT_GT(labels, 0) << log;
    }
}

// Nothing drawn off the paper: a circuit name too long for the line is set smaller and then cut
// short, control characters never reach the page, a split line that the track never meets is not
// drawn wherever it lies, and a one-fix spike of the speed draws a tick of at most 3 G.
TEST(SpeedReport, NothingIsDrawnOffThePaper) {
    auto s = std::make_unique<Store>();
    circle(*s, 1.0);
    s->PointSpeed[std::size_t(s->PointCount / 2)] = 900; // in lap 7
    s->SplitCount = 2;
    s->SplitX1[1] = 40, s->SplitY1[1] = 0, s->SplitX2[1] = 60, s->SplitY2[1] = 0;        // meets the track
    s->SplitX1[2] = 2000, s->SplitY1[2] = 1900, s->SplitX2[2] = 2010, s->SplitY2[2] = 1910; // far away
    const QString longName = QStringLiteral("Autodromo Internazionale del Mugello - Scarperia e San Piero");
    for (const QString& name : {longName, QStringLiteral("Mugello ").repeated(40),
                                QStringLiteral("Spa\tFranco\x01rchamps\r\n")}) {
        SCOPED_TRACE(name.toStdString());
        for (const ReportKind kind : {ReportKind::LapTimes, ReportKind::LapSpeed}) {
            ReportAnswers a;
            a.circuitName = name;
            a.lapText = QStringLiteral("7");
            PrnMachine doc;
            ASSERT_TRUE(composeReport(kind, doc, *s, a));
            int greenLines = 0;
            for (const PrnElement& e : doc.Elements()) {
                if (e.Kind == PrnKind::Text) {
                    for (const QChar c : e.Text)
                        EXPECT_NE(c.category(), QChar::Other_Control) << e.Text.toStdString();
                    const double width = doc.GetTextWidth(e.Text, e.Bold, e.Italic, e.UnderLine, e.FontSize);
                    EXPECT_LE(e.X + width, PrnMachine::A4Width - 5 + 1e-9) << e.Text.toStdString();
                    EXPECT_GE(e.FontSize, 6);
                }
                if (e.Kind == PrnKind::Line) {
                    for (const double x : {e.X, e.X + e.W})
                        EXPECT_TRUE(x >= 0 && x <= PrnMachine::A4Width) << x;
                    for (const double y : {e.Y, e.Y + e.H})
                        EXPECT_TRUE(y >= 0 && y <= PrnMachine::A4Height) << y;
                    greenLines += e.ForeColor == prncolour::Green && kind == ReportKind::LapTimes;
                    if (kind == ReportKind::LapSpeed && e.ForeColor == prncolour::Red)
                        EXPECT_LE(std::hypot(e.W, e.H), 15 + 1e-9);
                }
            }
            if (kind == ReportKind::LapTimes)
                EXPECT_EQ(greenLines, 1); // split line 1 alone
        }
    }
    // The name that fits stays whole, in its own size.
    ReportAnswers a;
    a.circuitName = QStringLiteral("Spa\tFranco\x01rchamps");
    PrnMachine doc;
    ASSERT_TRUE(composeReport(ReportKind::LapTimes, doc, *s, a));
    EXPECT_EQ(doc.Elements()[0].Text, QStringLiteral("SpaFrancorchamps"));
    EXPECT_EQ(doc.Elements()[0].FontSize, 20);
    PrnMachine cut;
    a.circuitName = QStringLiteral("Mugello ").repeated(40);
    ASSERT_TRUE(composeReport(ReportKind::LapTimes, cut, *s, a));
    EXPECT_EQ(cut.Elements()[0].FontSize, 6);
    EXPECT_TRUE(cut.Elements()[0].Text.endsWith(QChar(0x2026)));
    EXPECT_TRUE(a.circuitName.startsWith(cut.Elements()[0].Text.chopped(1)));
}

// The lap times and split times reports of the real recordings, one car and two: on every page
// no text covers another or leaves the paper.
TEST(Reports, NoTextCoversAnotherOrLeavesThePaperOnRealRecordings) {
    const struct {
        const char *log, *second, *splits;
    } sessions[] = {
        {"tianma1.log.txt", nullptr, "tianma1.ini"},
        {"tianma1.log.txt", "tianma2.log.txt", "tianma1.ini"},
        {"grattan.log.txt", nullptr, "grattan.ini"},
        {"roadamerica.log.txt", nullptr, nullptr},
    };
    for (const auto& session : sessions) {
        test::Bench b;
        auto c = b.context();
        ASSERT_EQ(loadLog(c, test::realData(QString::fromLatin1(session.log))).outcome, LoadOutcome::Loaded);
        if (session.second)
            ASSERT_EQ(loadSecondLog(c, test::realData(QString::fromLatin1(session.second))).outcome,
                      LoadOutcome::Loaded);
        if (session.splits)
            ASSERT_TRUE(loadSplitLines(c, test::realData(QString::fromLatin1(session.splits))));
        calcul_partiels(*b.store, false);
        for (const ReportKind kind : {ReportKind::LapTimes, ReportKind::SplitTimes}) {
            ReportAnswers a;
            a.circuitName = QStringLiteral("Circuit d'essai");
            a.reportDate = QStringLiteral("12 mai 2026");
            PrnMachine doc;
            ASSERT_TRUE(composeReport(kind, doc, *b.store, a));
            const std::string where = std::string(session.log) + (session.second ? " + second" : "") +
                                      (kind == ReportKind::LapTimes ? " laps" : " splits");
            double width = PrnMachine::A4Width, height = PrnMachine::A4Height;
            std::vector<TextBox> page;
            int texts = 0;
            const auto check = [&] {
                for (std::size_t i = 0; i < page.size(); ++i)
                    for (std::size_t j = i + 1; j < page.size(); ++j) {
                        const TextBox &p = page[i], &q = page[j];
                        EXPECT_TRUE(p.right <= q.left || q.right <= p.left || p.bottom <= q.top ||
                                    q.bottom <= p.top)
                            << where << ": \"" << p.text.toStdString() << "\" at (" << p.left << ", " << p.top
                            << ") and \"" << q.text.toStdString() << "\" at (" << q.left << ", " << q.top << ")";
                    }
                page.clear();
            };
            for (const PrnElement& e : doc.Elements()) {
                if (e.Kind == PrnKind::PageBreak)
                    check();
                if (e.Kind == PrnKind::Landscape || e.Kind == PrnKind::Portrait) {
                    width = e.Kind == PrnKind::Landscape ? PrnMachine::A4Height : PrnMachine::A4Width;
                    height = e.Kind == PrnKind::Landscape ? PrnMachine::A4Width : PrnMachine::A4Height;
                }
                if (e.Kind != PrnKind::Text || e.Text.isEmpty())
                    continue;
                const TextBox box = boxOf(doc, e);
                EXPECT_TRUE(box.left >= 0 && box.right <= width && box.top >= 0 && box.bottom <= height)
                    << where << ": \"" << box.text.toStdString() << "\" at (" << box.left << ", " << box.top << ")";
                page.push_back(box);
                ++texts;
            }
            check();
            EXPECT_GT(texts, 3) << where;
        }
    }
}

} // namespace
} // namespace tarvane
