#include "analysis/gearinference.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarvane;

namespace {
using Table = std::array<float, capacity::Gears + 1>;
constexpr float Unused = 1000.0f; // a gear left at "0" in the window
} // namespace

struct TopGearCase {
    const char* name;
    Table gearSpeedKmh; // index 0 unused
    double rpm;
    double speedKmh;
    int expected;
};

class TopGear : public ::testing::TestWithParam<TopGearCase> {};

TEST_P(TopGear, IsTheHighestGearWhoseBandHoldsTheSpeed) {
    const TopGearCase& c = GetParam();
    EXPECT_EQ(topGear(c.gearSpeedKmh, c.rpm, c.speedKmh), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopGear,
    ::testing::Values(
        // 30 km/h per 1000 rpm at 4000 rpm: expected 120, band 90 to 132, both ends included.
        TopGearCase{"InsideTheBand", {0, Unused, Unused, 30, Unused, Unused, Unused}, 4000, 100, 3},
        TopGearCase{"LowerBoundIncluded", {0, Unused, Unused, 30, Unused, Unused, Unused}, 4000, 90, 3},
        TopGearCase{"UpperBoundIncluded", {0, Unused, Unused, 30, Unused, Unused, Unused}, 4000, 132, 3},
        TopGearCase{"JustBelowTheBand", {0, Unused, Unused, 30, Unused, Unused, Unused}, 4000, 89.999, 0},
        TopGearCase{"JustAboveTheBand", {0, Unused, Unused, 30, Unused, Unused, Unused}, 4000, 132.001, 0},
        // Gears 3 (band 90..132) and 4 (band 105..154) both fit 110 km/h: the top gear is 4.
        TopGearCase{"OverlappingBandsGiveTheHigherGear", {0, 10, 20, 30, 35, Unused, Unused}, 4000, 110, 4},
        TopGearCase{"OnlyTheLowerOfTwoNeighbours", {0, 10, 20, 30, 35, Unused, Unused}, 4000, 100, 3},
        // Standing still with the engine off fits every gear.
        TopGearCase{"EngineOffAndStillIsTopGear", {0, 10, 20, 30, 35, 40, 45}, 0, 0, 6},
        TopGearCase{"EngineOffButMovingFitsNothing", {0, 10, 20, 30, 35, 40, 45}, 0, 50, 0},
        // A box left at 0 gives 750 to 1100 km/h at 1000 rpm.
        TopGearCase{
            "UnusedGearBandAt1000Rpm", {0, Unused, Unused, Unused, Unused, Unused, Unused}, 1000, 750, 6},
        TopGearCase{
            "UnusedGearFitsNoRealSpeed", {0, Unused, Unused, Unused, Unused, Unused, Unused}, 7000, 300, 0},
        // The expected speed is a 32-bit float: 30 x 1002 / 1000 = 30.06 becomes 30.0599995, whose
        // upper bound 33.0659994 lies below 33.066; 30 x 1004 / 1000 = 30.12 becomes 30.1200008,
        // whose lower bound 22.5900006 lies above 22.59. In double arithmetic both would fit.
        TopGearCase{"FloatExpectedSpeedAtTheUpperBound",
                    {0, Unused, Unused, 30, Unused, Unused, Unused},
                    1002,
                    33.066,
                    0},
        TopGearCase{"FloatExpectedSpeedAtTheLowerBound",
                    {0, Unused, Unused, 30, Unused, Unused, Unused},
                    1004,
                    22.59,
                    0},
        // An absurd engine speed overflows no conversion.
        TopGearCase{"HugeEngineSpeed", {0, 10, 20, 30, 35, 40, 45}, 1e300, 100, 0}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Gears 10, 20, 40, ... km/h at 1000 rpm: bands that never overlap, so at 1000 rpm a speed of
// SpeedOf(g) fits gear g alone, and a speed of 0 fits none.
constexpr Table Spaced{0, 10, 20, 40, 80, 160, 320};
double speedOf(int gear) {
    return gear == 0 ? 0.0 : double(Spaced[gear]);
}

struct Run {
    int topGear;
    int points;
    double gapBeforeSeconds = 0; // added to the 0.25 s step before the run's first point
};

struct Sequence {
    std::vector<double> time;
    std::vector<int> top;
};

// Points every 0.25 s (exact in binary, so the 2 s bound is met exactly where a case says so).
Sequence build(const std::vector<Run>& runs) {
    Sequence s;
    double t = 36000.0;
    for (const Run& run : runs) {
        t += run.gapBeforeSeconds;
        for (int k = 0; k < run.points; ++k) {
            s.time.push_back(t);
            s.top.push_back(run.topGear);
            t += 0.25;
        }
    }
    return s;
}

std::vector<int> expand(const std::vector<Run>& runs) {
    std::vector<int> gears;
    for (const Run& run : runs)
        gears.insert(gears.end(), std::size_t(run.points), run.topGear);
    return gears;
}

} // namespace

struct GearHoldCase {
    const char* name;
    std::vector<Run> tops;     // the top gear of the points, run by run
    std::vector<Run> expected; // PointGear, run by run (gaps unused)
};

class GearHold : public ::testing::TestWithParam<GearHoldCase> {};

TEST_P(GearHold, ANewTopGearCountsOnlyWhenItHoldsTwoSeconds) {
    const GearHoldCase& c = GetParam();
    const Sequence s = build(c.tops);
    auto store = std::make_unique<Store>();
    store->GearSpeed = Spaced;
    store->PointCount = int(s.time.size());
    store->sizeLog1Tables(store->PointCount);
    for (int i = 1; i <= store->PointCount; ++i) {
        store->PointTime[i] = s.time[std::size_t(i - 1)];
        store->PointChannel[i][EngineSpeedKey] = 1000;
        store->PointSpeed[i] = speedOf(s.top[std::size_t(i - 1)]);
        store->PointGear[i] = 9; // overwritten
    }
    detectGears(*store, false);
    const std::vector<int> gears(store->PointGear.begin() + 1,
                                 store->PointGear.begin() + 1 + store->PointCount);
    EXPECT_EQ(gears, expand(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GearHold,
    ::testing::Values(
        GearHoldCase{"BurstOfOneAndAHalfSecondsKeepsTheGear", {{4, 20}, {5, 6}, {4, 20}}, {{4, 46}}},
        GearHoldCase{"BurstsOfSeveralGearsKeepTheGear", {{3, 20}, {5, 4}, {4, 4}, {3, 20}}, {{3, 48}}},
        // 9 points span exactly 2 s: the look-ahead of the first stops at the last of them.
        GearHoldCase{"HeldExactlyTwoSecondsIsTakenFromItsFirstPoint",
                     {{3, 20}, {4, 9}, {3, 20}},
                     {{3, 20}, {4, 9}, {3, 20}}},
        GearHoldCase{"HeldJustUnderTwoSecondsIsNot", {{3, 20}, {4, 8}, {3, 20}}, {{3, 48}}},
        GearHoldCase{"NoGearBeforeTheFirstHeldGear", {{2, 4}, {3, 20}}, {{0, 4}, {3, 20}}},
        GearHoldCase{"NoFittingGearGivesZeroAtOnce", {{4, 20}, {0, 1}, {4, 20}}, {{4, 20}, {0, 1}, {4, 20}}},
        GearHoldCase{"ShortGearAfterNoGearStaysNone", {{0, 3}, {5, 2}, {0, 3}}, {{0, 8}}},
        // The look-ahead ends with the log, so a short gear at its end is taken.
        GearHoldCase{"ShortGearAtTheEndOfTheLog", {{4, 20}, {5, 3}}, {{4, 20}, {5, 3}}},
        // The look-ahead stops at the first point more than 2 s later.
        GearHoldCase{"GapOfMoreThanTwoSecondsEndsTheLookAhead",
                     {{4, 20}, {5, 2}, {4, 20, 3.0}},
                     {{4, 20}, {5, 2}, {4, 20}}},
        GearHoldCase{"SinglePoint", {{2, 1}}, {{2, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GearDetection, UsesTheOBDSpeedWhenAsked) {
    auto store = std::make_unique<Store>();
    store->GearSpeed = Spaced;
    store->PointCount = 3;
    store->sizeLog1Tables(store->PointCount);
    const double times[] = {0, 100, 100.5, 103.5};
    for (int i = 1; i <= 3; ++i) {
        store->PointTime[i] = times[i];
        store->PointChannel[i][EngineSpeedKey] = 1000;
        store->PointSpeed[i] = 40;                // gear 3 by GPS
        store->PointChannel[i][ObdSpeedKey] = 80; // gear 4 by OBD
    }
    store->PointChannel[3][ObdSpeedKey] = 0; // a line without the OBD speed
    detectGears(*store, true);
    EXPECT_EQ(store->PointGear[1], 4);
    EXPECT_EQ(store->PointGear[2], 4);
    EXPECT_EQ(store->PointGear[3], 0);
    detectGears(*store, false);
    EXPECT_EQ(store->PointGear[1], 3);
    EXPECT_EQ(store->PointGear[3], 3);
}
