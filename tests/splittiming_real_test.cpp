// Split timing on real recordings: the times that the recording devices measured themselves,
// and the whole tables against a computation of the same rules written here from scratch
// (segment crossings by orientation tests, crossing share from the uniform-speed-change model).

#include "analysis/bestsplits.h"
#include "analysis/splittiming.h"
#include "commands/chargefichier.h"
#include "commands/splitcommands.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace tarvane;

namespace {

struct Vec {
    double x, y;
};
double cross(Vec o, Vec a, Vec b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

struct Segment {
    Vec a, b;
};

// Whether the step p -> q meets the segment, ends included.
bool meets(Vec p, Vec q, const Segment& s) {
    const double d1 = cross(s.a, s.b, p), d2 = cross(s.a, s.b, q);
    const double d3 = cross(p, q, s.a), d4 = cross(p, q, s.b);
    return ((d1 <= 0 && d2 >= 0) || (d1 >= 0 && d2 <= 0)) && ((d3 <= 0 && d4 >= 0) || (d3 >= 0 && d4 <= 0));
}

// Share of the step's time before the line for a speed changing uniformly from v1 to v2 (km/h).
double timeShare(Vec p, Vec q, const Segment& s, double v1Kmh, double v2Kmh) {
    const double along = cross(s.a, s.b, p) / (cross(s.a, s.b, p) - cross(s.a, s.b, q)); // distance share
    if (v1Kmh == v2Kmh)
        return along;
    const double v1 = v1Kmh / 3.6, v2 = v2Kmh / 3.6;
    // v1 tau + (v2 - v1) tau^2 / 2 = along (v1 + v2) / 2
    const double a = (v2 - v1) / 2, disc = v1 * v1 + 4 * a * along * (v1 + v2) / 2;
    return disc < 0 ? 0 : (-v1 + std::sqrt(disc)) / (2 * a);
}

struct Tables {
    std::vector<int> order;                                 // [position], 1-based
    std::map<std::pair<int, int>, double> time, vmax, gmax; // (position, row)
    int rows = 1;
};

struct Points {
    std::vector<double> x, y, v, t, obd; // 1-based
};

Points pointsOf(const Store& s) {
    Points p;
    for (auto* v : {&p.x, &p.y, &p.v, &p.t, &p.obd})
        v->assign(std::size_t(s.PointCount) + 1, 0.0);
    for (int i = 1; i <= s.PointCount; ++i) {
        p.x[i] = s.PointX[i];
        p.y[i] = s.PointY[i];
        p.v[i] = s.PointSpeed[i];
        p.t[i] = s.PointTime[i];
        p.obd[i] = s.PointChannel[i][ObdSpeedKey];
    }
    return p;
}

Tables independentSplits(const Store& s, const Points& pts, bool obd) {
    const int n = s.SplitCount;
    std::vector<Segment> lines(std::size_t(n) + 1);
    for (int i = 1; i <= n; ++i)
        lines[i] = {{s.SplitX1[i], s.SplitY1[i]}, {s.SplitX2[i], s.SplitY2[i]}};
    const int count = int(pts.x.size()) - 1;
    auto at = [&](int i) { return Vec{pts.x[i], pts.y[i]}; };

    // Reference lap, then the order of the lines from the lap before it.
    auto start = [&](int r) { return r <= s.LapCount ? s.LapStart[r] : 0.0; };
    auto end = [&](int r) { return r <= s.LapCount ? s.LapEnd[r] : 0.0; };
    int r = 1;
    while (r <= s.LapCount && end(r + 1) != start(r))
        ++r;
    Tables t;
    t.order.resize(std::size_t(n) + 1);
    for (int p = 0; p <= n; ++p)
        t.order[p] = p;
    int j = 1;
    while (j < count && !(pts.t[j] > start(r + 1) && meets(at(j), at(j + 1), lines[1])))
        ++j;
    int next = 2;
    for (++j; j < count && next <= n; ++j) {
        for (int line = 2; line <= n; ++line) {
            if (meets(at(j), at(j + 1), lines[line])) {
                t.order[std::size_t(next++)] = line;
                break;
            }
        }
    }

    // Decelerations over about one second: the steps nearest to 1 s over the median step.
    std::vector<double> steps;
    for (int k = 2; k <= count; ++k)
        steps.push_back(pts.t[k] - pts.t[k - 1]);
    std::sort(steps.begin(), steps.end());
    const std::size_t mid = steps.size() / 2;
    const double median = steps.size() % 2 ? steps[mid] : (steps[mid - 1] + steps[mid]) / 2;
    const int span = std::max(1, int(std::nearbyint(1 / median)));

    int pos = 0, row = 1;
    for (int k = 2; k <= count; ++k) {
        const double dt = pts.t[k] - pts.t[k - 1];
        std::vector<bool> crossed(std::size_t(n) + 1);
        for (int q = 1; q <= n; ++q) {
            const Segment& line = lines[std::size_t(t.order[q])];
            crossed[q] = meets(at(k - 1), at(k), line);
            if (!crossed[q])
                continue;
            const double f = timeShare(at(k - 1), at(k), line, pts.v[k - 1], pts.v[k]);
            if (pos != 0)
                t.time[{pos, row}] += f * dt;
            if (pos == n) {
                pos = 1;
                ++row;
            } else {
                pos = q;
            }
            t.time[{pos, row}] = (1 - f) * dt;
        }
        if (pos != 0 && !crossed[pos])
            t.time[{pos, row}] += dt;
        if (dt > 2) {
            t.time[{pos, row}] = 0;
            pos = 0;
            ++row;
        } else if (pos != 0) {
            double& vmax = t.vmax[{pos, row}];
            vmax = std::max(vmax, obd ? pts.obd[k] : pts.v[k]);
            double& gmax = t.gmax[{pos, row}];
            const int from = std::max(1, k - span);
            if (pts.t[k] > pts.t[from])
                gmax = std::max(gmax, (pts.v[from] - pts.v[k]) / (pts.t[k] - pts.t[from]) / 9.81 / 3.6);
        }
    }
    if (pos != 0)
        t.time[{pos, row}] = 0;
    t.rows = row;
    return t;
}

struct Loaded {
    test::Bench bench;
    Points points;
};

std::unique_ptr<Loaded> loadRecording(const QString& name) {
    auto l = std::make_unique<Loaded>();
    Context c = l->bench.context();
    l->bench.ui.defaultYesNo = Answer::No;
    if (loadLog(c, test::realData(name + QStringLiteral(".log.txt"))).outcome != LoadOutcome::Loaded ||
        !loadSplitLines(c, test::realData(name + QStringLiteral(".ini"))))
        return nullptr;
    l->points = pointsOf(*l->bench.store);
    return l;
}

QJsonObject truthOf(const QString& name) {
    QFile file(test::realData(name + QStringLiteral(".truth.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class RealSplits : public ::testing::TestWithParam<const char*> {};

TEST_P(RealSplits, TablesAgreeWithAnIndependentComputation) {
    for (const bool obd : {false, true}) {
        auto l = loadRecording(QString::fromLatin1(GetParam()));
        ASSERT_TRUE(l);
        Store& s = *l->bench.store;
        const Tables expected = independentSplits(s, l->points, obd);
        const SplitOrder order = calcul_partiels(s, obd);
        ASSERT_EQ(s.SplitLapCount1, expected.rows);
        for (int p = 1; p <= s.SplitCount; ++p) {
            EXPECT_EQ(order[std::size_t(p)], expected.order[std::size_t(p)]);
            for (int row = 1; row <= expected.rows; ++row) {
                const auto key = std::make_pair(p, row);
                const auto value = [&](const std::map<std::pair<int, int>, double>& m) {
                    const auto it = m.find(key);
                    return it == m.end() ? 0.0 : it->second;
                };
                EXPECT_NEAR(s.SplitTime(1, p, row), value(expected.time), 1e-6) << p << ' ' << row;
                EXPECT_EQ(s.SplitVmax(1, p, row), value(expected.vmax)) << p << ' ' << row;
                EXPECT_NEAR(s.SplitGmax(1, p, row), value(expected.gmax), 1e-12) << p << ' ' << row;
            }
        }
    }
}

// The recording devices timed their own sectors: every complete split agrees within 0.02 s.
TEST_P(RealSplits, SplitTimesAgreeWithTheRecordingDevice) {
    const QString name = QString::fromLatin1(GetParam());
    auto l = loadRecording(name);
    ASSERT_TRUE(l);
    Store& s = *l->bench.store;
    calcul_partiels(s, false);
    const QJsonArray sectors =
        truthOf(name)[QStringLiteral("reference")][QStringLiteral("sector_times_s")].toArray();
    ASSERT_FALSE(sectors.isEmpty());
    // Each recording starts before its first timed lap, which is therefore lap row 1.
    ASSERT_EQ(s.SplitLapCount1, sectors.size() + 1);
    double worst = 0;
    for (int row = 1; row <= sectors.size(); ++row) {
        const QJsonArray lap = sectors[row - 1].toArray();
        ASSERT_EQ(lap.size(), s.SplitCount);
        for (int p = 1; p <= s.SplitCount; ++p) {
            const double difference = std::abs(s.SplitTime(1, p, row) - lap[p - 1].toDouble());
            worst = std::max(worst, difference);
            EXPECT_LT(difference, 0.02) << "row " << row << " position " << p;
        }
    }
    // The last row is the unfinished lap: no split of it has a time.
    for (int p = 1; p <= s.SplitCount; ++p)
        EXPECT_EQ(s.SplitTime(1, p, s.SplitLapCount1), 0);
    std::printf("%s: largest difference from the device's split times %.4f s\n", GetParam(), worst);
}

// Taken over about one second, the peak deceleration is one that a road car or a motorcycle can
// reach (about 1.14 G and 0.87 G here); taken over one step of these 10 to 25 Hz recordings,
// GPS speed noise made it 2.75 G and 1.37 G.
TEST_P(RealSplits, PeakDecelerationsAreThoseOfTheVehicle) {
    auto l = loadRecording(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(l);
    Store& s = *l->bench.store;
    calcul_partiels(s, false);
    double peak = 0;
    for (int row = 1; row <= s.SplitLapCount1; ++row)
        for (int p = 1; p <= s.SplitCount; ++p)
            peak = std::max(peak, s.SplitGmax(1, p, row));
    EXPECT_GT(peak, 0.5);
    EXPECT_LT(peak, 1.2);
    std::printf("%s: peak split deceleration %.4f G\n", GetParam(), peak);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RealSplits, ::testing::Values("grattan", "tianma1", "tianma2"),
                         [](const auto& info) { return std::string(info.param); });

TEST(RealSplits, BestTheoreticalLapOfGrattanAndOfARecordingOfOneLap) {
    auto grattan = loadRecording(QStringLiteral("grattan"));
    ASSERT_TRUE(grattan);
    calcul_partiels(*grattan->bench.store, false);
    const BestSplits best = bestSplits(*grattan->bench.store, 1);
    EXPECT_EQ(best.lapRow[1], 5);
    EXPECT_EQ(best.lapRow[2], 5);
    EXPECT_NEAR(best.theoreticalLap, 45.0 + 47.005, 0.03); // the device's best sectors

    // One lap, which is row 1: its splits are the best ones and the theoretical lap is that lap
    // (03:13:21.42 to 03:14:37.75 in its laps file); the few seconds after the last line are no
    // split.
    auto tianma = loadRecording(QStringLiteral("tianma1"));
    ASSERT_TRUE(tianma);
    calcul_partiels(*tianma->bench.store, false);
    const BestSplits one = bestSplits(*tianma->bench.store, 1);
    for (int p = 1; p <= tianma->bench.store->SplitCount; ++p)
        EXPECT_EQ(one.lapRow[std::size_t(p)], 1) << p;
    EXPECT_NEAR(one.theoreticalLap, 76.33, 0.01);
}
