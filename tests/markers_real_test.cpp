// The marker tables and drawing values of the real recordings, against the tables that
// scripts/markers_reference.py computes on its own from the same files (at build time).

#include "commands/chargefichier.h"
#include "commands/chargefichier2.h"
#include "commands/tracecircuit.h"
#include "testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvane;

namespace {

struct Table {
    const char* name;
    int count;
    const std::vector<double>& value;
    const std::vector<double>& x;
    const std::vector<double>& y;
    const std::vector<std::int16_t>& lap;
    const std::vector<std::uint8_t>& placed;
    const std::vector<std::uint8_t>& hasLap;
};

void compare(const Table& t, const QJsonObject& reference) {
    SCOPED_TRACE(t.name);
    ASSERT_EQ(t.count, reference[QStringLiteral("count")].toInt());
    std::vector<bool> expectedPlaced(std::size_t(t.count) + 1, false);
    for (const QJsonValue& entry : reference[QStringLiteral("placed")].toArray()) {
        const QJsonObject o = entry.toObject();
        const int n = o[QStringLiteral("slot")].toInt();
        ASSERT_TRUE(n >= 1 && n <= t.count) << n;
        const auto i = std::size_t(n);
        expectedPlaced[i] = true;
        ASSERT_TRUE(t.placed[i]) << "slot " << n;
        const double value = o[QStringLiteral("value")].toDouble();
        ASSERT_NEAR(t.value[i], value, 1e-12 * std::max(1.0, std::fabs(value))) << "slot " << n;
        ASSERT_EQ(t.x[i], o[QStringLiteral("x")].toDouble()) << "slot " << n;
        ASSERT_EQ(t.y[i], o[QStringLiteral("y")].toDouble()) << "slot " << n;
        const QJsonValue lap = o[QStringLiteral("lap")];
        ASSERT_EQ(bool(t.hasLap[i]), !lap.isNull()) << "slot " << n;
        if (!lap.isNull()) {
            ASSERT_EQ(t.lap[i], lap.toInt()) << "slot " << n;
        }
    }
    for (int n = 1; n <= t.count; ++n)
        ASSERT_EQ(bool(t.placed[std::size_t(n)]), expectedPlaced[std::size_t(n)]) << "slot " << n;
}

} // namespace

struct RealCase {
    const char* log;
    const char* reference;
    bool obd;
    const char* second = nullptr; // loaded as "Charge2" does, then drawn again as "Trace" does
};

class RealMarkers : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealMarkers, MatchAnIndependentComputation) {
    const RealCase& c = GetParam();
    QFile file(QStringLiteral(TARVANE_MARKERS_REFERENCE "/") + QString::fromLatin1(c.reference));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.reference;
    const QJsonObject reference = QJsonDocument::fromJson(file.readAll()).object();
    ASSERT_FALSE(reference.isEmpty());

    test::Bench b;
    b.view.obdSpeed = c.obd;
    auto context = b.context();
    ASSERT_EQ(loadLog(context, test::realData(QString::fromLatin1(c.log))).outcome, LoadOutcome::Loaded);
    if (c.second != nullptr) {
        ASSERT_EQ(loadSecondLog(context, test::realData(QString::fromLatin1(c.second))).outcome,
                  LoadOutcome::Loaded);
        trace_circuit(context);
    }
    const Store& s = *b.store;
    EXPECT_EQ(s.MinX, reference[QStringLiteral("minX")].toDouble());
    EXPECT_EQ(s.MaxX, reference[QStringLiteral("maxX")].toDouble());
    EXPECT_EQ(s.MinY, reference[QStringLiteral("minY")].toDouble());
    EXPECT_EQ(s.MaxY, reference[QStringLiteral("maxY")].toDouble());
    EXPECT_EQ(s.Field3Min, reference[QStringLiteral("field3Min")].toDouble());
    EXPECT_EQ(s.Field3Max, reference[QStringLiteral("field3Max")].toDouble());
    EXPECT_DOUBLE_EQ(s.Scale, reference[QStringLiteral("scale")].toDouble());
    EXPECT_NEAR(s.OffsetX, reference[QStringLiteral("offsetX")].toDouble(), 1e-9);
    EXPECT_NEAR(s.OffsetY, reference[QStringLiteral("offsetY")].toDouble(), 1e-9);

    compare(
        {"brake", s.BrakeCount, s.BrakeSpeed, s.BrakeX, s.BrakeY, s.BrakeLap, s.BrakePlaced, s.BrakeHasLap},
        reference[QStringLiteral("brake")].toObject());
    compare(
        {"accel", s.AccelCount, s.AccelSpeed, s.AccelX, s.AccelY, s.AccelLap, s.AccelPlaced, s.AccelHasLap},
        reference[QStringLiteral("accel")].toObject());
    compare({"glat", s.GLatCount, s.GLatValue, s.GLatX, s.GLatY, s.GLatLap, s.GLatPlaced, s.GLatHasLap},
            reference[QStringLiteral("glat")].toObject());
}

INSTANTIATE_TEST_SUITE_P(Recordings, RealMarkers,
                         ::testing::Values(RealCase{"grattan.log.txt", "grattan.json", false},
                                           RealCase{"roadamerica.log.txt", "roadamerica.json", false},
                                           RealCase{"roadamerica.log.txt", "roadamerica.obd.json", true},
                                           RealCase{"tianma1.log.txt", "tianma1.json", false},
                                           RealCase{"tianma2.log.txt", "tianma2.json", false},
                                           RealCase{"tianma1.log.txt", "tianma1+tianma2.json", false,
                                                    "tianma2.log.txt"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The lateral peaks of the real recordings stay within what their cars can pull. A corner gives
// one peak, the first its look-ahead confirms: a higher value later in the same corner, before
// the acceleration has come back to 0.1 G, is not placed.
TEST(RealLateralPeaks, StayWithinWhatTheCarsCanPull) {
    struct Peak {
        const char* log;
        double g;
    };
    for (const Peak& p : {Peak{"grattan.log.txt", 1.34}, Peak{"tianma1.log.txt", 1.26},
                          Peak{"tianma2.log.txt", 1.20}, Peak{"roadamerica.log.txt", 2.75}}) {
        test::Bench b;
        auto context = b.context();
        ASSERT_EQ(loadLog(context, test::realData(QString::fromLatin1(p.log))).outcome, LoadOutcome::Loaded);
        double peak = 0;
        for (int n = 1; n <= b.store->GLatCount; ++n)
            if (b.store->GLatPlaced[n])
                peak = std::max(peak, b.store->GLatValue[n] / 9.8);
        EXPECT_NEAR(peak, p.g, 0.005) << p.log;
    }
}
