#include "geometry/geometry.h"
#include "geometry/geoplane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

using namespace tarvane;

// A case's name as a test name: letters and digits kept, anything else an underscore.
std::string testName(std::string s) {
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return s;
}

struct SegmentCase {
    const char* name;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    bool meet;
};

class CoupeSegments : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(CoupeSegments, TellsWhetherTwoSegmentsMeet) {
    SegmentCase c = GetParam();
    EXPECT_EQ(coupe_segments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.meet) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoupeSegments,
    ::testing::Values(SegmentCase{"crossing diagonals", 0, 0, 10, 10, 0, 10, 10, 0, true},
                      SegmentCase{"parallel horizontals", 0, 0, 10, 0, 0, 1, 10, 1, false},
                      SegmentCase{"end on the other segment", 0, 0, 10, 10, 10, 10, 20, 0, true},
                      SegmentCase{"T junction, end touching", 0, 0, 10, 0, 5, 0, 8, 6, true},
                      // The vertical segment is widened to the right of its first end, so its foot
                      // at x = 10 is missed by a horizontal ending at x = 10.
                      SegmentCase{"vertical at the other's end", 0, 0, 10, 0, 10, 0, 10, 5, false},
                      SegmentCase{"vertical across a horizontal", 5, 0, 5, 10, 0, 5, 10, 5, true},
                      SegmentCase{"apart, lines would meet", 0, 0, 1, 1, 5, 0, 6, -1, false},
                      SegmentCase{"step across a start line", 100, 50, 103, 52, 101, 40, 102, 60, true},
                      SegmentCase{"step short of the line", 100, 50, 100.5, 52, 101, 40, 102, 60, false}),
    [](const auto& info) { return testName(info.param.name); });

TEST(CoupeSegments, RaisesTheStoredFirstXOfAVerticalSegment) {
    double storedX = 5, lineX = 0;
    EXPECT_TRUE(coupe_segments(storedX, 0, 5, 10, lineX, 5, 10, 5));
    EXPECT_DOUBLE_EQ(storedX, 5.00001);

    // The second segment's first X is nudged the same way; its last X never is.
    double a = 0, b = 3;
    coupe_segments(a, 0, 10, 0, b, -5, 3, 5);
    EXPECT_EQ(a, 0);
    EXPECT_DOUBLE_EQ(b, 3.00001);
}

// Steps of a track crossing a line near its middle, from fixes a few metres on either side, at
// coordinates like those of a real circuit: every one of them crosses, whichever way the line
// lies (two clicks at the same height in the split editor give a level line).
TEST(CoupeSegments, EveryStepAcrossALevelVerticalOrSlantedLineCrosses) {
    const struct {
        const char* name;
        double x3, y3, x4, y4;
    } lines[] = {{"level", -412.37, 287.113, -381.902, 287.113},
                 {"vertical", 93.4471, -1502.25, 93.4471, -1471.6},
                 {"slanted", 1204.5, 33.75, 1231.25, 61.125}};
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> along(0.3, 0.7), off(0.05, 6), sideways(-3, 3);
    for (const auto& line : lines) {
        const double dx = line.x4 - line.x3, dy = line.y4 - line.y3;
        const double length = std::hypot(dx, dy);
        const double nx = -dy / length, ny = dx / length;
        int missed = 0;
        for (int n = 0; n < 20000; ++n) {
            const double t = along(random);
            const double cx = line.x3 + t * dx, cy = line.y3 + t * dy;
            const double before = off(random), after = off(random), slide = sideways(random);
            double x1 = cx - before * nx + slide * dx / length, y1 = cy - before * ny + slide * dy / length;
            const double x2 = cx + after * nx - slide * dx / length, y2 = cy + after * ny - slide * dy / length;
            double x3 = line.x3;
            if (!coupe_segments(x1, y1, x2, y2, x3, line.y3, line.x4, line.y4))
                ++missed;
        }
        EXPECT_EQ(missed, 0) << line.name;
    }
}

struct ShareCase {
    const char* name;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    double share;
};

class PartDuPas : public ::testing::TestWithParam<ShareCase> {};

