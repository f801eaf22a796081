// The replay on the main window: "Charge2" and "Course" with the real recordings, stepped by the
// timer while the window stays live, stopped by Escape or by "Course" again, and the window closed
// in the middle of a replay. The dials window "Compteur" as designed.

#include "app/compteurwindow.h"
#include "app/mainwindow.h"
#include "app/replaydriver.h"
#include "tests/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvane;

namespace {

template <typename Control> Control& control(QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QLatin1String(name));
    if (found == nullptr)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

// The main window with tianma1 loaded by "Charge" and tianma2 by "Charge2", laps 1 and 101 chosen.
struct LoadedWindow {
    ScriptedUserInterface ui;
    MainWindow window{&ui};

    LoadedWindow() {
        ui.openAnswers.push_back(test::realData(QStringLiteral("tianma1.log.txt")));
        ui.openAnswers.push_back(test::realData(QStringLiteral("tianma2.log.txt")));
        window.show();
        window.activateWindow();
        control<QPushButton>(window, "Command1").click();
        control<QPushButton>(window, "Command7").click();
        control<QComboBox>(window, "Combo1").setEditText(QStringLiteral("1"));
        control<QComboBox>(window, "Combo2").setEditText(QStringLiteral("101"));
    }
};

} // namespace

TEST(ReplayWindow, RunsOnATimerWithTheOtherCommandsOffAndEscapeStopsIt) {
    LoadedWindow w;
    ASSERT_TRUE(w.ui.messages.isEmpty()) << w.ui.messages.join('\n').toStdString();
    EXPECT_EQ(w.window.store().Point2Count, 2098);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    control<QCheckBox>(w.window, "compteurchk").setChecked(true);

    control<QPushButton>(w.window, "Command5").click();
    ReplayDriver& replay = w.window.replay();
    ASSERT_TRUE(replay.running());
    EXPECT_EQ(replay.shown(), 1u); // the first sample at once
    EXPECT_TRUE(control<QLabel>(w.window, "Label3").text().startsWith(QStringLiteral("V1=")));
    EXPECT_TRUE(w.window.scene().car1Dot.visible);
    EXPECT_TRUE(w.window.dialsWindow().isVisible());
    // Beside the main window, over none of its buttons.
    EXPECT_FALSE(w.window.dialsWindow().frameGeometry().intersects(w.window.frameGeometry()));
    EXPECT_EQ(control<QPushButton>(w.window, "Command5").text(), QStringLiteral("Arrêter"));
    for (const char* name : {"Command1", "Command7", "Command2", "Command4", "Command13"})
        EXPECT_FALSE(control<QPushButton>(w.window, name).isEnabled()) << name;
    EXPECT_FALSE(control<QRadioButton>(w.window, "Option2").isEnabled());
    EXPECT_FALSE(control<QComboBox>(w.window, "Combo1").isEnabled());
    EXPECT_TRUE(control<QPushButton>(w.window, "Command5").isEnabled());

    // 25 fixes a second: a step every 20 ms, while the window goes on taking events.
    const float firstLeft = w.window.scene().car1Dot.x;
    QTest::qWait(300);
    EXPECT_GT(replay.shown(), 3u);
    EXPECT_NE(w.window.scene().car1Dot.x, firstLeft);
    EXPECT_TRUE(control<QLabel>(w.window.dialsWindow(), "Vitesse1").text().endsWith(QLatin1Char(' ')));

    QTest::keyClick(&w.window, Qt::Key_Escape);
    EXPECT_FALSE(replay.running());
    const std::size_t shown = replay.shown();
    EXPECT_TRUE(control<QLabel>(w.window, "Label3").text().isEmpty());
    EXPECT_FALSE(w.window.dialsWindow().isVisible());
    EXPECT_TRUE(control<QPushButton>(w.window, "Command1").isEnabled());
    EXPECT_TRUE(control<QComboBox>(w.window, "Combo1").isEnabled());
    QTest::qWait(100);
    EXPECT_EQ(replay.shown(), shown);              // no step after the end
    EXPECT_TRUE(w.window.scene().car1Dot.visible); // the dots stay where the last step put them
}

TEST(ReplayWindow, CourseAgainStopsItAndCommandsRunOnceItEnds) {
    LoadedWindow w;
    control<QCheckBox>(w.window, "compteurchk").setChecked(false);
    control<QPushButton>(w.window, "Command5").click();
    ASSERT_TRUE(w.window.replay().running());
    EXPECT_FALSE(w.window.dialsWindow().isVisible()); // "Compteur" not ticked
    const int messages = int(w.ui.messages.size());
    control<QPushButton>(w.window, "Command5").click();
    EXPECT_FALSE(w.window.replay().running());
    EXPECT_EQ(w.ui.messages.size(), messages);
    EXPECT_EQ(control<QPushButton>(w.window, "Command5").text(), QStringLiteral("Course"));

    // An empty selector: the message, and no replay.
    control<QComboBox>(w.window, "Combo2").setEditText(QString());
    control<QPushButton>(w.window, "Command5").click();
    EXPECT_FALSE(w.window.replay().running());
    EXPECT_EQ(w.ui.messages.back(), QStringLiteral("vous devez chosir les tours"));
}

