// The time delta on real recordings, against what the lap timers measured themselves: laps 4
// and 5 of grattan (one log), and the Tianma lap of tianma1 against that of tianma2 (two logs,
// lap 101). Each lap is timed from its crossings to within a few hundredths of the device's
// time, the last delta is the difference of those times, and where the reference lap crosses a
// split line of the circuit the delta is the difference of the device's times to that line.

#include "analysis/delta.h"
#include "commands/chargefichier.h"
#include "commands/chargefichier2.h"
#include "commands/splitcommands.h"
#include "geometry/geometry.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <variant>

using namespace tarvane;

namespace {

struct RealCase {
    const char* name;
    const char* log;
    const char* second; // nullptr: one log
    int reference, compared;
    double referenceTime, comparedTime; // the devices' lap times, s
    // The devices' times from the start line to each split line of the .ini after the first
    // (which is the start line), reference lap then compared lap.
    std::vector<std::pair<double, double>> toSplits;
};

// Distance along the reference path at which it crosses split line `k`.
std::optional<double> splitDistance(const Store& s, const LapPath& n, int k) {
    for (std::size_t i = 0; i + 1 < n.x.size(); ++i) {
        double x1 = n.x[i], x3 = s.SplitX1[std::size_t(k)];
        if (!coupe_segments(x1, n.y[i], n.x[i + 1], n.y[i + 1], x3, s.SplitY1[std::size_t(k)],
                            s.SplitX2[std::size_t(k)], s.SplitY2[std::size_t(k)]))
            continue;
        const double r =
            part_du_pas(n.x[i], n.y[i], n.x[i + 1], n.y[i + 1], s.SplitX1[std::size_t(k)],
                        s.SplitY1[std::size_t(k)], s.SplitX2[std::size_t(k)], s.SplitY2[std::size_t(k)]);
        return n.s[i] + r * (n.s[i + 1] - n.s[i]);
    }
    return std::nullopt;
}

class RealDelta : public ::testing::TestWithParam<RealCase> {};

} // namespace

TEST_P(RealDelta, MatchesTheDevicesTimes) {
    const RealCase& c = GetParam();
    test::Bench b;
    Context context = b.context();
    ASSERT_EQ(loadLog(context, test::realData(QLatin1String(c.log) + QStringLiteral(".log.txt"))).outcome,
              LoadOutcome::Loaded);
    if (c.second != nullptr) {
        ASSERT_EQ(loadSecondLog(context, test::realData(QLatin1String(c.second) + QStringLiteral(".log.txt")))
                      .outcome,
                  LoadOutcome::Loaded);
    }
    ASSERT_TRUE(loadSplitLines(context, test::realData(QLatin1String(c.log) + QStringLiteral(".ini"))));
    const Store& s = *b.store;

    const auto result = ecart_temps(s, c.reference, c.compared, false);
    ASSERT_TRUE(std::holds_alternative<TimeDelta>(result));
    const TimeDelta& d = std::get<TimeDelta>(result);
    EXPECT_NEAR(d.reference.lapTime(), c.referenceTime, 0.03);
    EXPECT_NEAR(d.compared.lapTime(), c.comparedTime, 0.03);
    ASSERT_EQ(d.rows.size(), d.compared.x.size());
    EXPECT_EQ(d.rows.front().delta, 0);
    EXPECT_EQ(d.rows.back().delta, d.compared.lapTime() - d.reference.lapTime());
    EXPECT_EQ(d.rows.back().distance, d.reference.length());
    EXPECT_NEAR(d.compared.length() / d.reference.length(), 1, 0.02);

    // The match moves on along the reference lap: it never steps back more than a metre.
    double stepBack = 0;
    for (std::size_t k = 1; k < d.rows.size(); ++k)
        stepBack = std::max(stepBack, d.rows[k - 1].distance - d.rows[k].distance);
    EXPECT_LT(stepBack, 1.0);

    for (std::size_t k = 0; k < c.toSplits.size(); ++k) {
        const auto at = splitDistance(s, d.reference, int(k) + 2);
        ASSERT_TRUE(at) << "split " << k + 2;
        const double expected = c.toSplits[k].second - c.toSplits[k].first;
        const double delta = ecart_a_distance(d, *at).delta;
        EXPECT_NEAR(delta, expected, 0.05) << "split " << k + 2;
        std::printf("%s: split %zu at %.1f m, delta %.3f s, the devices' %.3f s\n", c.name, k + 2, *at, delta,
                    expected);
    }
    std::printf("%s: lap %d %.3f s, lap %d %.3f s, %zu rows, %.1f m, final delta %.17g s\n", c.name,
                c.reference, d.reference.lapTime(), c.compared, d.compared.lapTime(), d.rows.size(),
                d.reference.length(), d.rows.back().delta);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, RealDelta,
    ::testing::Values(RealCase{"grattan", "grattan", nullptr, 4, 5, 92.668, 92.005, {{45.354, 45.0}}},
                      RealCase{"tianma",
                               "tianma1",
                               "tianma2",
                               1,
                               101,
                               76.329,
                               75.934,
                               {{24.882, 24.591}, {24.882 + 28.721, 24.591 + 28.306}}}),
    [](const auto& info) { return std::string(info.param.name); });
