// The graph windows: their captions, size and controls, opening from the main window (the curves
// computed with their question, then "Affiche tout"), bringing an open window to the front without
// computing again, the buttons, and the window's pixels against the command-line tool's picture.

#include "app/graphcanvas.h"
#include "app/graphwindow.h"
#include "app/mainwindow.h"
#include "app/sceneexport.h"
#include "commands/chargefichier.h"
#include "commands/graphcommands.h"
#include "commands/splitcommands.h"
#include "tests/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvane;

namespace {

struct Loaded {
    ScriptedUserInterface ui;
    MainWindow window{&ui};
    Context context() { return Context{window.store(), window.view(), window.scene(), ui}; }
};

std::unique_ptr<Loaded> loadGrattan(bool withSplits) {
    auto l = std::make_unique<Loaded>();
    Context c = l->context();
    if (loadLog(c, test::realData(QStringLiteral("grattan.log.txt"))).outcome != LoadOutcome::Loaded)
        return nullptr;
    if (withSplits && !loadSplitLines(c, test::realData(QStringLiteral("grattan.ini"))))
        return nullptr;
    l->ui.questions.clear();
    return l;
}

QPushButton* mainButton(MainWindow& w, const char* name) {
    return w.findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

TEST(GraphWindow, BothWindowsHaveTheirCaptionSizeIconAndControlsAtTheirPlaces) {
    auto l = loadGrattan(false);
    ASSERT_TRUE(l);
    struct Case {
        const char* button;
        const char* name;
        const char* caption;
    };
    for (const Case& c :
         {Case{"Command11", "Vitess", "Vitesse"}, Case{"Command12", "acceleration", "Acceleration"}}) {
        mainButton(l->window, c.button)->click();
        auto* w = l->window.findChild<GraphWindow*>(QLatin1String(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isModal());
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w->size(), QSize(810, 488)); // 12150 x 7320 twips
        EXPECT_EQ(w->windowIcon().cacheKey(), l->window.windowIcon().cacheKey());
        EXPECT_FALSE(l->window.windowIcon().isNull());

        const struct {
            const char* name;
            QRect place;
        } controls[] = {{"Command1", QRect(32, 440, 89, 33)},
                        {"Combo1", QRect(408, 448, 57, 21)},
                        {"Combo2", QRect(472, 448, 57, 21)},
                        {"Command10", QRect(552, 448, 89, 25)}};
        for (const auto& control : controls) {
            auto* widget = w->findChild<QWidget*>(QLatin1String(control.name));
            ASSERT_NE(widget, nullptr) << control.name;
            EXPECT_EQ(widget->geometry(), control.place) << control.name;
        }
        EXPECT_EQ(w->allButton()->text(), QStringLiteral("Affiche tout"));
        EXPECT_EQ(w->selectionButton()->text(), QStringLiteral("Affiche sélection"));
        EXPECT_TRUE(w->combo1()->isEditable());
        // "Affiche tout" ran on opening: the six laps of grattan in both lists.
        EXPECT_EQ(w->combo1()->count(), 6);
        EXPECT_EQ(w->combo2()->itemText(5), QStringLiteral("6"));
    }
}

TEST(GraphWindow, OpeningAsksForTheReferenceLineOnceAndShowingAgainOnlyBringsItToTheFront) {
    auto l = loadGrattan(true);
    ASSERT_TRUE(l);
    l->ui.defaultYesNo = Answer::Yes;
    GraphWindow* w = l->window.showSpeedGraph();
    EXPECT_EQ(l->ui.questions.size(), 1);
    EXPECT_EQ(l->ui.questions.value(0),
              QStringLiteral("Voulez vous utiliser comma ligne de départ, celle enregistré "
                             "sur le circuit (oui) ou celle défini par la 1ere ligne de "
                             "partiel (non) ?"));
    const std::uint64_t revision = w->state().scene.revision;
    l->window.showSpeedGraph();
    EXPECT_EQ(l->ui.questions.size(), 1);
    EXPECT_EQ(w->state().scene.revision, revision);

    w->combo1()->setEditText(QStringLiteral("3"));
    l->window.showSpeedGraph();
    EXPECT_EQ(w->combo1()->currentText(), QStringLiteral("3"));

    w->close(); // opened anew: computed again, with empty boxes
    l->window.showSpeedGraph();
    EXPECT_EQ(l->ui.questions.size(), 2);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->combo1()->currentText(), QString());
}

TEST(GraphWindow, AskedForWithNoLogItSaysSoAndDoesNotOpen) {
    Loaded l;
    GraphWindow* w = l.window.showSpeedGraph();
    EXPECT_EQ(l.ui.messages, QStringList{NoLogForGraphMessage});
    EXPECT_TRUE(w == nullptr || !w->isVisible());
}

TEST(GraphWindow, TheButtonsDrawAllLapsOrTheChosenOnes) {
    auto l = loadGrattan(false);
    ASSERT_TRUE(l);
    GraphWindow* w = l->window.showAccelerationGraph();
    const std::size_t all = w->state().scene.lines.size();
    w->combo1()->setEditText(QStringLiteral("2"));
    w->combo2()->setEditText(QStringLiteral("3"));
    w->selectionButton()->click();
    EXPECT_LT(w->state().scene.lines.size(), all);
    EXPECT_TRUE(l->ui.messages.isEmpty());
    EXPECT_EQ(w->combo1()->currentText(), QStringLiteral("2"));

    w->combo2()->setEditText(QString());
    const std::uint64_t revision = w->state().scene.revision;
    w->selectionButton()->click();
    EXPECT_EQ(l->ui.messages, QStringList{QStringLiteral("vous devez chosir les tours")});
    EXPECT_EQ(w->state().scene.revision, revision);

    w->allButton()->click();
    EXPECT_EQ(w->state().scene.lines.size(), all);
}

TEST(GraphWindow, ItsPixelsAreThoseOfTheCommandLinePicture) {
    auto l = loadGrattan(false);
    ASSERT_TRUE(l);
    for (const char* kind : {"speed", "accel"}) {
        GraphWindow* w = QLatin1String(kind) == QLatin1String("speed") ? l->window.showSpeedGraph()
                                                                       : l->window.showAccelerationGraph();
        const QImage shown = w->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);

        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("graph.png"));
        QProcess cli;
        cli.start(QStringLiteral(TARVANE_CLI),
                  {QStringLiteral("graph"), QLatin1String(kind),
                   test::realData(QStringLiteral("grattan.log.txt")), QStringLiteral("-o"), out});
        ASSERT_TRUE(cli.waitForFinished(60000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        const QImage written = QImage(out).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(written.size(), shown.size());
        EXPECT_TRUE(written == shown) << kind;
        if (qEnvironmentVariableIsSet("TARVANE_SCREENSHOTS"))
            w->grab().save(qEnvironmentVariable("TARVANE_SCREENSHOTS") + QLatin1Char('/') +
                           QLatin1String(kind) + QStringLiteral(".png"));
    }
}
