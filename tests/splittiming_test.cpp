#include "analysis/bestsplits.h"
#include "analysis/splittiming.h"
#include "files/splitlinefile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace tarvane;

namespace {

// A square circuit 200 m a side, driven anticlockwise from (0, 0) at 36 km/h (10 m/s) with one
// fix a second, so that a fix falls every 10 m and a line at distance d is crossed at time d / 10.
constexpr double Side = 200;
constexpr double LapMetres = 4 * Side;
constexpr double SpeedKmh = 36;
constexpr double MetresPerFix = 10;
constexpr double T0 = 10 * 3600;

struct Place {
    double x, y, ux, uy; // position and direction of travel
};

Place placeAt(double d) {
    d = std::fmod(std::fmod(d, LapMetres) + LapMetres, LapMetres);
    const int side = int(d / Side);
    const double u = d - side * Side;
    switch (side) {
    case 0:
        return {u, 0, 1, 0};
    case 1:
        return {Side, u, 0, 1};
    case 2:
        return {Side - u, Side, -1, 0};
    default:
        return {0, Side - u, 0, -1};
    }
}

struct Car {
    Store& s;
    int car = 1;

    int& count() { return car == 1 ? s.PointCount : s.Point2Count; }
    void add(double d, double timeSeconds, double speedKmh = SpeedKmh, double obdKmh = 30) {
        const Place p = placeAt(d);
        const auto i = std::size_t(++count());
        car == 1 ? s.sizeLog1Tables(int(i)) : s.sizeLog2Tables(int(i));
        (car == 1 ? s.PointX : s.Point2X)[i] = p.x;
        (car == 1 ? s.PointY : s.Point2Y)[i] = p.y;
        (car == 1 ? s.PointSpeed : s.Point2Speed)[i] = speedKmh;
        (car == 1 ? s.PointTime : s.Point2Time)[i] = timeSeconds;
        (car == 1 ? s.PointChannel : s.Point2Channel)[i][ObdSpeedKey] = obdKmh;
    }
    // Fixes from distance `from` to `to` (both included), forwards or backwards, from time t.
    void drive(double from, double to, double t) {
        const double step = to >= from ? MetresPerFix : -MetresPerFix;
        const int fixes = int(std::lround((to - from) / step));
        for (int i = 0; i <= fixes; ++i)
            add(from + i * step, t + i);
    }
};

// A line across the track at distance d, slightly slanted so that no line is vertical.
void addLine(Store& s, double d) {
    const Place p = placeAt(d);
    const double nx = -p.uy, ny = p.ux;
    const int i = ++s.SplitCount;
    s.SplitX1[i] = p.x - 10 * nx + p.ux;
    s.SplitY1[i] = p.y - 10 * ny + p.uy;
    s.SplitX2[i] = p.x + 10 * nx - p.ux;
    s.SplitY2[i] = p.y + 10 * ny - p.uy;
}

// Lines drawn in the order 1, 2, 3 lie at 102.5 m, 607.5 m and 305 m: the track order is 1, 3, 2,
// and the splits last 20.25 s, 30.25 s and 29.5 s. The crossings fall a quarter, three quarters
// and half-way through their steps.
constexpr double Split1 = 20.25, Split2 = 30.25, Split3 = 29.5;
void addThreeLines(Store& s) {
    addLine(s, 102.5);
    addLine(s, 607.5);
    addLine(s, 305);
}

std::unique_ptr<Store> newStore() {
    return std::make_unique<Store>();
}

void expectRow(const Store& s, int car, int row, std::vector<double> times) {
    for (std::size_t p = 0; p < times.size(); ++p)
        EXPECT_NEAR(s.SplitTime(car, int(p) + 1, row), times[p], 1e-6)
            << "car " << car << " row " << row << " position " << p + 1;
}

} // namespace

