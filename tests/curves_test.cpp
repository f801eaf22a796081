// calcul_courbes: laps between crossings of the reference line, distances along the polyline,
// speeds, the speed lost per second over about one second, gaps, the reference-line question,
// the OBD speed, the second car, and laps far longer than a thousand samples.

#include "analysis/curves.h"
#include "commands/graphcommands.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tarvane;

namespace {

// A square circuit 100 m a side, driven anticlockwise from (0, 0). Fixes every 10 m fall on the
// corners, so the polyline through them is exactly as long as the distance driven.
constexpr double Side = 100;
constexpr double T0 = 36000;

struct Place {
    double x, y;
};

Place placeAt(double d) {
    d = std::fmod(d, 4 * Side);
    const int side = int(d / Side);
    const double u = d - side * Side;
    switch (side) {
    case 0:
        return {u, 0};
    case 1:
        return {Side, u};
    case 2:
        return {Side - u, Side};
    default:
        return {0, Side - u};
    }
}

struct Log {
    Store& s;
    int car = 1;
    int& count() { return car == 1 ? s.PointCount : s.Point2Count; }
    void add(double d, double t, double speedKmh, double obdKmh = 0) {
        const Place p = placeAt(d);
        const auto i = std::size_t(++count());
        car == 1 ? s.sizeLog1Tables(int(i)) : s.sizeLog2Tables(int(i));
        (car == 1 ? s.PointX : s.Point2X)[i] = p.x;
        (car == 1 ? s.PointY : s.Point2Y)[i] = p.y;
        (car == 1 ? s.PointTime : s.Point2Time)[i] = t;
        (car == 1 ? s.PointSpeed : s.Point2Speed)[i] = speedKmh;
        (car == 1 ? s.PointChannel : s.Point2Channel)[i][ObdSpeedKey] = obdKmh;
    }
    // Fixes every `metres` from `from` to `to` included, `perSecond` a second from t, at the speed
    // speed(fix index from 0).
    void drive(
        double from, double to, double t, double metres = 10, double perSecond = 1,
        const std::function<double(int)>& speed = [](int) { return 36.0; }) {
        const int fixes = int(std::lround((to - from) / metres));
        for (int i = 0; i <= fixes; ++i)
            add(from + i * metres, t + i / perSecond, speed(i), speed(i) + 7);
    }
};

// The start line across the bottom side at 5 m, slanted so that it is not vertical; split line 1
// across the right side at 155 m. No fix falls on either line.
void setLines(Store& s) {
    s.StartX1 = 4;
    s.StartY1 = -10;
    s.StartX2 = 6;
    s.StartY2 = 10;
    s.SplitCount = 1;
    s.SplitX1[1] = 90;
    s.SplitY1[1] = 54;
    s.SplitX2[1] = 110;
    s.SplitY2[1] = 56;
}

const CurveLap& lapOf(const Store& s, int car, int lap) {
    return s.Curves[std::size_t(car)][std::size_t(lap)];
}

} // namespace

TEST(CalculCourbes, LapsRunFromOneCrossingToTheNextWithTheirDistanceFromTheLine) {
    test::Bench b;
    Store& s = *b.store;
    setLines(s);
    s.SplitCount = 0;
    Log{s}.drive(0, 900, T0); // crossings at 5, 405 and 805 m
    Context c = b.context();
    prepare_courbes(c);
    EXPECT_TRUE(b.ui.questions.isEmpty()); // no split line: no question
    EXPECT_EQ(s.CurveStartX1, 4);
    EXPECT_EQ(s.CurveStartY2, 10);

    ASSERT_EQ(s.CurveLapCount(1), 3);
    EXPECT_EQ(s.CurveSampleCount(1, 1), 40);
    EXPECT_EQ(s.CurveSampleCount(1, 2), 40);
    EXPECT_EQ(s.CurveSampleCount(1, 3), 10); // the stretch after the last crossing
    EXPECT_EQ(s.CurveSampleCount(1, 4), 0);
    EXPECT_EQ(s.CurveSampleCount(2, 1), 0);
    for (int q = 1; q <= 3; ++q) {
        const CurveLap& lap = lapOf(s, 1, q);
        EXPECT_NEAR(lap.distance[0], -5, 1e-9) << q; // the point before the line
        EXPECT_EQ(lap.speed[0], 0);
        EXPECT_EQ(lap.decel[0], 0);
        for (int k = 1; k <= lap.sampleCount(); ++k) {
            EXPECT_NEAR(lap.distance[std::size_t(k)], 5 + 10 * (k - 1), 1e-9) << q << ' ' << k;
            EXPECT_EQ(lap.speed[std::size_t(k)], 36) << q << ' ' << k;
        }
    }
}

