// The main window: its controls as designed, its start-up state, and which command each control
// runs (observed through a scripted user).

#include "app/mainwindow.h"
#include "app/scenepainter.h"
#include "app/sharedfacebutton.h"
#include "app/trackcanvas.h"
#include "commands/chargefichier.h"
#include "commands/graphcommands.h"
#include "app/mainwindowlayout.h"
#include "platform/faces.h"
#include "commands/importrecording.h"
#include "tests/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvane;

namespace {

struct DesignedControl {
    const char* name;
    int left, top, width, height; // twips; in Frame1 relative to the frame
    const char* caption;          // nullptr: no caption
};

// The designed controls of the main window.
const DesignedControl Controls[] = {
    {"Command1", 9480, 120, 1455, 255, "Charge"},
    {"Command7", 9480, 360, 1455, 255, "Charge2"},
    {"Command2", 9480, 600, 1455, 255, "Trace"},
    {"Command3", 9480, 960, 1455, 255, "Ajout partiel"},
    {"Command8", 9480, 1200, 1455, 255, "Sauve partiel"},
    {"Command10", 9480, 1440, 1455, 255, "Charge partiel"},
    {"Command13", 9480, 1680, 1455, 255, "Fichier Log"},
    {"Command6", 9480, 2040, 1455, 255, "Imprime temps"},
    {"Command9", 9480, 2280, 1455, 255, "Imprime partiel"},
    {"Command14", 9480, 2520, 1455, 255, "Imprime Vitesse"},
    {"Command11", 9480, 2760, 1455, 255, "Graphique vitesse"},
    {"Command12", 9480, 3000, 1455, 255, "Graph. accélérat."},
    {"Label5", 9360, 3240, 2295, 495, "Tarvane"},
    {"Option1", 9480, 3720, 975, 255, "0°"},
    {"Option2", 9480, 3960, 975, 255, "180°"},
    {"Option3", 9480, 4200, 975, 255, "90°"},
    {"Option4", 9480, 4440, 975, 255, "-90°"},
    {"VODB", 10320, 3840, 1455, 375, "Vitesse ODB"},
    {"frein", 9360, 4800, 180, 180, nullptr},
    {"Label2", 9600, 4800, 1455, 255, "Point de freinage"},
    {"accel", 9360, 5040, 180, 180, nullptr},
    {"Label1", 9600, 5040, 1455, 255, "Point d'accélération"},
    {"Glat", 9360, 5280, 180, 180, nullptr},
    {"Label6", 9600, 5280, 1455, 255, "G latéreaux maxi"},
    {"Frame1", 9360, 5640, 1335, 1695, "Affichage tour"},
    {"Combo1", 240, 360, 855, 315, ""},
    {"Combo2", 240, 720, 855, 315, ""},
    {"Command4", 240, 1200, 855, 255, "Go!"},
    {"Shape2", 10800, 6120, 135, 135, nullptr},
    {"Shape1", 10800, 6480, 135, 135, nullptr},
    {"Command5", 10920, 6240, 735, 255, "Course"},
    {"compteurchk", 9360, 7440, 1935, 375, "Compteur"},
    {"Label3", 5055, 0, 4200, 255, ""},
};

QString captionOf(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&widget))
        return frame->title();
    if (const auto* box = qobject_cast<const QComboBox*>(&widget))
        return box->currentText();
    return QString();
}