TEST(CalculPartiels, TimesEveryLapInTrackOrderAndDiscardsTheUnfinishedSplit) {
    auto s = newStore();
    addThreeLines(*s);
    Car{*s}.drive(0, 3 * LapMetres + 400, T0);
    s->SplitLapCount2 = 77;
    const SplitOrder order = calcul_partiels(*s, false);

    EXPECT_EQ(order[1], 1);
    EXPECT_EQ(order[2], 3);
    EXPECT_EQ(order[3], 2);
    EXPECT_EQ(s->SplitLapCount1, 4);
    EXPECT_EQ(s->SplitLapCount2, 77); // one car: left as it was
    for (int row = 1; row <= 3; ++row)
        expectRow(*s, 1, row, {Split1, Split2, Split3});
    // Row 4: the second split is still running when the points end.
    expectRow(*s, 1, 4, {Split1, 0, 0});
    EXPECT_EQ(s->SplitVmax(1, 2, 4), SpeedKmh); // its extremes stay
    for (int row = 1; row <= 3; ++row)
        for (int p = 1; p <= 3; ++p) {
            EXPECT_EQ(s->SplitVmax(1, p, row), SpeedKmh);
            EXPECT_EQ(s->SplitGmax(1, p, row), 0);
        }
}

TEST(CalculPartiels, ARecordingStartingBetweenPositionsTwoAndThreeFillsOnlyPositionThreeOfRowOne) {
    auto s = newStore();
    addThreeLines(*s);
    Car{*s}.drive(400, 2 * LapMetres + 400, T0);
    calcul_partiels(*s, false);
    expectRow(*s, 1, 1, {0, 0, Split3});
    expectRow(*s, 1, 2, {Split1, Split2, Split3});
    expectRow(*s, 1, 3, {Split1, 0, 0});
    EXPECT_EQ(s->SplitLapCount1, 3);
    EXPECT_EQ(s->SplitVmax(1, 1, 1), 0); // nothing running before the first line
}

TEST(CalculPartiels, AGapOfMoreThanTwoSecondsDiscardsTheSplitAndStartsANewRow) {
    auto s = newStore();
    addThreeLines(*s);
    Car car{*s};
    car.drive(0, 1150, T0);          // row 2 position 2 runs from 1105 m
    car.drive(1180, 2000, T0 + 118); // the step 1150 -> 1180 m lasts 3 s
    calcul_partiels(*s, false);
    expectRow(*s, 1, 1, {Split1, Split2, Split3});
    expectRow(*s, 1, 2, {Split1, 0, 0});
    expectRow(*s, 1, 3, {0, 0, Split3}); // nothing timed until the next line, 1407.5 m
    expectRow(*s, 1, 4, {Split1, 0, 0});
    EXPECT_EQ(s->SplitLapCount1, 4);
}

TEST(CalculPartiels, TheObdBoxChoosesTheTopSpeedOnlyAndDecelerationComesFromGps) {
    for (const bool obd : {false, true}) {
        auto s = newStore();
        addThreeLines(*s);
        Car car{*s};
        car.drive(0, 900, T0);
        car.add(910, T0 + 91, SpeedKmh, 40); // row 2, position 1: OBD 40 km/h
        car.drive(920, 1500, T0 + 92);
        car.add(1510, T0 + 151, 18, 90); // row 2, position 3: GPS 36 -> 18 km/h in 1 s
        car.drive(1520, 2000, T0 + 152);
        calcul_partiels(*s, obd);
        EXPECT_EQ(s->SplitVmax(1, 1, 2), obd ? 40 : SpeedKmh) << obd;
        EXPECT_EQ(s->SplitVmax(1, 2, 2), obd ? 30 : SpeedKmh) << obd;
        EXPECT_EQ(s->SplitVmax(1, 3, 2), obd ? 90 : SpeedKmh) << obd;
        EXPECT_NEAR(s->SplitGmax(1, 3, 2), 18 / 9.81 / 3.6, 1e-12) << obd;
        EXPECT_EQ(s->SplitGmax(1, 1, 2), 0) << obd;
    }
}