TEST_P(PartDuPas, GivesWhereTheStepMeetsTheLine) {
    const ShareCase c = GetParam();
    EXPECT_NEAR(part_du_pas(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.share, 1e-12) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartDuPas,
    ::testing::Values(ShareCase{"slanted line at 12.5 m of 15", 0, 0, 15, 0, 10, -5, 15, 5, 12.5 / 15},
                      ShareCase{"step the other way", 15, 0, 0, 0, 10, -5, 15, 5, 2.5 / 15},
                      ShareCase{"first end on the line", 12.5, 0, 20, 0, 10, -5, 15, 5, 0},
                      ShareCase{"second end on the line", 0, 0, 12.5, 0, 10, -5, 15, 5, 1},
                      // The widened vertical step runs from x = 5.00001 to 5, as coupe_segments sees it.
                      ShareCase{"vertical step", 5, 0, 5, 10, 0, 4, 10, 4, 0.4},
                      // The line x = 2 is widened to run from (2.00001, -10) to (2, 10): the step
                      // y = 3 + x / 2 meets it at x = 2.000003.
                      ShareCase{"vertical line", 0, 3, 8, 7, 2, -10, 2, 10, 2.000003 / 8},
                      ShareCase{"along the line", 0, 0, 10, 0, -5, 0, 20, 0, 0},
                      ShareCase{"line beyond the step, clamped", 0, 0, 10, 0, 30, -1, 30, 1, 1}),
    [](const auto& info) { return testName(info.param.name); });

// Whenever coupe_segments says a step meets a line, the share lies in 0..1 and places the meeting
// point on the line, whichever way the line lies; coordinates near the largest double keep it
// in 0..1.
TEST(PartDuPas, AgreesWithCoupeSegments) {
    std::mt19937_64 random(20260422);
    std::uniform_real_distribution<double> place(-2000, 2000), step(-8, 8);
    int crossings = 0;
    for (int n = 0; n < 200000; ++n) {
        const double x1 = place(random), y1 = place(random);
        const double x2 = x1 + step(random), y2 = y1 + step(random);
        const double x3 = x1 + step(random), y3 = y1 + step(random);
        const double x4 = n % 3 == 0 ? x3 : x3 + step(random), y4 = n % 5 == 0 ? y3 : y3 + step(random);
        double cx1 = x1, cx3 = x3;
        if (!coupe_segments(cx1, y1, x2, y2, cx3, y3, x4, y4))
            continue;
        ++crossings;
        const double r = part_du_pas(x1, y1, x2, y2, x3, y3, x4, y4);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 1);
        const double px = x1 + r * (x2 - x1), py = y1 + r * (y2 - y1);
        const double lineLength = std::hypot(x4 - x3, y4 - y3);
        // The meeting point lies on the line, but for the 0.00001 m by which a vertical step or
        // line is widened.
        if (lineLength > 0.5) {
            EXPECT_LT(std::fabs((x4 - x3) * (py - y3) - (y4 - y3) * (px - x3)) / lineLength, 2e-5);
        }
    }
    EXPECT_GT(crossings, 10000);

    const double big = std::numeric_limits<double>::max();
    const double r = part_du_pas(-big, -big, big, big, -big, big, big, -big);
    EXPECT_TRUE(r >= 0 && r <= 1) << r;
}

struct PassageCase {
    double speed1, speed2;
    double share;
};

class InstantPassage : public ::testing::TestWithParam<PassageCase> {};

// The step (0, 0)-(15, 0) crosses the line (10, -5)-(15, 5) at (12.5, 0).
TEST_P(InstantPassage, GivesTheShareOfTheStepBeforeTheLine) {
    const PassageCase c = GetParam();
    double x1 = 0, x3 = 10;
    EXPECT_NEAR(instant_passage(x1, 0, 15, 0, x3, -5, 15, 5, c.speed1, c.speed2), c.share, 5e-7)
        << c.speed1 << " -> " << c.speed2;
}

INSTANTIATE_TEST_SUITE_P(Cases, InstantPassage,
                         ::testing::Values(PassageCase{36, 36, 0.833333}, PassageCase{36, 72, 0.870829},
                                           PassageCase{72, 36, 0.775255},
                                           // Slowing to a stop over the step still reaches the line.
                                           PassageCase{36, 0, 0.591752}, PassageCase{0, 36, 0.912871},
                                           PassageCase{0, 0, 0.833333}));

TEST(InstantPassage, IsAShareOfTheStepWhateverItsDuration) {
    // A car braking uniformly from 30 to 20 m/s over a 10 m step lasts 0.4 s at 25 m/s² of
    // deceleration; it reaches the line 5 m on at the time t where 30 t - 12.5 t^2 = 5.
    double x1 = 0, x3 = 4;
    const double share = instant_passage(x1, 0, 10, 0, x3, -1, 6, 1, 108, 72);
    const double t = (30 - std::sqrt(900 - 4 * 12.5 * 5)) / (2 * 12.5);
    EXPECT_NEAR(share, t / 0.4, 1e-12);
}

TEST(InstantPassage, NearlyEqualSpeedsKeepTheirPrecision) {
    double x1 = 0, x3 = 10;
    const double share = instant_passage(x1, 0, 15, 0, x3, -5, 15, 5, 100, 100 + 1e-9);
    EXPECT_NEAR(share, 12.5 / 15, 1e-9);
}

TEST(InstantPassage, NudgesLikeCoupeSegments) {
    // A vertical step from (5, 0) to (5, 10) across the horizontal line y = 4.
    double x1 = 5, x3 = 0;
    const double share = instant_passage(x1, 0, 5, 10, x3, 4, 10, 4, 50, 50);
    EXPECT_DOUBLE_EQ(x1, 5.00001);
    EXPECT_EQ(x3, 0);
    EXPECT_NEAR(share, 0.4, 1e-6);
}

