// Marker detection: the braking, acceleration and lateral passes, the second log, laps, the
// radius spacing, and full tables.

#include "testsupport.h"
#include "track/markerdetection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using namespace tarvane;

namespace {

// Points on a straight line along X, 10 m apart, `step` seconds apart, with these speeds.
void speeds(Store& s, const std::vector<double>& kmh, double step = 0.1) {
    s.PointCount = int(kmh.size());
    s.sizeLog1Tables(s.PointCount);
    for (int i = 1; i <= s.PointCount; ++i) {
        s.PointX[i] = 10.0 * i;
        s.PointY[i] = 0;
        s.PointTime[i] = 100 + step * (i - 1);
        s.PointSpeed[i] = kmh[std::size_t(i - 1)];
    }
}

void speeds2(Store& s, const std::vector<double>& kmh, double step = 0.1) {
    s.Point2Count = int(kmh.size());
    s.sizeLog2Tables(s.Point2Count);
    for (int i = 1; i <= s.Point2Count; ++i) {
        s.Point2X[i] = 1000 + 10.0 * i;
        s.Point2Y[i] = 50;
        s.Point2Time[i] = 200 + step * (i - 1);
        s.Point2Speed[i] = kmh[std::size_t(i - 1)];
    }
}

void lapRow(Store& s, int number, double start, double end) {
    const int k = ++s.LapCount;
    s.LapNumber[k] = std::int16_t(number);
    s.LapStart[k] = start;
    s.LapEnd[k] = end;
}

std::vector<double> noLateral(const Store& s) {
    return std::vector<double>(std::size_t(s.PointCount) + 1, 0.0);
}

} // namespace

TEST(BrakingPass, MarksTheFirstPointOfAPeakConfirmedWhereTheSpeedFalls) {
    auto s = std::make_unique<Store>();
    speeds(*s, {100, 110, 120, 120, 115, 110, 105, 100});
    lapRow(*s, 6, 100.0, 100.25); // holds the peak (t = 100.2)
    lapRow(*s, 7, 100.3, 101.0);  // holds the 115 km/h point (t = 100.4)
    detecte_marqueurs(*s, false, noLateral(*s));
    ASSERT_EQ(s->BrakeCount, 2);
    EXPECT_EQ(s->BrakeSpeed[1], 120);
    EXPECT_EQ(s->BrakeX[1], 30);
    EXPECT_EQ(s->BrakeLap[1], 7);
    EXPECT_TRUE(s->BrakeHasLap[1]);
    // The open slot: start value, no place, no lap.
    EXPECT_EQ(s->BrakeSpeed[2], 0);
    EXPECT_FALSE(s->BrakePlaced[2]);
    EXPECT_FALSE(s->BrakeHasLap[2]);
}

TEST(BrakingPass, AHigherSpeedWithinTheLookAheadMovesThePeak) {
    auto s = std::make_unique<Store>();
    // Falls from 120 at t = 0.1 and reaches 125 at t = 0.6.
    speeds(*s, {100, 120, 110, 105, 108, 112, 125, 110, 100, 90, 80, 70, 60, 50});
    detecte_marqueurs(*s, false, noLateral(*s));
    ASSERT_EQ(s->BrakeCount, 2);
    EXPECT_EQ(s->BrakeSpeed[1], 125);
    EXPECT_EQ(s->BrakeX[1], 70);
}

TEST(BrakingPass, AHigherSpeedAfterTheLookAheadMakesASecondPeak) {
    auto s = std::make_unique<Store>();
    // Falls from 120 at t = 0.1 and reaches 125 at t = 1.6.
    std::vector<double> v{100, 120, 110, 100, 95,  95,  95, 95, 95, 95, 95, 95, 95,
                          100, 110, 115, 125, 110, 100, 90, 80, 70, 60, 50, 40, 30};
    speeds(*s, v);
    detecte_marqueurs(*s, false, noLateral(*s));
    ASSERT_EQ(s->BrakeCount, 3);
    EXPECT_EQ(s->BrakeSpeed[1], 120);
    EXPECT_EQ(s->BrakeX[1], 20);
    EXPECT_EQ(s->BrakeSpeed[2], 125);
    EXPECT_EQ(s->BrakeX[2], 170);
}

