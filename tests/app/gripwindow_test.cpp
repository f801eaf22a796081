// The "Cercle d'adhérence" window: opened by "Cercle" beside the graph buttons, it draws the lap of
// the main window's first lap selector and follows the selector; its pixels are the command-line
// tool's picture.

#include "app/graphcanvas.h"
#include "app/gripwindow.h"
#include "app/mainwindow.h"
#include "app/sceneexport.h"
#include "commands/chargefichier.h"
#include "tests/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvane;

TEST(GripWindow, OpensOnTheFirstSelectorsLapAndFollowsIt) {
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    Context c{window.store(), window.view(), window.scene(), ui};
    ASSERT_EQ(loadLog(c, test::realData(QStringLiteral("grattan.log.txt"))).outcome, LoadOutcome::Loaded);
    auto* combo1 = window.findChild<QComboBox*>(QStringLiteral("Combo1"));
    combo1->setEditText(QStringLiteral("4"));

    auto* button = window.findChild<QPushButton*>(QStringLiteral("Command16"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Cercle"));
    button->click();
    auto* grip = window.findChild<GripWindow*>(QStringLiteral("adherence"));
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->isVisible());
    EXPECT_EQ(grip->windowTitle(), QStringLiteral("Cercle d'adhérence"));
    EXPECT_EQ(grip->size(), QSize(640, 488)); // 9600 x 7320 twips
    ASSERT_TRUE(grip->state().circle.has_value());
    EXPECT_EQ(grip->state().circle->lap, 4);
    // The lap's points are those of its row.
    const int row = 2; // grattan's rows run from lap 5 down to lap 1
    ASSERT_EQ(window.store().LapNumber[row], 4);
    for (const GripPoint& g : grip->state().circle->points) {
        EXPECT_GE(g.time, window.store().LapStart[row]);
        EXPECT_LE(g.time, window.store().LapEnd[row]);
    }
    // A car on a circuit: real accelerations stay within 2 G.
    for (const GripPoint& g : grip->state().circle->points) {
        EXPECT_LT(std::fabs(g.longG), 2) << g.point;
        EXPECT_LT(std::fabs(g.latG), 2) << g.point;
    }

    combo1->setEditText(QStringLiteral("5"));
    QCoreApplication::processEvents(); // the selector's change is followed once the window is idle
    ASSERT_TRUE(grip->state().circle.has_value());
    EXPECT_EQ(grip->state().circle->lap, 5);

    // The window's pixels are those of tarvane-cli graph gg.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("gg.png"));
    const test::CliRun run = test::runCli(
        {QStringLiteral("graph"), QStringLiteral("gg"), test::realData(QStringLiteral("grattan.log.txt")),
         QStringLiteral("--lap"), QStringLiteral("5"), QStringLiteral("-o"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage cli(out);
    const QImage shown = grip->canvas()->grab().toImage().convertToFormat(cli.format());
    ASSERT_EQ(cli.size(), shown.size());
    EXPECT_EQ(cli, shown);
}