TEST(ReplayWindow, ClosingTheWindowDuringAReplayEndsAtOnce) {
    LoadedWindow w;
    bool closed = false;
    QObject::connect(&w.window, &MainWindow::closed, [&] { closed = true; });
    control<QPushButton>(w.window, "Command5").click();
    ASSERT_TRUE(w.window.replay().running());
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(w.window.close());
    EXPECT_LT(clock.elapsed(), 1000); // a lap of 76 s replays in 38 s: nothing waits for it
    EXPECT_TRUE(closed);
    EXPECT_FALSE(w.window.replay().running());
}

TEST(CompteurWindow, HasItsCaptionPlaceAndSpeedLabels) {
    QWidget owner;
    CompteurWindow dials(&owner);
    EXPECT_EQ(dials.objectName(), QStringLiteral("Compteurfrm"));
    EXPECT_EQ(dials.windowTitle(), QStringLiteral("Compteur"));
    EXPECT_TRUE(dials.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(dials.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dials.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dials.size(), QSize(188, 83));  // 2820 x 1245 twips
    EXPECT_EQ(dials.pos(), QPoint(637, 131)); // 9555, 1965 twips
    const struct {
        const char* name;
        QRect place;
        QColor colour;
    } labels[] = {{"Vitesse1", QRect(32, 56, 49, 17), QColor(128, 255, 255)},
                  {"Vitesse2", QRect(104, 56, 49, 17), QColor(255, 128, 0)}};
    for (const auto& l : labels) {
        auto& label = control<QLabel>(dials, l.name);
        EXPECT_EQ(label.geometry(), l.place) << l.name;
        EXPECT_EQ(label.palette().color(QPalette::Window), l.colour);
        EXPECT_EQ(label.text(), QStringLiteral("Label5"));
    }
    EXPECT_FALSE(dials.isVisible());
}

TEST(ReplayWindow, EscapeIsLeftToOtherWindowsWhenNoReplayRuns) {
    LoadedWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    auto& combo = control<QComboBox>(w.window, "Combo1");
    combo.setFocus();
    bool sawEscape = false;
    struct Watcher : QObject {
        bool* saw;
        explicit Watcher(bool* s) : saw(s) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                *saw = true;
            return false;
        }
    } watcher(&sawEscape);
    combo.installEventFilter(&watcher);
    QTest::keyClick(&combo, Qt::Key_Escape);
    EXPECT_TRUE(sawEscape); // no shortcut took it
}

// The pace read off an injected clock: each step is due its sample's wait after the step before
// was due, so a late step waits less, a step later than its whole wait follows at once, and
// fractional waits add up without drift.
TEST(ReplayDriver, KeepsThePaceOfTheSamplesAndCatchesUpALateStep) {
    Scene scene;
    CompteurWindow dials(nullptr);
    qint64 now = 1000;
    ReplayDriver driver(scene, dials, nullptr, [&now] { return now; });
    bool finished = false;
    QObject::connect(&driver, &ReplayDriver::finished, [&finished] { finished = true; });
    Replay replay;
    for (const double wait : {100.0, 100.0, 100.0, 40.0, 12.5, 12.5, 12.5, 12.5, 12.5})
        replay.samples.push_back(ReplaySample{.waitMs = wait});

    driver.start(replay);
    EXPECT_EQ(driver.shown(), 1u);
    EXPECT_EQ(driver.waitAsked(), 100);
    const struct {
        qint64 at;     // when the timer's step runs
        int waitAsked; // the wait it then asks for the next step
    } steps[] = {
        {1130, 70},  // 30 ms late: the next one stays due at 1200
        {1200, 100}, // on time
        {1320, 20},  // 20 ms late: due at 1340
        {1340, 13},  // 1352.5, to the nearest ms
        {1353, 12},  // 1365: two waits of 12.5 ms took 25 ms
        {1365, 13},  // 1377.5
        {1400, 0},   // due at 1390, later than its whole wait: the next one at once
        {1400, 3},   // 1402.5: the pace kept after it
    };
    for (const auto& s : steps) {
        now = s.at;
        driver.step();
        EXPECT_EQ(driver.waitAsked(), s.waitAsked) << "at " << s.at;
    }
    EXPECT_EQ(driver.shown(), 9u);
    EXPECT_TRUE(driver.running());
    now = 1403;
    driver.step(); // no sample left: the replay ends
    EXPECT_FALSE(driver.running());
    EXPECT_TRUE(finished);
}