// The ending split gets the part of the crossing step before the line, the beginning split the
// rest: a crossing a quarter of the way through a one-second step gives 0.25 s and 0.75 s.
TEST(CalculPartiels, ACrossingStepIsSharedByItsPartBeforeAndAfterTheLine) {
    auto s = newStore();
    addLine(*s, 102.5); // a quarter through the step 100 -> 110 m
    addLine(*s, 157.5); // three quarters through the step 150 -> 160 m
    Car car{*s};
    car.drive(90, 170, T0);
    calcul_partiels(*s, false);
    // Position 1 runs 7.5 m to the end of its first step, four whole steps, then 7.5 m.
    EXPECT_NEAR(s->SplitTime(1, 1, 1), 0.75 + 4 + 0.75, 1e-9);
    EXPECT_EQ(s->SplitTime(1, 2, 1), 0); // unfinished
}

TEST(CalculPartiels, SecondCarIsTimedOnTheSameOrder) {
    auto s = newStore();
    addThreeLines(*s);
    Car{*s}.drive(0, LapMetres + 700, T0);
    Car{*s, 2}.drive(50, 2 * LapMetres + 150, T0 + 1000);
    calcul_partiels(*s, false);
    expectRow(*s, 1, 1, {Split1, Split2, Split3});
    EXPECT_EQ(s->SplitLapCount1, 2);
    EXPECT_EQ(s->SplitLapCount2, 3);
    expectRow(*s, 2, 1, {Split1, Split2, Split3});
    expectRow(*s, 2, 2, {Split1, Split2, Split3});
    expectRow(*s, 2, 3, {0, 0, 0});
}

TEST(CalculPartiels, WithoutSplitLinesTheTablesKeepTheirValues) {
    auto s = newStore();
    Car{*s}.drive(0, 1000, T0);
    s->SplitTime(1, 1, 1) = 5;
    s->SplitVmax(2, 3, 4) = 6;
    s->SplitLapCount1 = 9;
    calcul_partiels(*s, false);
    EXPECT_EQ(s->SplitTime(1, 1, 1), 5);
    EXPECT_EQ(s->SplitVmax(2, 3, 4), 6);
    EXPECT_EQ(s->SplitLapCount1, 1);
}

// The track order is read from the lap before the reference lap on: the first lap row whose
// previous lap (the next row) ended when it began. Before that the car drove the circuit the
// wrong way round, which would give the order 1, 2, 3.
struct ReferenceLapCase {
    const char* name;
    std::vector<std::array<double, 2>> laps; // start, end (time of day)
    std::array<int, 4> order;
};

class TrackOrder : public ::testing::TestWithParam<ReferenceLapCase> {};