TEST(CalculCourbes, TheSpeedLostPerSecondIsPositiveWhenBrakingAndNegativeWhenAccelerating) {
    // One fix a second: the span is one step, so the values are those of a step.
    test::Bench b;
    Store& s = *b.store;
    setLines(s);
    const double speeds[] = {120, 120, 110, 120, 120};
    Log{s}.drive(0, 40, T0, 10, 1, [&](int i) { return speeds[i]; });
    calcul_courbes(s, false, CurveReference::StartLine);
    const CurveLap& lap = lapOf(s, 1, 1);
    ASSERT_EQ(lap.sampleCount(), 4);
    EXPECT_EQ(lap.decel[1], 0);
    EXPECT_EQ(lap.decel[2], 10);
    EXPECT_EQ(lap.decel[3], -10);
    EXPECT_EQ(lap.speed[2], 110);
}

TEST(CalculCourbes, TheSpeedLostPerSecondSpansAboutOneSecondOfAFastLog) {
    // Ten fixes a second, losing 1 km/h a fix with 2 km/h of noise on every other fix: per step
    // the noise would swing between -10 and +30 km/h per s; over ten steps it cancels out.
    test::Bench b;
    Store& s = *b.store;
    setLines(s);
    Log{s}.drive(0.5, 80.5, T0, 1, 10, [](int i) { return 150.0 - i + (i % 2 ? 2 : 0); });
    calcul_courbes(s, false, CurveReference::StartLine);
    const CurveLap& lap = lapOf(s, 1, 1);
    ASSERT_EQ(lap.sampleCount(), 76);            // fixes 6 to 81, at 5.5 m to 80.5 m
    for (int k = 6; k <= lap.sampleCount(); ++k) // fix k + 5 looks back ten steps
        EXPECT_NEAR(lap.decel[std::size_t(k)], 10, 1e-6) << k;
    // Fix 6 (sample 1) looks back to fix 1 only: 5 steps, 0.5 s, from 150 to 147 km/h.
    EXPECT_NEAR(lap.decel[1], (150 - 147.0) / 0.5, 1e-6);
}

TEST(CalculCourbes, AGapOfMoreThanTwoSecondsDropsTheLapAndTheNextCrossingTakesItsNumber) {
    test::Bench b;
    Store& s = *b.store;
    setLines(s);
    Log log{s};
    log.drive(0, 600, T0);        // lap 2 runs from 405 m
    log.drive(610, 900, T0 + 63); // the step 600 -> 610 m lasts 3 s
    calcul_courbes(s, false, CurveReference::StartLine);
    ASSERT_EQ(s.CurveLapCount(1), 2);
    EXPECT_EQ(s.CurveSampleCount(1, 1), 40);
    EXPECT_EQ(s.CurveSampleCount(1, 2), 10); // the lap from 805 m
    EXPECT_NEAR(lapOf(s, 1, 2).distance[1], 5, 1e-9);
}

TEST(CalculCourbes, TheQuestionChoosesTheStartLineOrSplitLineOne) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        test::Bench b;
        Store& s = *b.store;
        setLines(s);
        Log{s}.drive(0, 900, T0);
        b.ui.yesNoAnswers.push_back(answer);
        Context c = b.context();
        prepare_courbes(c);
        ASSERT_EQ(b.ui.questions, QStringList{CurveReferenceQuestion});
        if (answer == Answer::Yes) {
            EXPECT_EQ(s.CurveStartX1, s.StartX1);
            EXPECT_NEAR(lapOf(s, 1, 1).distance[1], 5, 1e-9);
        } else {
            EXPECT_EQ(s.CurveStartX1, 90);
            EXPECT_EQ(s.CurveStartY1, 54);
            EXPECT_EQ(s.CurveStartX2, 110);
            EXPECT_EQ(s.CurveStartY2, 56);
            ASSERT_EQ(s.CurveLapCount(1), 2); // crossings at 155 and 555 m
            // The crossing share goes through the fixed point of the crossing routine.
            EXPECT_NEAR(lapOf(s, 1, 1).distance[0], -5, 1e-5);
            EXPECT_NEAR(lapOf(s, 1, 1).distance[1], 5, 1e-5);
            EXPECT_EQ(s.CurveSampleCount(1, 1), 40);
            EXPECT_EQ(s.CurveSampleCount(1, 2), 35);
        }
    }
}