template <typename Control> Control& control(MainWindow& window, const char* name) {
    auto* found = window.findChild<Control*>(QLatin1String(name));
    if (found == nullptr)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

QColor backgroundOf(const QWidget& widget) {
    return widget.palette().color(widget.backgroundRole());
}

QStringList itemsOf(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

void typeKey(QWidget& widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

// A log of six points a second apart round a small square, and its laps file with two laps.
struct SmallLog {
    QTemporaryDir dir;
    QString log;
    SmallLog() {
        QByteArray text = "?;?;?;ligne depart;0.00;-10.00;0\r\n?;?;?;ligne depart;0.00;10.00;0\r\n";
        const char* places[] = {"0;0", "100;0", "100;100", "0;100", "0;0", "100;0"};
        for (int i = 0; i < 6; ++i)
            text += QStringLiteral("1;2;%1;10:00:0%2;%3;120.5\r\n")
                        .arg(10 * i)
                        .arg(i)
                        .arg(QLatin1String(places[i]))
                        .toLatin1();
        log = test::writeFile(dir, QStringLiteral("small.log.txt"), text);
        test::writeFile(dir, QStringLiteral("small.resultat.txt"),
                        "0;-10;0;10;0;-10;0;10\r\n2;0'02''00;120;110;0;10:00:02;10:00:04\r\n"
                        "1;0'02''00;121;111;0;10:00:00;10:00:02\r\n");
    }
};

} // namespace

TEST(MainWindow, EveryControlAtItsDesignedPlaceWithItsCaption) {
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    for (const DesignedControl& designed : Controls) {
        SCOPED_TRACE(designed.name);
        const auto* widget = window.findChild<QWidget*>(QLatin1String(designed.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(),
                  QRect(designed.left / 15, designed.top / 15, designed.width / 15, designed.height / 15));
        if (designed.caption != nullptr) {
            EXPECT_EQ(captionOf(*widget), QString::fromUtf8(designed.caption));
        }
    }
    const auto* frame = window.findChild<QWidget*>(QStringLiteral("Frame1"));
    for (const char* inFrame : {"Combo1", "Combo2", "Command4"})
        EXPECT_EQ(window.findChild<QWidget*>(QLatin1String(inFrame))->parentWidget(), frame) << inFrame;
    // The separator from (9240, 240) to (9240, 7680).
    EXPECT_EQ(control<QWidget>(window, "Line3").geometry(), QRect(616, 16, 1, 496));
}

TEST(MainWindow, CaptionCarriesTheVersionAndTheClientAreaIsAsDesigned) {
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Explotation des donnée de Tarvane ") + QStringLiteral(TARVANE_VERSION_TEXT));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Explotation des donnée de Tarvane \\d+\\.\\d+\\.\\d+$"))
                    .match(window.windowTitle())
                    .hasMatch());
    EXPECT_EQ(window.size(), QSize(783, 533)); // 11745 x 7995 twips
    EXPECT_EQ(backgroundOf(window), QColor(128, 255, 128));
    // The canvas lies behind every control and covers the client area.
    const auto& canvas = control<TrackCanvas>(window, "TrackCanvas");
    EXPECT_EQ(canvas.geometry(), window.rect());
    EXPECT_EQ(window.children().indexOf(const_cast<TrackCanvas*>(&canvas)), 0);
}

// The window's buttons share the style's picture of their face when their colours are the same:
// each must still look as a plain button with its own palette, state and size looks.
TEST(MainWindow, ButtonsThatShareTheirFaceLookAsPlainButtons) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    QPalette green = window.palette();
    green.setColor(QPalette::Window, QColor(128, 255, 128));
    window.setPalette(green);
    struct Look {
        const char* name;
        QColor button; // invalid: the window's palette as it is
        bool enabled;
        QSize size;
    };
    const Look looks[] = {{"plain", {}, true, {97, 17}},         {"the same again", {}, true, {97, 17}},
                          {"red", QColor(255, 0, 0), true, {97, 17}}, {"plain after red", {}, true, {97, 17}},
                          {"disabled", {}, false, {97, 17}},     {"smaller", {}, true, {57, 17}}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        SharedFaceButton shared(QStringLiteral("Charge"), &window);
        QPushButton plain(QStringLiteral("Charge"), &window);
        for (QPushButton* button : {static_cast<QPushButton*>(&shared), &plain}) {
            button->setStyle(fusion.get());
            button->resize(look.size);
            button->setEnabled(look.enabled);
            if (look.button.isValid()) {
                QPalette palette = button->palette();
                palette.setColor(QPalette::Button, look.button);
                button->setPalette(palette);
            }
        }
        EXPECT_EQ(shared.grab().toImage(), plain.grab().toImage());
    }
}

struct FamilyCase {
    const char* name;
    QStringList wanted;
    QStringList installed;
    QString chosen;
};

class FirstInstalledFamilyTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(FirstInstalledFamilyTest, Chooses) {
    EXPECT_EQ(firstInstalledFamily(GetParam().wanted, GetParam().installed), GetParam().chosen);
}