TEST(BrakingPass, ALogThatStartsWhileBrakingMarksItsFirstPoint) {
    auto s = std::make_unique<Store>();
    speeds(*s, {120, 110, 100, 90, 80});
    detecte_marqueurs(*s, false, noLateral(*s));
    ASSERT_EQ(s->BrakeCount, 2);
    EXPECT_EQ(s->BrakeSpeed[1], 120);
    EXPECT_EQ(s->BrakeX[1], 10);
    EXPECT_TRUE(s->BrakePlaced[1]);
    EXPECT_TRUE(s->BrakeHasLap[1]);
}

TEST(AccelerationPass, MarksTheFirstPointOfALowConfirmedWhereTheSpeedRises) {
    auto s = std::make_unique<Store>();
    speeds(*s, {100, 90, 80, 80, 85, 90, 95, 100});
    lapRow(*s, 3, 0, 1000);
    detecte_marqueurs(*s, false, noLateral(*s));
    ASSERT_EQ(s->AccelCount, 2);
    EXPECT_EQ(s->AccelSpeed[1], 80);
    EXPECT_EQ(s->AccelX[1], 30);
    EXPECT_EQ(s->AccelLap[1], 3);
    EXPECT_EQ(s->AccelSpeed[2], 1000);
    EXPECT_FALSE(s->AccelPlaced[2]);
}

TEST(AccelerationPass, ALowerSpeedWithinTheLookAheadMovesTheLow) {
    auto s = std::make_unique<Store>();
    speeds(*s, {100, 80, 90, 85, 75, 90, 100, 110, 120, 130, 140, 150, 160});
    detecte_marqueurs(*s, false, noLateral(*s));
    ASSERT_EQ(s->AccelCount, 2);
    EXPECT_EQ(s->AccelSpeed[1], 75);
    EXPECT_EQ(s->AccelX[1], 50);
}

TEST(MarkerPasses, ObdSpeedWithoutChannel13LeavesOnlyTheSeedSlots) {
    auto s = std::make_unique<Store>();
    speeds(*s, {100, 120, 80, 130, 60, 90});
    detecte_marqueurs(*s, true);
    EXPECT_EQ(s->BrakeCount, 1);
    EXPECT_EQ(s->AccelCount, 1);
    EXPECT_EQ(s->GLatCount, 1);
    EXPECT_EQ(s->BrakeSpeed[1], 0);
    EXPECT_EQ(s->AccelSpeed[1], 0);
    EXPECT_EQ(s->GLatValue[1], 0);
    EXPECT_EQ(s->BrakeX[1], 10);
    EXPECT_TRUE(s->GLatPlaced[1]);
}

TEST(MarkerPasses, ObdSpeedReadsChannel13) {
    auto s = std::make_unique<Store>();
    speeds(*s, {50, 50, 50, 50, 50, 50});
    for (int i = 1; i <= 6; ++i)
        s->PointChannel[i][ObdSpeedKey] =
            std::vector<double>{100, 110, 120, 120, 115, 110}[std::size_t(i - 1)];
    detecte_marqueurs(*s, true, noLateral(*s));
    EXPECT_EQ(s->BrakeSpeed[1], 120);
    EXPECT_EQ(s->BrakeX[1], 30);
}

// Lateral pass on given lateral accelerations (one fix a second).
struct LateralCase {
    const char* name;
    std::vector<double> a;                          // a(1), a(2), ...
    std::vector<std::pair<double, double>> markers; // (value, X) of the placed slots, in order
};

class LateralPass : public ::testing::TestWithParam<LateralCase> {};