TEST_P(TrackOrder, StartsAtTheLapBeforeTheReferenceLap) {
    auto s = newStore();
    addThreeLines(*s);
    Car car{*s};
    car.drive(2 * LapMetres, 0, T0);       // backwards, T0 .. T0 + 160
    car.drive(0, 2 * LapMetres, T0 + 200); // forwards after a gap
    s->LapCount = int(GetParam().laps.size());
    for (int r = 1; r <= s->LapCount; ++r) {
        s->LapStart[r] = GetParam().laps[std::size_t(r - 1)][0];
        s->LapEnd[r] = GetParam().laps[std::size_t(r - 1)][1];
    }
    const SplitOrder order = calcul_partiels(*s, false);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(order[std::size_t(p)], GetParam().order[std::size_t(p)]) << p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackOrder,
    ::testing::Values(ReferenceLapCase{"no_laps_from_the_start", {}, {0, 1, 2, 3}},
                      ReferenceLapCase{"previous_lap_ends_when_row_1_begins",
                                       {{T0 + 290, T0 + 370}, {T0 + 210, T0 + 290}},
                                       {0, 1, 3, 2}},
                      ReferenceLapCase{"row_2_qualifies",
                                       {{T0 + 500, T0 + 580}, {T0 + 290, T0 + 370}, {T0 + 210, T0 + 290}},
                                       {0, 1, 3, 2}},
                      ReferenceLapCase{"no_row_qualifies_from_the_start",
                                       {{T0 + 290, T0 + 370}, {T0 + 210, T0 + 280}},
                                       {0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalculPartiels, AVerticalLineIsRaisedOnceAndSavedRaised) {
    auto s = newStore();
    s->SplitCount = 1;
    s->SplitX1[1] = 102.5;
    s->SplitY1[1] = -10;
    s->SplitX2[1] = 102.5;
    s->SplitY2[1] = 10;
    Car{*s}.drive(0, 2 * LapMetres, T0);
    calcul_partiels(*s, false);
    EXPECT_DOUBLE_EQ(s->SplitX1[1], 102.50001);
    EXPECT_EQ(s->SplitX2[1], 102.5);
    EXPECT_EQ(splitLineFileLines(*s).value(1), QStringLiteral("102.50001"));
    EXPECT_NEAR(s->SplitTime(1, 1, 1), 80, 1e-4);
}

TEST(CalculPartiels, LapRowsStopAtTheTablesEnd) {
    auto s = newStore();
    addLine(*s, 102.5);
    Car car{*s};
    for (int i = 0; i < 1200; ++i) // back and forth across the line
        car.add(i % 2 == 0 ? 100 : 110, T0 + i);
    calcul_partiels(*s, false);
    EXPECT_EQ(s->SplitLapCount1, 500);
    EXPECT_NEAR(s->SplitTime(1, 1, 499), 1.5, 1e-9); // 7.5 m out and 7.5 m back at 10 m/s
}

TEST(BestSplits, SmallestPositiveTimeOfEveryRowAndTheTheoreticalLap) {
    auto s = newStore();
    s->SplitCount = 4;
    s->SplitLapCount1 = 4;
    const double times[4][6] = {
        {0, 12, 11, 11, 13, 1}, // rows after 4 never count; ties keep the earlier row
        {0, 5, 0, 0, 0, 0},     // row 1 counts like any other
        {0, 30, 29, -1, 31, 0}, // negative times are no times
        {0, 0, 0, 0, 0, 7},     // no row that counts has a time: no best
    };
    for (int p = 1; p <= 4; ++p)
        for (int row = 1; row <= 5; ++row)
            s->SplitTime(1, p, row) = times[p - 1][row];
    const BestSplits best = bestSplits(*s, 1);
    EXPECT_EQ(best.lapRow[1], 2);
    EXPECT_EQ(best.lapRow[2], 1);
    EXPECT_EQ(best.lapRow[3], 2);
    EXPECT_EQ(best.lapRow[4], 0);
    EXPECT_EQ(best.time[1], 11);
    EXPECT_EQ(best.time[2], 5);
    EXPECT_EQ(best.time[4], 0);
    EXPECT_EQ(best.theoreticalLap, 11 + 5 + 29);
    EXPECT_EQ(bestSplits(*s, 2).theoreticalLap, 0); // car 2 has no rows
}

// The order scan passes log 1's X values themselves: a step with no horizontal extent has its
// first X raised by 0.00001 for good, from the lap before the reference lap on.
TEST(CalculPartiels, TheOrderScanRaisesTheFirstXOfVerticalStepsOfLogOne) {
    auto s = newStore();
    addThreeLines(*s);
    Car{*s}.drive(0, 2 * LapMetres, T0); // point i is at (i - 1) * 10 m, time T0 + i - 1
    s->LapCount = 2;
    s->LapStart[1] = T0 + 130;
    s->LapEnd[1] = T0 + 210;
    s->LapStart[2] = T0 + 50;
    s->LapEnd[2] = T0 + 130;
    calcul_partiels(*s, false);
    EXPECT_EQ(s->PointX[21], 200); // 200 m, (200, 0) at T0 + 20: before the scan starts
    EXPECT_EQ(s->PointX[30], 200);
    EXPECT_EQ(s->PointX[61], 1e-5); // 600 m, (0, 200) at T0 + 60: the side down to (0, 0)...
    EXPECT_EQ(s->PointX[80], 1e-5);
    EXPECT_EQ(s->PointX[81], 0);          // ...but not the corner, whose step is horizontal
    EXPECT_EQ(s->PointX[101], 200.00001); // the next lap's (200, 0)
}