const QStringList TwoFoundries{QStringLiteral("DejaVu Serif"), QStringLiteral("Z003 [UKWN]"), QStringLiteral("Z003 [urw]")};

INSTANTIATE_TEST_SUITE_P(
    Faces, FirstInstalledFamilyTest,
    testing::Values(
        FamilyCase{"AMissingFirstFamilyIsPassedOver",
                   {QStringLiteral("Present"), QStringLiteral("Z003 [UKWN]"), QStringLiteral("DejaVu Serif")},
                   TwoFoundries,
                   QStringLiteral("Z003 [UKWN]")},
        FamilyCase{"AFoundryIsMatchedWithoutCase", {QStringLiteral("z003 [ukwn]")}, TwoFoundries,
                   QStringLiteral("z003 [ukwn]")},
        FamilyCase{"ANameWithoutFoundryMatchesAnyOfItsFoundries",
                   {QStringLiteral("Present"), QStringLiteral("Z003")},
                   TwoFoundries,
                   QStringLiteral("Z003")},
        FamilyCase{"AFoundryNotInstalledIsPassedOver",
                   {QStringLiteral("Z003 [adobe]"), QStringLiteral("DejaVu Serif")},
                   TwoFoundries,
                   QStringLiteral("DejaVu Serif")},
        FamilyCase{"ALongerNameIsAnotherFamily", {QStringLiteral("Z00")}, TwoFoundries, QString()},
        FamilyCase{"NoneInstalled", {QStringLiteral("Present")}, TwoFoundries, QString()}),
    [](const testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

// Given a missing face first, the font matcher settles on the chancery's Type 1 copy, several times
// slower to load than its OpenType copy.
TEST(MainWindow, TheTitleIsWrittenInTheFirstInstalledFaceOfItsList) {
    if (!QFontDatabase::families().contains(QStringLiteral("Z003 [UKWN]")))
        GTEST_SKIP() << "the chancery's OpenType copy is not installed here";
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    const QLabel& title = control<QLabel>(window, "Label5");
    EXPECT_EQ(QFontInfo(title.font()).family().toStdString(), "Z003 [UKWN]");
    EXPECT_TRUE(QFontInfo(title.font()).italic());
    EXPECT_TRUE(title.font().bold());
}

TEST(MainWindow, StartsWithNothingLoadedAndTheDesignedStates) {
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    EXPECT_TRUE(control<QRadioButton>(window, "Option1").isChecked());
    for (const char* other : {"Option2", "Option3", "Option4"})
        EXPECT_FALSE(control<QRadioButton>(window, other).isChecked()) << other;
    EXPECT_FALSE(control<QCheckBox>(window, "VODB").isChecked());
    EXPECT_TRUE(control<QCheckBox>(window, "compteurchk").isChecked());
    for (const char* name : {"Combo1", "Combo2"}) {
        const auto& box = control<QComboBox>(window, name);
        EXPECT_TRUE(box.isEditable()) << name;
        EXPECT_EQ(box.count(), 0) << name;
        EXPECT_TRUE(box.currentText().isEmpty()) << name;
    }
    EXPECT_EQ(backgroundOf(control<QLabel>(window, "Label3")), QColor(255, 255, 0));
    EXPECT_EQ(backgroundOf(control<QWidget>(window, "Shape2")), QColor(0, 255, 255));
    EXPECT_EQ(backgroundOf(control<QWidget>(window, "Shape1")), QColor(255, 128, 0));
    for (const char* opaque : {"Option1", "VODB", "compteurchk", "Label2"})
        EXPECT_EQ(backgroundOf(control<QWidget>(window, opaque)), QColor(128, 255, 128)) << opaque;
    const auto& title = control<QLabel>(window, "Label5");
    EXPECT_EQ(title.font().pointSize(), 18);
    EXPECT_TRUE(title.font().bold());
    EXPECT_TRUE(title.font().italic());
    EXPECT_EQ(title.palette().color(QPalette::WindowText), QColor(128, 128, 128));

    EXPECT_EQ(window.store().PointCount, 0);
    EXPECT_EQ(window.store().SplitCount, 0);
    EXPECT_FALSE(window.store().SplitEditing);
    EXPECT_TRUE(ui.transcript.isEmpty()); // nothing is asked until the user asks
}

TEST(MainWindow, CreatesEveryElementPoolHidden) {
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    const Scene& scene = window.scene();
    // The split lines are made at once; the other pools hold their template until a drawing
    // sizes them.
    EXPECT_EQ(scene.splitLines.size(), 21u);
    for (const std::size_t size : {scene.segments.size(), scene.glat.size(), scene.accel.size(),
                                   scene.brake.size(), scene.glatTicks.size()})
        EXPECT_EQ(size, 1u);
    const auto anyVisible = [](const auto& pool) {
        return std::any_of(pool.begin() + 1, pool.end(), [](const auto& element) { return element.visible; });
    };
    EXPECT_FALSE(anyVisible(scene.splitLines));
    EXPECT_FALSE(anyVisible(scene.segments));
    EXPECT_FALSE(anyVisible(scene.glat));
    EXPECT_FALSE(anyVisible(scene.accel));
    EXPECT_FALSE(anyVisible(scene.brake));
    EXPECT_FALSE(anyVisible(scene.glatTicks));
}

TEST(MainWindow, ChargeLoadsTheChosenLogAndFillsBothLapSelectors) {
    test::ScopedLocale locale("C");
    SmallLog files;
    ScriptedUserInterface ui;
    ui.openAnswers.push_back(files.log);
    MainWindow window(&ui);
    control<QPushButton>(window, "Command1").click();

    ASSERT_EQ(ui.openDialogs.size(), 1u);
    EXPECT_EQ(ui.openDialogs[0].filter, positionFileFilter());
    EXPECT_EQ(ui.openDialogs[0].defaultExtension, QStringLiteral("log.txt"));
    EXPECT_EQ(ui.openDialogs[0].initialFolder, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
    EXPECT_EQ(window.store().PointCount, 6);
    const QStringList laps{QStringLiteral("2"), QStringLiteral("1")};
    EXPECT_EQ(itemsOf(control<QComboBox>(window, "Combo1")), laps);
    EXPECT_EQ(itemsOf(control<QComboBox>(window, "Combo2")), laps);
    EXPECT_TRUE(control<QComboBox>(window, "Combo1").currentText().isEmpty());
    EXPECT_EQ(window.view().lastLogPath, files.log);
}

TEST(MainWindow, ChargeAndAFileDroppedOnTheWindowOpenRecordingsOfOtherLoggers) {
    ScriptedUserInterface ui;
    ui.openAnswers.push_back(test::importData(QStringLiteral("tianma1.csv")));
    MainWindow window(&ui);
    control<QPushButton>(window, "Command1").click();
    EXPECT_EQ(window.store().PointCount, 2108);
    EXPECT_EQ(itemsOf(control<QComboBox>(window, "Combo1")), QStringList{QStringLiteral("1")});

    // Dropped: one local file opens; anything else is refused at the door.
    const auto drop = [&window](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &dropped);
        return true;
    };
    const QUrl roadAmerica = QUrl::fromLocalFile(test::importData(QStringLiteral("roadamerica.vbo")));
    EXPECT_FALSE(drop({roadAmerica, roadAmerica}));
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/a.vbo"))}));
    EXPECT_EQ(window.store().PointCount, 2108);
    EXPECT_TRUE(drop({roadAmerica}));
    EXPECT_EQ(window.store().PointCount, 10401);
    EXPECT_EQ(window.view().lastLogPath, test::importData(QStringLiteral("roadamerica.vbo")));
}

TEST(MainWindow, CancellingTheLogDialogChangesNothing) {
    test::ScopedLocale locale("C");
    SmallLog files;
    ScriptedUserInterface ui;
    ui.openAnswers.push_back(files.log);
    ui.openAnswers.push_back(std::nullopt);
    MainWindow window(&ui);
    auto& charge = control<QPushButton>(window, "Command1");
    charge.click();
    auto& combo1 = control<QComboBox>(window, "Combo1");
    combo1.setEditText(QStringLiteral("1"));
    const std::uint64_t revision = window.scene().revision;

    charge.click();
    EXPECT_EQ(ui.openDialogs.size(), 2u);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(window.store().PointCount, 6);
    EXPECT_EQ(itemsOf(combo1), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(combo1.currentText(), QStringLiteral("1")); // the typed text stays
    EXPECT_EQ(window.scene().revision, revision);
}

// With no log loaded, every control that redraws the track asks for a log first.
TEST(MainWindow, EveryRedrawTriggerAsksForALogWhenNoneIsLoaded) {
    const struct {
        const char* what;
        std::function<void(MainWindow&)> act;
    } triggers[] = {
        {"Trace", [](MainWindow& w) { control<QPushButton>(w, "Command2").click(); }},
        {"0°", [](MainWindow& w) { control<QRadioButton>(w, "Option1").click(); }},
        {"180°", [](MainWindow& w) { control<QRadioButton>(w, "Option2").click(); }},
        {"90°", [](MainWindow& w) { control<QRadioButton>(w, "Option3").click(); }},
        {"-90°", [](MainWindow& w) { control<QRadioButton>(w, "Option4").click(); }},
        {"Vitesse ODB click", [](MainWindow& w) { control<QCheckBox>(w, "VODB").click(); }},
        {"letter on Vitesse ODB",
         [](MainWindow& w) { typeKey(control<QCheckBox>(w, "VODB"), Qt::Key_A, "a"); }},
        {"Enter on Vitesse ODB",
         [](MainWindow& w) { typeKey(control<QCheckBox>(w, "VODB"), Qt::Key_Return, "\r"); }},
    };
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.what);
        ScriptedUserInterface ui;
        MainWindow window(&ui);
        trigger.act(window);
        ASSERT_EQ(ui.openDialogs.size(), 1u);
        EXPECT_EQ(ui.openDialogs[0].filter, positionFileFilter());
        EXPECT_EQ(window.store().PointCount, 0);
    }
}

TEST(MainWindow, KeysOnVitesseOdbRedrawWithTheBoxAsItIs) {
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    auto& vodb = control<QCheckBox>(window, "VODB");
    typeKey(vodb, Qt::Key_A, "a");
    EXPECT_FALSE(vodb.isChecked()); // a letter does not tick the box, yet it redraws
    EXPECT_EQ(ui.openDialogs.size(), 1u);
    typeKey(vodb, Qt::Key_Shift, QString()); // no character: nothing runs
    typeKey(vodb, Qt::Key_Tab, "\t");        // moves the focus, no character typed
    EXPECT_EQ(ui.openDialogs.size(), 1u);
}

TEST(MainWindow, ControlsAreCopiedIntoTheViewStateBeforeACommand) {
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    control<QCheckBox>(window, "compteurchk").setChecked(false);
    control<QCheckBox>(window, "VODB").setChecked(true);
    control<QComboBox>(window, "Combo1").setEditText(QStringLiteral("3"));
    control<QComboBox>(window, "Combo2").setEditText(QStringLiteral("104"));
    control<QRadioButton>(window, "Option3").click();
    EXPECT_EQ(window.view().orientation, Orientation::Deg90);
    EXPECT_TRUE(window.view().obdSpeed);
    EXPECT_FALSE(window.view().dials);
    EXPECT_EQ(window.view().combo1Text, QStringLiteral("3"));
    EXPECT_EQ(window.view().combo2Text, QStringLiteral("104"));
    // The view state is shown back unchanged.
    EXPECT_EQ(control<QComboBox>(window, "Combo2").currentText(), QStringLiteral("104"));
    EXPECT_TRUE(control<QRadioButton>(window, "Option3").isChecked());
}

// With no log loaded, the log-tools window opens without a question, and each graph window says
// that a log is needed instead of opening empty.
TEST(MainWindow, WindowButtonsAskNothingWithoutALog) {
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    for (const char* name : {"Command11", "Command12", "Command13"})
        control<QPushButton>(window, name).click();
    const QString said = QStringLiteral("message: ") + NoLogForGraphMessage;
    EXPECT_EQ(ui.transcript, (QStringList{said, said})) << ui.transcript.join('\n').toStdString();
    EXPECT_EQ(window.store().PointCount, 0);
}

TEST(MainWindow, HoveringAMarkerWritesItsTextInTheInformationLine) {
    test::ScopedLocale locale("C");
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    Store& s = window.store();
    s.BrakeCount = 1;
    s.sizeMarkerTables();
    s.BrakeSpeed[1] = 118.254;
    s.BrakeLap[1] = 3;
    s.BrakeHasLap[1] = 1;
    sizePool(window.scene().brake, 1);
    ScenePicture& marker = window.scene().brake[1];
    marker.x = float(200 / PixelsPerUnitX);
    marker.y = float(100 / PixelsPerUnitY);
    marker.visible = true;
    window.scene().touch();

    auto& canvas = control<TrackCanvas>(window, "TrackCanvas");
    QMouseEvent move(QEvent::MouseMove, QPointF(205, 105), canvas.mapToGlobal(QPointF(205, 105)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &move);
    const QString text = control<QLabel>(window, "Label3").text();
    EXPECT_EQ(text, window.scene().infoText);
    EXPECT_TRUE(text.contains(QStringLiteral("km/h tour 3"))) << text.toStdString();
}

// The information line keeps what it says readable: a long path is cut in the middle of its
// folders, the file's name whole, with the whole text as a tooltip; the replay's speeds fit.
TEST(MainWindow, TheInformationLineCutsLongTextsInTheMiddleAndKeepsTheFileName) {
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    auto& label = control<QLabel>(window, "Label3");
    const QString path = QStringLiteral("Fichier des tours écrit : /home/pilote/Documents/Circuits/"
                                        "Saison 2026/Road America/juillet/roadamerica.resultat.txt");
    showInfoText(label, path);
    EXPECT_NE(label.text(), path);
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("Fichier des"))) << label.text().toStdString();
    EXPECT_TRUE(label.text().endsWith(QStringLiteral("/roadamerica.resultat.txt"))) << label.text().toStdString();
    EXPECT_TRUE(label.text().contains(QChar(0x2026)));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
    EXPECT_EQ(label.toolTip(), path);

    for (const QString& text : {QStringLiteral("V1=126km/h V2=113km/h"), QStringLiteral("V1=326km/h V2=313km/h")}) {
        showInfoText(label, text);
        EXPECT_EQ(label.text(), text);
        EXPECT_TRUE(label.toolTip().isEmpty());
    }
}

