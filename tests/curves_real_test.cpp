// The curves of a real recording: one lap per passage of the start line, counted here with a
// crossing test of our own, and complete laps of nearly the same length.

#include "analysis/curves.h"
#include "commands/chargefichier.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvane;

namespace {

double cross(double ox, double oy, double ax, double ay, double bx, double by) {
    return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox);
}

// Whether the step from point j - 1 to point j meets the start line, ends included.
bool stepMeetsStartLine(const Store& s, int j) {
    const double px = s.PointX[j - 1], py = s.PointY[j - 1], qx = s.PointX[j], qy = s.PointY[j];
    const double d1 = cross(s.StartX1, s.StartY1, s.StartX2, s.StartY2, px, py);
    const double d2 = cross(s.StartX1, s.StartY1, s.StartX2, s.StartY2, qx, qy);
    const double d3 = cross(px, py, qx, qy, s.StartX1, s.StartY1);
    const double d4 = cross(px, py, qx, qy, s.StartX2, s.StartY2);
    return ((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) && ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0));
}

} // namespace

TEST(RealCurves, GrattanHasOneLapPerPassageAndCompleteLapsOfNearlyOneLength) {
    test::Bench b;
    Context c = b.context();
    ASSERT_EQ(loadLog(c, test::realData(QStringLiteral("grattan.log.txt"))).outcome, LoadOutcome::Loaded);
    Store& s = *b.store;
    int passages = 0;
    for (int j = 2; j <= s.PointCount; ++j)
        passages += stepMeetsStartLine(s, j);
    calcul_courbes(s, false, CurveReference::StartLine);
    ASSERT_GE(passages, 3);
    ASSERT_EQ(s.CurveLapCount(1), passages);

    double shortest = 1e300, longest = 0;
    for (int q = 1; q < passages; ++q) { // the last lap runs to the end of the log
        const CurveLap& lap = s.Curves[1][std::size_t(q)];
        ASSERT_GT(lap.sampleCount(), 1) << q;
        EXPECT_LT(lap.distance[0], 0);
        for (int k = 1; k <= lap.sampleCount(); ++k)
            ASSERT_GT(lap.distance[std::size_t(k)], lap.distance[std::size_t(k - 1)] - 1e-9) << q << ' ' << k;
        shortest = std::min(shortest, lap.distance.back());
        longest = std::max(longest, lap.distance.back());
    }
    EXPECT_LT((longest - shortest) / shortest, 0.02) << shortest << ' ' << longest;
    std::printf("grattan: %d passages, complete laps %.1f m to %.1f m\n", passages, shortest, longest);
}
