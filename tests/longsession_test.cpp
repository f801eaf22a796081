// A two-hour session at 25 fixes a second (a real recording tiled to 180,000 points): its laps
// file is generated, it loads whole with that file, draws, and its split lines are timed; its
// lateral markers run to the end of the session.

#include "analysis/splittiming.h"
#include "commands/chargefichier.h"
#include "commands/logtools.h"
#include "commands/tracecircuit.h"
#include "testsupport.h"
#include "tiledlog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace tarvane;

namespace {

constexpr int SessionPoints = 180000;

} // namespace

TEST(LongSession, TwoHoursAt25HzLoadDrawAndTimeWithMarkersToTheEnd) {
    QTemporaryDir dir;
    const QByteArray text =
        test::tiledLog(test::realData(QStringLiteral("roadamerica.log.txt")), SessionPoints);
    ASSERT_FALSE(text.isEmpty());
    const QString log = test::writeFile(dir, QStringLiteral("session.log.txt"), text);

    test::Bench b;
    b.ui.defaultYesNo = Answer::No;
    {
        b.ui.openAnswers.push_back(log);
        Context c = b.context();
        ASSERT_TRUE(genere_resultat(c)) << b.ui.messages.join('\n').toStdString();
    }
    test::Bench loaded;
    loaded.ui.defaultYesNo = Answer::No;
    Context c = loaded.context();
    ASSERT_EQ(loadLog(c, log).outcome, LoadOutcome::Loaded) << loaded.ui.messages.join('\n').toStdString();
    const Store& s = *loaded.store;
    EXPECT_EQ(s.PointCount, SessionPoints);
    EXPECT_TRUE(loaded.ui.messages.isEmpty()) << loaded.ui.messages.join('\n').toStdString();
    ASSERT_GT(s.LapCount, 30);

    // The drawing has a segment a point.
    trace_circuit(c);
    EXPECT_EQ(loaded.scene->segments.size(), std::size_t(SessionPoints) + 1);

    // Lateral markers were found in the last tenth of the session: some closed slot belongs to
    // a lap that starts there.
    const double lastTenth = s.PointTime[std::size_t(SessionPoints * 9 / 10)];
    int lateLaps = 0;
    for (int n = 1; n < s.GLatCount; ++n) {
        if (!s.GLatHasLap[std::size_t(n)] || !s.GLatPlaced[std::size_t(n)])
            continue;
        for (int row = 1; row <= s.LapCount; ++row)
            if (s.LapNumber[std::size_t(row)] == s.GLatLap[std::size_t(n)] &&
                s.LapStart[std::size_t(row)] >= lastTenth)
                ++lateLaps;
    }
    EXPECT_GT(lateLaps, 0);
    EXPECT_GT(s.GLatCount, 8000);

    // Three split lines across the first lap are crossed once a lap: every row of the session
    // is timed.
    Store& timed = *loaded.store;
    timed.SplitCount = 0;
    for (const int i : {2000, 4000, 6000})
        test::addSplitLineAcross(timed, i);
    calcul_partiels(timed, false);
    EXPECT_GT(timed.SplitLapCount1, 30);
    int rowsTimed = 0;
    for (int row = 2; row < timed.SplitLapCount1; ++row)
        rowsTimed += timed.SplitTime(1, 1, row) > 0 && timed.SplitTime(1, 2, row) > 0;
    EXPECT_GT(rowsTimed, 30);
}
