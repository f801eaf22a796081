// calcul_partiels with 20 split lines over two logs of 32766 points each, beside a plain loop
// that only tests every step of both logs against the 20 lines.

#include "analysis/splittiming.h"
#include "benchsupport.h"
#include "commands/chargefichier.h"
#include "platform/scripteduserinterface.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace tarvane;

namespace {

// Unlike the report benchmarks, no split times are computed here. That is the work being timed.
std::unique_ptr<Store> loadedStore() {
    auto store = bench::twoCarsWithTwentySplitLines();
    return store;
}

Store& sharedStore() {
    static std::unique_ptr<Store> store = loadedStore();
    return *store;
}

// The sign tells which side of the line from o through a the point b lies on. For o = (0,0), a =
// (1,0) and b = (0,1): 1×1 − 0×0 = 1, positive, on the left.
double cross(double ox, double oy, double ax, double ay, double bx, double by) {
    return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox);
}

} // namespace

static void BM_CalculPartiels20Lines2Logs(benchmark::State& state) {
    Store& s = sharedStore();
    for (auto _ : state) {
        calcul_partiels(s, false);
        // Keeps the computed split times in use.
        benchmark::DoNotOptimize(s.SplitTime(1, 1, 2));
    }
    state.counters["laps1"] = s.SplitLapCount1;
    state.counters["laps2"] = s.SplitLapCount2;
}

static void BM_PlainCrossingTests(benchmark::State& state) {
    Store& s = sharedStore();
    for (auto _ : state) {
        int crossings = 0;
        for (int car = 1; car <= 2; ++car) {
            const auto& x = car == 1 ? s.PointX : s.Point2X;
            const auto& y = car == 1 ? s.PointY : s.Point2Y;
            const int n = car == 1 ? s.PointCount : s.Point2Count;
            // The arrays start at 1, so each step runs from point j−1 to point j.
            for (int j = 2; j <= n; ++j) {
                for (int k = 1; k <= s.SplitCount; ++k) {
                    const double d1 =
                        cross(s.SplitX1[k], s.SplitY1[k], s.SplitX2[k], s.SplitY2[k], x[j - 1], y[j - 1]);
                    const double d2 =
                        cross(s.SplitX1[k], s.SplitY1[k], s.SplitX2[k], s.SplitY2[k], x[j], y[j]);
                    const double d3 = cross(x[j - 1], y[j - 1], x[j], y[j], s.SplitX1[k], s.SplitY1[k]);
                    const double d4 = cross(x[j - 1], y[j - 1], x[j], y[j], s.SplitX2[k], s.SplitY2[k]);
                    // A crossing needs each segment's ends on opposite sides of the other segment,
                    // or on it. Step (0,-1)→(0,1) against line (-1,0)→(1,0) gives d1·d2 = −2·2 and
                    // d3·d4 = 2·−2, both ≤ 0, so it counts 1. The & evaluates both tests with no
                    // short-circuit.
                    crossings += (d1 * d2 <= 0) & (d3 * d4 <= 0);
                }
            }
        }
        // Keeps the count, and with it the loop, from being optimised away.
        benchmark::DoNotOptimize(crossings);
    }
}

// Fifteen repetitions, with only the aggregates reported.
BENCHMARK(BM_CalculPartiels20Lines2Logs)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainCrossingTests)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