TEST(CalculCourbes, TheObdBoxTakesSpeedAndDecelerationFromTheObdChannel) {
    test::Bench b;
    Store& s = *b.store;
    setLines(s);
    Log{s}.drive(0, 40, T0, 10, 1, [](int i) { return 100.0 - 3 * i; }); // OBD = GPS + 7
    b.view.obdSpeed = true;
    s.SplitCount = 0;
    Context c = b.context();
    prepare_courbes(c);
    const CurveLap& lap = lapOf(s, 1, 1);
    ASSERT_EQ(lap.sampleCount(), 4);
    EXPECT_EQ(lap.speed[1], 100 - 3 + 7);
    EXPECT_EQ(lap.decel[2], 3);
}

TEST(CalculCourbes, TheSecondCarGetsItsOwnLapsOnlyWhenASecondLogIsLoaded) {
    test::Bench b;
    Store& s = *b.store;
    setLines(s);
    Log{s}.drive(0, 900, T0);
    Log car2{s, 2};
    car2.drive(200, 500, T0 + 5, 10, 2); // one crossing, at 405 m: one partial lap
    calcul_courbes(s, false, CurveReference::StartLine);
    ASSERT_EQ(s.CurveLapCount(2), 1);
    EXPECT_EQ(s.CurveSampleCount(2, 1), 10);
    EXPECT_NEAR(lapOf(s, 2, 1).distance[10], 95, 1e-9);

    s.Point2Count = 0; // no second log: no lap for car 2, whatever its tables hold
    s.sizeLog2Tables(s.Point2Count);
    calcul_courbes(s, false, CurveReference::StartLine);
    EXPECT_EQ(s.CurveLapCount(2), 0);
    EXPECT_EQ(s.CurveLapCount(1), 3);
}

TEST(CalculCourbes, EverySampleOfALongLapIsKept) {
    // 25 fixes a second, 0.4 m apart: 1000 samples would stop at 400 m.
    test::Bench b;
    Store& s = *b.store;
    setLines(s);
    Log{s}.drive(0, 1600, T0, 0.4, 25);
    calcul_courbes(s, false, CurveReference::StartLine);
    ASSERT_GE(s.CurveLapCount(1), 2);
    EXPECT_EQ(s.CurveSampleCount(1, 1), 1000);
    EXPECT_NEAR(lapOf(s, 1, 1).distance[1000], 399.8, 1e-6);
    EXPECT_EQ(s.CurveSampleCount(1, 3), 1000); // 805 m to 1205 m
    EXPECT_EQ(s.CurveLapCount(1), 4);
}

TEST(CalculCourbes, FixesStampedAlikeGiveNoDeceleration) {
    test::Bench b;
    Store& s = *b.store;
    setLines(s);
    Log log{s};
    log.add(0, T0, 50);
    log.add(10, T0, 40); // same time as the first fix
    log.add(20, T0 + 1, 30);
    calcul_courbes(s, false, CurveReference::StartLine);
    const CurveLap& lap = lapOf(s, 1, 1);
    ASSERT_EQ(lap.sampleCount(), 2);
    EXPECT_EQ(lap.decel[1], 0);
    EXPECT_TRUE(std::isfinite(lap.decel[1]));
    EXPECT_EQ(lap.decel[2], 20); // three fixes, median step 0.5 s: a span of two steps
}

TEST(CalculCourbes, NoLogGivesNoLap) {
    Store s;
    calcul_courbes(s, false, CurveReference::StartLine);
    EXPECT_EQ(s.CurveLapCount(1), 0);
    EXPECT_EQ(s.CurveSampleCount(1, 1), 0);
}
