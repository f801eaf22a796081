// The command-line faces of the second log and of the replay: "--second" and the verb "replay"
// print what the window's commands compute.

#include "analysis/replay.h"
#include "commands/chargefichier.h"
#include "commands/chargefichier2.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using namespace tarvane;
using test::Bench;

namespace {

struct Output {
    int exitCode = -1;
    QByteArray out, err;
};

Output runCli(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(TARVANE_CLI), args);
    Output run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString real(const char* name) {
    return test::realData(QLatin1String(name));
}

} // namespace

TEST(ReplayCli, PrintsEveryStepOfTheWindowsReplayInFullPrecision) {
    Bench b;
    b.view.orientation = Orientation::Deg90;
    Context c = b.context();
    ASSERT_EQ(loadLog(c, real("tianma1.log.txt")).outcome, LoadOutcome::Loaded);
    ASSERT_EQ(loadSecondLog(c, real("tianma2.log.txt")).outcome, LoadOutcome::Loaded);
    const auto samples = echantillons_course(*b.store, 1, 101, Orientation::Deg90, false);

    const Output run = runCli({QStringLiteral("replay"), real("tianma1.log.txt"), QStringLiteral("--second"),
                               real("tianma2.log.txt"), QStringLiteral("--lap1"), QStringLiteral("1"),
                               QStringLiteral("--lap2"), QStringLiteral("101"),
                               QStringLiteral("--orientation"), QStringLiteral("90")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), qsizetype(samples.size()) + 1);
    EXPECT_EQ(lines[0], "sample,x1,y1,speed1,x2,y2,speed2,left1,top1,left2,top2,waitMs");
    for (std::size_t n = 0; n < samples.size(); n += 97) {
        const QList<QByteArray> fields = lines[qsizetype(n) + 1].split(',');
        ASSERT_EQ(fields.size(), 12);
        const ReplaySample& s = samples[n];
        const double expected[] = {double(n + 1), s.x1,    s.y1,   s.speed1, s.x2,   s.y2,
                                   s.speed2,      s.left1, s.top1, s.left2,  s.top2, s.waitMs};
        for (int f = 0; f < 12; ++f)
            EXPECT_EQ(fields[f].toDouble(), expected[f]) << "sample " << n + 1 << " field " << f;
    }
}

TEST(ReplayCli, SelectorTextsThatAreNoLapNumbersGetTheReplaysMessage) {
    const Output run = runCli({QStringLiteral("replay"), real("tianma1.log.txt"), QStringLiteral("--lap1"),
                               QStringLiteral("un"), QStringLiteral("--lap2"), QStringLiteral("1")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(QString::fromUtf8(run.err).trimmed(), QStringLiteral("vous devez chosir les tours"));
}

// tianma1 has one lap: a first lap that is not there leaves the header alone and fails, a second
// lap that is not there replays the first against itself and says so.
TEST(ReplayCli, LapsThatNoRowCarriesAreToldOnStandardError) {
    const struct {
        const char *lap1, *lap2;
        int exitCode;
        const char* said;
        bool rows;
    } cases[] = {
        {"77", "1", 1, "le tour 77 n'existe pas", false},
        {"-3", "1", 1, "le tour -3 n'existe pas", false},
        {"1", "2", 0, "le tour 2 n'existe pas dans le fichier des tours : le tour 1 est rejoué contre lui-même",
         true},
        {"1", "1", 0, nullptr, true},
    };
    for (const auto& c : cases) {
        const Output run = runCli({QStringLiteral("replay"), real("tianma1.log.txt"), QStringLiteral("--lap1"),
                                   QString::fromLatin1(c.lap1), QStringLiteral("--lap2"), QString::fromLatin1(c.lap2)});
        SCOPED_TRACE(std::string(c.lap1) + " " + c.lap2);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.out.startsWith("sample,x1,"));
        EXPECT_EQ(run.out.count('\n') > 1, c.rows);
        if (c.said)
            EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        else
            EXPECT_FALSE(run.err.contains("n'existe pas"));
    }
}

TEST(ReplayCli, SecondLogOnInfoAndMarkers) {
    const Output info = runCli({QStringLiteral("info"), real("tianma1.log.txt"), QStringLiteral("--second"),
                                real("tianma2.log.txt")});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    const QJsonObject infoJson = QJsonDocument::fromJson(info.out).object();
    const QJsonArray laps = infoJson[QStringLiteral("laps")].toArray();
    ASSERT_EQ(laps.size(), 2);
    EXPECT_EQ(laps[0].toObject()[QStringLiteral("number")].toInt(), 1);
    EXPECT_EQ(laps[1].toObject()[QStringLiteral("number")].toInt(), 101);
    EXPECT_EQ(infoJson[QStringLiteral("LapCount1")].toInt(), 1);
    EXPECT_EQ(infoJson[QStringLiteral("points2")].toInt(), 2098);

    const Output markers = runCli({QStringLiteral("markers"), real("tianma1.log.txt"),
                                   QStringLiteral("--second"), real("tianma2.log.txt")});
    ASSERT_EQ(markers.exitCode, 0) << markers.err.toStdString();
    int lap101 = 0;
    for (const auto& slot : QJsonDocument::fromJson(markers.out).object()[QStringLiteral("brake")].toArray())
        lap101 += slot.toObject()[QStringLiteral("lap")].toInt() == 101;
    EXPECT_GT(lap101, 0);
}