TEST(InstantPassage, ALineBeyondTheReachOfTheMotionGivesZero) {
    // Share 2 of the step, speeds rising: (1 - 2) v1^2 + 2 v2^2 > 0, fine; speeds falling hard:
    // (1 - 2) * 100 + 2 * 0 < 0, no solution.
    double x1 = 0, x3 = 20;
    EXPECT_EQ(instant_passage(x1, 0, 10, 0, x3, -1, 20, 1, 36, 0), 0);
}

struct RadiusCase {
    double ax, ay, bx, by, cx, cy;
    double radius;
    double tolerance;
};

class RayonCourbure : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(RayonCourbure, GoesThroughFixedPoint) {
    const RadiusCase c = GetParam();
    EXPECT_NEAR(rayon_courbure(c.ax, c.ay, c.bx, c.by, c.cx, c.cy), c.radius, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayonCourbure,
    ::testing::Values(RadiusCase{0, 10, 30, 40, 60, 0, 30.72259, 5e-6},
                      // The fixed-point slopes move this one away from the exact 40.72055.
                      RadiusCase{10, 20, 50, 60, 90, 30, 40.72027, 5e-6},
                      // Equal Y values are nudged to -0.1, 0 and 0.1: still collinear, very far.
                      RadiusCase{0, 0, 10, 0, 20, 0, 1.0e9, 0.05e9},
                      // A 100 m circle sampled every 10 degrees.
                      RadiusCase{100, 0, 100 * 0.984807753012208, 100 * 0.17364817766693,
                                 100 * 0.939692620785908, 100 * 0.342020143325669, 100, 0.05}));

TEST(RayonCourbure, LeavesItsArgumentsAloneAndIsSymmetricEnough) {
    const double ax = 0, ay = 10;
    EXPECT_NEAR(rayon_courbure(ax, ay, 30, 40, 60, 0), rayon_courbure(60, 0, 30, 40, ax, ay), 1e-3);
    EXPECT_EQ(ax, 0);
}

TEST(RayonCourbure, RepeatedPointsGiveAFiniteRadius) {
    const double r = rayon_courbure(5, 5, 5, 5, 5, 5);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_GT(r, 0);
}

TEST(RayonCourbure, AValueOutsideTheFixedPointRangeReadsAsStraight) {
    // A and B almost level but not quite: the bisector of AB is nearly vertical, its slope
    // (about 5e15) does not fit in the fixed-point range.
    EXPECT_TRUE(std::isinf(rayon_courbure(0, 0, 10, 2e-15, 20, 5)));
}

struct HeadingCase {
    const char* name;
    double dx, dy, heading;
};

class StepHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(StepHeading, IsClockwiseFromNorth) {
    EXPECT_DOUBLE_EQ(stepHeadingDeg(GetParam().dx, GetParam().dy), GetParam().heading);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepHeading,
    ::testing::Values(HeadingCase{"north", 0, 5, 0}, HeadingCase{"east", 5, 0, 90}, HeadingCase{"south", 0, -5, 180},
                      HeadingCase{"west", -5, 0, 270}, HeadingCase{"north_east", 3, 3, 45},
                      HeadingCase{"south_east", 3, -3, 135}, HeadingCase{"south_west", -3, -3, 225},
                      HeadingCase{"north_west", -3, 3, 315}, HeadingCase{"no_step", 0, 0, 0},
                      // A hair west of north would round to 360: it is 0.
                      HeadingCase{"hair_west_of_north", -1e-300, 1, 0}),
    [](const ::testing::TestParamInfo<HeadingCase>& info) { return testName(info.param.name); });

TEST(StepHeading, AgreesWithTheLibrarysArcTangentToTheLastBits) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> scale(-6, 4);
    for (int n = 0; n < 200000; ++n) {
        const double dx = unit(random) * std::pow(10.0, scale(random));
        const double dy = unit(random) * std::pow(10.0, scale(random));
        double expected = std::atan2(dx, dy) * 180 / std::acos(-1.0);
        if (expected < 0)
            expected += 360;
        if (expected >= 360)
            expected = 0;
        const double got = stepHeadingDeg(dx, dy);
        ASSERT_LT(std::min(std::abs(got - expected), 360 - std::abs(got - expected)), 2e-13) << dx << " " << dy;
        ASSERT_TRUE(got >= 0 && got < 360);
    }
}

TEST(LatitudeSines, GiveTheLibrarysSineAndCosineToTheLastBits) {
    // A session's latitudes creeping along, then jumps far away (a new reference) and back.
    std::vector<double> latitudes;
    for (double start : {45.5, -33.9, 45.6, 0.0, 89.9, -89.9, 12.0})
        for (int n = 0; n < 2000; ++n)
            latitudes.push_back(start + n * 3e-4 * std::sin(n * 0.01));
    LatitudeSines sines;
    for (double latitude : latitudes) {
        double s = 0, c = 0;
        sines.at(latitude, s, c);
        const double radians = latitude * std::acos(-1.0) / 180;
        ASSERT_NEAR(s, std::sin(radians), 4e-16) << latitude;
        ASSERT_NEAR(c, std::cos(radians), 4e-16) << latitude;
    }
}