TEST(MainWindow, ClosingItEndsTheApplication) {
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    bool closed = false;
    QObject::connect(&window, &MainWindow::closed, [&] { closed = true; });
    window.show();
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(closed);
}

// Every state a button is drawn in: pressed, checked, default, flat, hovered, focused, in an
// active and in an inactive window.
TEST(MainWindow, ButtonsThatShareTheirFaceLookAsPlainButtonsInEveryState) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    struct State {
        const char* name;
        std::function<void(QPushButton&)> set;
    };
    const State states[] = {
        {"pressed", [](QPushButton& b) { b.setDown(true); }},
        {"checked", [](QPushButton& b) { b.setCheckable(true); b.setChecked(true); }},
        {"default", [](QPushButton& b) { b.setDefault(true); }},
        {"flat", [](QPushButton& b) { b.setFlat(true); }},
        {"hovered", [](QPushButton& b) { b.setAttribute(Qt::WA_Hover); b.setAttribute(Qt::WA_UnderMouse); }},
        {"focused", [](QPushButton& b) { b.setFocus(); }},
        {"plain", [](QPushButton&) {}},
    };
    for (const bool active : {true, false}) {
        for (const State& state : states) {
            SCOPED_TRACE(std::string(state.name) + (active ? " active" : " inactive"));
            QWidget window;
            window.resize(300, 100);
            QPalette palette = window.palette();
            palette.setColor(QPalette::Inactive, QPalette::Button, QColor(200, 120, 40));
            palette.setColor(QPalette::Active, QPalette::Button, QColor(40, 120, 200));
            window.setPalette(palette);
            SharedFaceButton shared(QStringLiteral("Charge"), &window);
            QPushButton plain(QStringLiteral("Charge"), &window);
            plain.move(0, 40);
            window.show();
            if (active) {
                window.activateWindow();
                QApplication::setActiveWindow(&window);
            }
            QImage images[2];
            int i = 0;
            for (QPushButton* button : {static_cast<QPushButton*>(&shared), &plain}) {
                button->setStyle(fusion.get());
                button->resize(97, 25);
                state.set(*button);
                images[i++] = button->grab().toImage();
            }
            EXPECT_EQ(images[0], images[1]);
        }
    }
}