TEST_P(LateralPass, KeepsPeaksThatNoLaterPointBeatsWithinThreeSeconds) {
    const LateralCase& c = GetParam();
    auto s = std::make_unique<Store>();
    speeds(*s, std::vector<double>(c.a.size(), 50), 1.0);
    std::vector<double> a{0};
    a.insert(a.end(), c.a.begin(), c.a.end());
    detecte_marqueurs(*s, false, a);
    std::vector<std::pair<double, double>> found;
    for (int n = 1; n <= s->GLatCount; ++n)
        if (s->GLatPlaced[n] && s->GLatValue[n] > 0)
            found.emplace_back(s->GLatValue[n], s->GLatX[n]);
    EXPECT_EQ(found, c.markers) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateralPass,
    ::testing::Values(
        LateralCase{"two peaks", {0, 2, 5, 3, 1, 4, 0.5, 0.2, 0.2, 0.2, 0.2}, {{5, 30}, {4, 60}}},
        // Each later point is judged by its own value; the window restarts from a higher one.
        LateralCase{"superseded", {0, 5, 3, 6, 2, 1, 1, 1, 1}, {{6, 40}}},
        LateralCase{"look-ahead goes on after a higher value", {0, 5, 3, 6, 7, 2, 1, 1, 1, 1}, {{7, 50}}},
        LateralCase{"window restarts", {0, 5, 3, 6, 1, 1, 1, 6.5, 1, 1, 1, 1}, {{6.5, 80}}},
        LateralCase{"beyond three seconds", {0, 5, 3, 1, 1, 1, 6, 2, 0.5, 0.5, 0.5, 0.5}, {{5, 20}, {6, 70}}},
        LateralCase{"slot 1 starts from 0", {0, 0.9, 0.5, 1.0, 0.3, 0.2, 0.2, 0.2}, {{1.0, 40}}},
        // After slot 1, a new peak must exceed 1.0 m/s².
        LateralCase{"small values", {0, 3, 0.5, 0.5, 0.5, 0.5, 1.0, 0.8, 0.5, 0.5, 0.5}, {{3, 20}}},
        // After a close, nothing is taken until a(i) is back to 1.0 m/s²: a long corner gives one.
        LateralCase{"long corner", {0, 5, 3, 3, 3, 3, 6, 2, 0.5, 0.5, 0.5, 0.5}, {{5, 20}}},
        LateralCase{"back just over 1.0", {0, 5, 3, 1.01, 1.01, 1.01, 6, 2, 0.5, 0.5, 0.5}, {{5, 20}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(LateralPass, ClosesEmptySlotsAlongAStraight) {
    auto s = std::make_unique<Store>();
    speeds(*s, std::vector<double>(20, 50), 1.0);
    std::vector<double> a(21, 0.0);
    a[3] = 4;
    detecte_marqueurs(*s, false, a);
    // Slot 1 takes the peak at point 3 and closes at point 4; points 5 to 19 each close an
    // empty slot, which is never drawn; slot 17 is left open.
    EXPECT_EQ(s->GLatCount, 17);
    int placed = 0;
    for (int n = 1; n <= s->GLatCount; ++n)
        placed += s->GLatPlaced[n];
    EXPECT_EQ(placed, 1);
}

TEST(LateralAcceleration, IsTheSquaredSpeedOverTheRadius) {
    auto s = std::make_unique<Store>();
    // A 50 m circle at 36 km/h, one fix every 10 degrees, one fix a second.
    s->PointCount = 20;
    s->sizeLog1Tables(s->PointCount);
    for (int i = 1; i <= 20; ++i) {
        const double angle = (i - 1) * M_PI / 18;
        s->PointX[i] = 50 * std::cos(angle);
        s->PointY[i] = 50 * std::sin(angle);
        s->PointTime[i] = i;
        s->PointSpeed[i] = 36;
    }
    // Standing still: three fixes within a metre.
    s->PointX[11] = s->PointX[10] + 0.3;
    s->PointY[11] = s->PointY[10] + 0.2;
    s->PointX[12] = s->PointX[10] + 0.1;
    s->PointY[12] = s->PointY[10] - 0.4;
    const std::vector<double> a = accelerations_laterales(*s, false);
    EXPECT_EQ(a[1], 0);
    EXPECT_NEAR(a[5], 2.0, 0.01);
    EXPECT_EQ(a[11], 0);
    EXPECT_EQ(a[20], 0);
}

struct SpacingCase {
    double step;
    int k;
};

class RadiusSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(RadiusSpacing, SpansAboutOneSecond) {
    const SpacingCase c = GetParam();
    auto s = std::make_unique<Store>();
    speeds(*s, std::vector<double>(200, 50), c.step);
    // A few gaps do not move the median.
    s->PointTime[50] += 30;
    for (int i = 51; i <= 200; ++i)
        s->PointTime[i] += 30;
    EXPECT_EQ(pas_rayon(*s), c.k) << c.step;
}

INSTANTIATE_TEST_SUITE_P(Cases, RadiusSpacing,
                         ::testing::Values(SpacingCase{1.0, 1}, SpacingCase{0.1, 10}, SpacingCase{0.04, 25},
                                           SpacingCase{0.4, 2}, SpacingCase{2.0, 1}, SpacingCase{0.0, 1}));

TEST(LateralAcceleration, TakesTheRadiusThroughPointsOneSecondApart) {
    auto s = std::make_unique<Store>();
    // A 100 m circle at 72 km/h, 25 fixes a second, positions rounded to the centimetre as logs
    // are: three consecutive fixes would give a radius dominated by the rounding.
    const int n = 400;
    s->PointCount = n;
    s->sizeLog1Tables(s->PointCount);
    for (int i = 1; i <= n; ++i) {
        const double angle = (i - 1) * 0.04 * 20.0 / 100.0;
        s->PointX[i] = std::round(100 * 100 * std::cos(angle)) / 100;
        s->PointY[i] = std::round(100 * 100 * std::sin(angle)) / 100;
        s->PointTime[i] = (i - 1) * 0.04;
        s->PointSpeed[i] = 72;
    }
    ASSERT_EQ(pas_rayon(*s), 25);
    const std::vector<double> a = accelerations_laterales(*s, false);
    for (int i = 26; i <= n - 25; ++i)
        ASSERT_NEAR(a[i], 4.0, 0.02) << i;
    EXPECT_EQ(a[25], 0); // point 25 - 25 lies before the log
    EXPECT_EQ(a[n - 24], 0);
}

// The 5 km/h rule of braking and acceleration points, in each pass that finds them: the first
// log's, the second log's when the track is drawn, and the second log's on "Charge2". Each case
// is a braking case; its mirror (200 km/h minus each speed) is the acceleration case.
namespace {

// n copies of v.
std::vector<double> hold(double v, int n) {
    return std::vector<double>(std::size_t(n), v);
}

std::vector<double> join(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct HysteresisCase {
    const char* name;
    std::vector<double> kmh; // 0.1 s apart
    std::vector<int> points; // the points of the placed braking markers, in slot order
};

enum class Pass { FirstLog, SecondLog, SecondLogLoad };

class SpeedHysteresis : public ::testing::TestWithParam<std::tuple<HysteresisCase, Pass, bool>> {};

std::string hysteresisCaseName(const ::testing::TestParamInfo<SpeedHysteresis::ParamType>& info) {
    const char* const passes[] = {"first", "second", "load2"};
    return "case" + std::to_string(info.index) + "_" + passes[int(std::get<1>(info.param))] +
           (std::get<2>(info.param) ? "_brake" : "_accel");
}

} // namespace

TEST_P(SpeedHysteresis, MarksOnePointPerZone) {
    const auto& [c, pass, braking] = GetParam();
    std::vector<double> v = c.kmh;
    if (!braking)
        for (double& x : v)
            x = 200 - x;
    auto s = std::make_unique<Store>();
    const auto table = [&](int count, const std::vector<double>& value, const std::vector<double>& x,
                           const std::vector<std::uint8_t>& placed) {
        // (speed, point) of the placed slots of the pass under test
        std::vector<std::pair<double, int>> found;
        const double origin = pass == Pass::FirstLog ? 0 : 1000;
        for (int n = 1; n <= count; ++n)
            if (placed[std::size_t(n)] && x[std::size_t(n)] > origin)
                found.emplace_back(value[std::size_t(n)],
                                   int(std::lround((x[std::size_t(n)] - origin) / 10)));
        return found;
    };
    switch (pass) {
    case Pass::FirstLog:
        speeds(*s, v);
        detecte_marqueurs(*s, false, noLateral(*s));
        break;
    case Pass::SecondLog:
        speeds(*s, {50, 50, 50});
        speeds2(*s, v);
        detecte_marqueurs(*s, false, noLateral(*s));
        break;
    case Pass::SecondLogLoad:
        speeds2(*s, v);
        ajoute_marqueurs_log2(*s);
        break;
    }
    std::vector<std::pair<double, int>> expected;
    for (const int point : c.points)
        expected.emplace_back(v[std::size_t(point - 1)], point);
    // The open slot at the end holds no place unless the log ends on a new extreme; the cases
    // end on a fall (a rise for the mirror) long enough to close every marker.
    if (braking)
        EXPECT_EQ(table(s->BrakeCount, s->BrakeSpeed, s->BrakeX, s->BrakePlaced), expected) << c.name;
    else
        EXPECT_EQ(table(s->AccelCount, s->AccelSpeed, s->AccelX, s->AccelPlaced), expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedHysteresis,
    ::testing::Combine(
        ::testing::Values(
            // 120 at point 3, a dip of 3 km/h held longer than the look-ahead, then 125 at point 20.
            HysteresisCase{"3 km/h dip",
                           join({{100, 110, 120, 119, 118},
                                 hold(117, 12),
                                 {119, 121, 125},
                                 {120, 110, 100, 90, 80, 70, 60}}),
                           {20}},
            // Upticks of 1 km/h all the way down from 130 at point 4.
            HysteresisCase{"1 km/h upticks",
                           join({{100, 110, 120, 130, 125, 120, 115, 116},
                                 hold(110, 10),
                                 {111},
                                 hold(105, 10),
                                 {106},
                                 hold(100, 10),
                                 {101, 95, 90, 85, 80}}),
                           {4}},
            // A dip of 10 km/h between 120 at point 3 and 125 at point 22: two braking zones.
            HysteresisCase{
                "10 km/h dip",
                join({{100, 110, 120, 115}, hold(110, 14), {115, 120, 122, 125}, {115, 105, 95, 85, 75, 65}}),
                {3, 22}},
            // A dip of exactly 5 km/h, written with two decimals, is a fall of 5.
            HysteresisCase{"5 km/h dip",
                           join({{100, 110, 128.01}, hold(123.01, 12), {125, 130}, {120, 110, 100, 90}}),
                           {3, 17}},
            // Nothing is taken until the speed is 5 km/h above its lowest since the close: 104
            // after 100 is not, 106 at point 27 is, and it falls away from there.
            HysteresisCase{"rise after a close",
                           join({{100, 120, 110},
                                 hold(100, 12),
                                 {102, 104, 102},
                                 hold(101, 8),
                                 {106},
                                 {95, 90, 85, 80, 75}}),
                           {2, 27}}),
        ::testing::Values(Pass::FirstLog, Pass::SecondLog, Pass::SecondLogLoad), ::testing::Bool()),
    hysteresisCaseName);

TEST(SecondLog, AddsItsBrakingAndAccelerationMarkersWithItsOwnLaps) {
    auto s = std::make_unique<Store>();
    speeds(*s, {100, 110, 120, 130, 140});
    lapRow(*s, 1, 0, 1000);
    s->LapCount1 = 1;
    lapRow(*s, 101, 200.0, 200.25);
    lapRow(*s, 102, 200.3, 210);
    speeds2(*s, {100, 120, 110, 125, 100, 90, 80, 70, 60, 50, 40, 30, 20});
    detecte_marqueurs(*s, false, noLateral(*s));

    // The first log's open slot stays, with its place and no lap.
    EXPECT_EQ(s->BrakeSpeed[1], 130);
    EXPECT_FALSE(s->BrakeHasLap[1]);
    // The second log's seed slot moves to its first peak, keeps that place when a higher speed
    // follows within a second, and shows that higher speed.
    ASSERT_GE(s->BrakeCount, 3);
    EXPECT_EQ(s->BrakeSpeed[2], 125);
    EXPECT_EQ(s->BrakeX[2], 1020);
    EXPECT_EQ(s->BrakeY[2], 50);
    EXPECT_EQ(s->BrakeLap[2], 102); // confirmed at t = 200.4
    EXPECT_TRUE(s->BrakeHasLap[2]);
}

TEST(SecondLog, RunsToItsLastPoint) {
    auto s = std::make_unique<Store>();
    speeds(*s, {100, 100, 100});
    speeds2(*s, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5});
    detecte_marqueurs(*s, false, noLateral(*s));
    // The seed of the second log moves down to the last point, 5 km/h.
    EXPECT_EQ(s->AccelSpeed[s->AccelCount], 5);
    EXPECT_EQ(s->AccelX[s->AccelCount], 1110);
}

TEST(LapOfASlot, IsTheLastRowHoldingTheTime) {
    auto s = std::make_unique<Store>();
    lapRow(*s, 1, 10, 20);
    lapRow(*s, 2, 20, 30);
    lapRow(*s, 5, 25, 26);
    lapRow(*s, 101, 10, 20);
    EXPECT_EQ(tour_a(*s, 20, 1, 3), 2);
    EXPECT_EQ(tour_a(*s, 25.5, 1, 3), 5);
    EXPECT_EQ(tour_a(*s, 31, 1, 3), 0);
    EXPECT_EQ(tour_a(*s, 15, 4, 4), 101);
    EXPECT_EQ(tour_a(*s, 15, 1, 4), 101); // the first log's markers look at every row
}

// The lookup by binary search finds the row that a scan of the rows in table order finds last,
// for rows that overlap, touch, nest, run backwards or hold non-numbers, at every start and end,
// between them and outside them.
TEST(LapOfASlot, IsFoundAsAScanOfTheRowsFindsIt) {
    const double nan = std::nan("");
    std::uint32_t seed = 12345;
    const auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(below));
    };
    for (int table = 0; table < 300; ++table) {
        auto s = std::make_unique<Store>();
        const int rows = 1 + next(12);
        for (int k = 1; k <= rows; ++k) {
            double start = next(20) * 0.5, end = start + (next(8) - 1) * 0.5; // some end before their start
            if (next(15) == 0)
                (next(2) ? start : end) = nan;
            if (start == 0 && next(2))
                start = -0.0;
            lapRow(*s, k + (table % 2) * 100, start, end);
        }
        const int firstRow = 1 + next(rows), lastRow = firstRow - 1 + next(rows - firstRow + 2);
        for (double t = -1; t <= 16; t += 0.25) {
            int scanned = 0;
            for (int k = firstRow; k <= lastRow; ++k)
                if (s->LapStart[k] <= t && t <= s->LapEnd[k])
                    scanned = s->LapNumber[k];
            ASSERT_EQ(tour_a(*s, t, firstRow, lastRow), scanned) << "table " << table << ", t " << t;
        }
        EXPECT_EQ(tour_a(*s, nan, 1, rows), 0);
    }
}

TEST(MarkerTables, KeepEverySlotTheirPassesOpen) {
    auto s = std::make_unique<Store>();
    // A long straight at one fix a second: every point closes an empty lateral slot; the speed
    // saw-tooth closes a braking and an acceleration slot every two points. Far more slots than
    // the 8000 pictures of the old window.
    const int n = 20000;
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i)
        v[std::size_t(i)] = i % 2 ? 80 : 100;
    speeds(*s, v, 1.0);
    std::vector<double> a(n + 1, 0.5);
    a[2] = 3;
    detecte_marqueurs(*s, false, a);
    EXPECT_GT(s->GLatCount, 9000);
    EXPECT_GT(s->BrakeCount, 9000);
    EXPECT_GT(s->AccelCount, 9000);
    // The last closed braking slot lies in the last tenth of the log, and the tables hold
    // exactly their slots.
    const auto last = std::size_t(s->BrakeCount - 1);
    EXPECT_TRUE(s->BrakeHasLap[last]);
    EXPECT_GT(s->BrakeX[last], 10.0 * n * 0.9);
    EXPECT_EQ(s->BrakeX.size(), std::size_t(s->BrakeCount) + 1);
    EXPECT_EQ(s->GLatPlaced.size(), std::size_t(s->GLatCount) + 1);
    // A second log appends after them.
    const int before = s->BrakeCount;
    speeds2(*s, {100, 120, 100, 80, 100});
    detecte_marqueurs(*s, false, a);
    EXPECT_GT(s->BrakeCount, before);
}

TEST(BrakingPass, APeakExactlyNineTenthsOfASecondLaterIsBeyondTheLookAhead) {
    auto s = std::make_unique<Store>();
    std::vector<double> v{100, 120, 110, 100, 95, 95, 95, 95, 100, 110,
                          115, 125, 110, 100, 90, 80, 70, 60, 50};
    speeds(*s, v);
    // Times as the log reader makes them (whole seconds plus hundredths): the fall from 120
    // is at 13:56:39.98, the 125 km/h point at 13:56:40.88.
    for (int i = 1; i <= s->PointCount; ++i) {
        const int hundredths = 5019978 + 10 * (i - 1);
        s->PointTime[i] = double(hundredths / 100) + (hundredths % 100) / 100.0;
    }
    detecte_marqueurs(*s, false, noLateral(*s));
    ASSERT_EQ(s->BrakeCount, 3);
    EXPECT_EQ(s->BrakeSpeed[1], 120);
    EXPECT_EQ(s->BrakeSpeed[2], 125);
}
