// Reports are composed in a process without a graphical application object (this test program
// has a core one only) exactly as a program with one composes them with Qt's own measures: the
// same texts, sizes, ellipses and places. The command-line tool lists a report's elements without
// one too.

#include "print/prnmachine.h"
#include "tests/reportcomposition.h"
#include "tests/testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvane {
namespace {

TEST(ComposeWithoutGui, ReportsEqualTheOnesComposedWithQtMeasures) {
    ASSERT_EQ(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
    const QByteArray here = test::composedGrattanReports(std::make_shared<FaceFileMeasure>());
    ASSERT_FALSE(here.isEmpty());
    // The long circuit name is set smaller and cut short, as measured.
    EXPECT_TRUE(here.contains("…")) << here.left(2000).toStdString();

    QProcess qt;
    qt.start(QStringLiteral(TARVANE_QT_COMPOSITION), {});
    ASSERT_TRUE(qt.waitForFinished(60000));
    ASSERT_EQ(qt.exitCode(), 0) << qt.readAllStandardError().toStdString();
    const QByteArray withQt = qt.readAllStandardOutput();
    const QList<QByteArray> want = withQt.split('\n'), got = here.split('\n');
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i)
        ASSERT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i;
}

// "tarvane-cli report … --elements" as a user runs it: it creates no graphical application
// object (a platform that does not exist would stop one), and says what the window says when no
// face can be found for the report's texts.
struct ElementsRun {
    const char* name;
    const char* variable;
    bool emptyFontConfiguration;
    int exitCode;
    const char* output; // what standard output starts with, or standard error holds
};

class ReportElementsCli : public ::testing::TestWithParam<ElementsRun> {};

TEST_P(ReportElementsCli, NeedsNoGraphicalApplication) {
    const ElementsRun& p = GetParam();
    QTemporaryDir dir;
    const QString configuration = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(configuration);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n");
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(p.variable));
    if (p.emptyFontConfiguration)
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), configuration);
    QProcess cli;
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(TARVANE_CLI),
              {QStringLiteral("report"), QStringLiteral("splits"), test::realData(QStringLiteral("grattan.log.txt")),
               QStringLiteral("--splits"), test::realData(QStringLiteral("grattan.ini")),
               QStringLiteral("--elements")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    const QByteArray out = cli.readAllStandardOutput(), err = cli.readAllStandardError();
    EXPECT_EQ(cli.exitCode(), p.exitCode) << err.toStdString();
    if (p.exitCode == 0)
        EXPECT_TRUE(out.startsWith(p.output)) << out.left(300).toStdString();
    else
        EXPECT_TRUE(err.contains(p.output)) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReportElementsCli,
    ::testing::Values(ElementsRun{"NoSuchPlatform", "no-such-platform", false, 0, "index,kind,x,y,w,h,text"},
                      ElementsRun{"NoFace", "offscreen", true, 1, "Erreur de création de document"}),
    [](const ::testing::TestParamInfo<ElementsRun>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvane
