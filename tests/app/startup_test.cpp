// The program's command line: the options, and a log given as argument, loaded as "Charge"
// loads the log chosen in its dialog.

#include "app/mainwindow.h"
#include "app/platformstartwatch.h"
#include "app/startarguments.h"
#include "tests/testsupport.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tarvane;

namespace {

using Action = StartArguments::Action;

struct ArgumentCase {
    const char* name;
    QStringList arguments;
    Action action;
    QString logPath;
    const char* errorPart; // nullptr: no error
};

class StartArgumentsTest : public testing::TestWithParam<ArgumentCase> {};

TEST_P(StartArgumentsTest, Parses) {
    const ArgumentCase& c = GetParam();
    const StartArguments parsed = parseStartArguments(c.arguments);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.logPath, c.logPath);
    if (c.errorPart != nullptr)
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.errorPart))) << parsed.error.toStdString();
    else
        EXPECT_TRUE(parsed.error.isEmpty());
}

const QString Log = QStringLiteral("/tmp/course.log.txt");

INSTANTIATE_TEST_SUITE_P(
    CommandLine, StartArgumentsTest,
    testing::Values(
        ArgumentCase{"Nothing", {}, Action::Run, {}, nullptr},
        ArgumentCase{"ALog", {Log}, Action::Run, Log, nullptr},
        // A missing file is for the load to report, over the window.
        ArgumentCase{"AMissingLog",
                     {QStringLiteral("absent.log.txt")},
                     Action::Run,
                     QStringLiteral("absent.log.txt"),
                     nullptr},
        ArgumentCase{"Help", {QStringLiteral("--help")}, Action::Help, {}, nullptr},
        ArgumentCase{"ShortHelpAfterALog", {Log, QStringLiteral("-h")}, Action::Help, {}, nullptr},
        ArgumentCase{"Version", {QStringLiteral("--version")}, Action::Version, {}, nullptr},
        ArgumentCase{"UnknownOption",
                     {QStringLiteral("--vitesse"), Log},
                     Action::Error,
                     {},
                     "option inconnue : --vitesse"},
        ArgumentCase{
            "UnknownShortOption", {Log, QStringLiteral("-x")}, Action::Error, {}, "option inconnue : -x"},
        ArgumentCase{"TwoLogs", {Log, QStringLiteral("b.log.txt")}, Action::Error, {}, "un seul fichier log"},
        ArgumentCase{"EmptyName", {QString()}, Action::Error, {}, "nom de fichier vide"},
        // After "--" every argument is a file name, even one that starts with a dash.
        ArgumentCase{"DashedNameAfterDoubleDash",
                     {QStringLiteral("--"), QStringLiteral("-essai.log.txt")},
                     Action::Run,
                     QStringLiteral("-essai.log.txt"),
                     nullptr},
        ArgumentCase{"HelpAfterDoubleDashIsAName",
                     {QStringLiteral("--"), QStringLiteral("--help")},
                     Action::Run,
                     QStringLiteral("--help"),
                     nullptr}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

TEST(StartArguments, HelpAndVersionAreFrench) {
    EXPECT_TRUE(startHelpText().startsWith(QStringLiteral("usage : tarvane [OPTION] [FICHIER.log.txt]\n")));
    EXPECT_TRUE(startHelpText().contains(QStringLiteral("affiche cette aide et quitte")));
    EXPECT_EQ(startVersionText(), QStringLiteral("Tarvane %1\n").arg(QStringLiteral(TARVANE_VERSION_TEXT)));
}

struct FailureCase {
    const char* name;
    const char* qtMessages;
    const char* display;
    const char* expectedPart;
};

class PlatformFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(PlatformFailureTest, SaysWhatIsMissingInFrench) {
    const FailureCase& c = GetParam();
    const QString text = platformFailureText(QString::fromUtf8(c.qtMessages), c.display, {});
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.expectedPart))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    QtMessages, PlatformFailureTest,
    testing::Values(
        FailureCase{"NoDisplayVariable",
                    "qt.qpa.xcb: could not connect to display \n"
                    "qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though it was "
                    "found.\n",
                    "",
                    "aucun affichage graphique n'est accessible (les variables DISPLAY et WAYLAND_DISPLAY "
                    "sont vides)"},
        FailureCase{
            "DisplayServerUnreachable", "qt.qpa.xcb: could not connect to display :99\n", ":99",
            "aucun affichage graphique n'est accessible (le serveur d'affichage «\u00a0:99\u00a0» ne répond pas)"},
        FailureCase{"UnknownPlugin",
                    "qt.qpa.plugin: Could not find the Qt platform plugin \"nulle\" in \"\"\n", ":0",
                    "module d'affichage de Qt «\u00a0nulle\u00a0»"},
        FailureCase{"PluginThatDoesNotLoad",
                    "qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though it was "
                    "found.\n",
                    ":0", "module d'affichage de Qt «\u00a0xcb\u00a0»"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A log of a few points with its laps file, and one whose engine speed brings the gearbox question.
struct Logs {
    QTemporaryDir dir;
    QString small, withEngineSpeed;
    Logs() {
        const QByteArray start = "?;?;?;ligne depart;0.00;-10.00;0\r\n?;?;?;ligne depart;0.00;10.00;0\r\n";
        const QByteArray laps = "0;-10;0;10;0;-10;0;10\r\n1;0'02''00;121;111;0;10:00:00;10:00:02\r\n";
        QByteArray plain = start, engine = start;
        const char* places[] = {"0;0", "100;0", "100;100", "0;100", "0;0"};
        for (int i = 0; i < 5; ++i) {
            const QByteArray line = QStringLiteral("1;2;%1;10:00:0%2;%3;120.5")
                                        .arg(10 * i)
                                        .arg(i)
                                        .arg(QLatin1String(places[i]))
                                        .toLatin1();
            plain += line + "\r\n";
            engine += line + ";12;" + QByteArray::number(3000 + 100 * i) + "\r\n";
        }
        small = test::writeFile(dir, QStringLiteral("small.log.txt"), plain);
        test::writeFile(dir, QStringLiteral("small.resultat.txt"), laps);
        withEngineSpeed = test::writeFile(dir, QStringLiteral("engine.log.txt"), engine);
        test::writeFile(dir, QStringLiteral("engine.resultat.txt"), laps);
    }
};

QStringList itemsOf(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// What a load leaves on the window and in the store, to compare two ways of loading.
struct Loaded {
    int points;
    int laps;
    QStringList lapItems;
    QStringList transcript;
    QString lastLogPath;
    bool operator==(const Loaded&) const = default;
};

Loaded loadedOn(MainWindow& window, const ScriptedUserInterface& ui) {
    QStringList transcript = ui.transcript;
    transcript.removeIf([](const QString& line) { return line.startsWith(QLatin1String("open:")); });
    return {window.store().PointCount, window.store().LapCount,
            itemsOf(*window.findChild<QComboBox*>(QStringLiteral("Combo1"))), transcript,
            window.view().lastLogPath};
}

} // namespace

TEST(StartLog, LoadsAsChargeDoesQuestionsIncluded) {
    test::ScopedLocale locale("C");
    Logs logs;
    for (const QString& log : {logs.small, logs.withEngineSpeed}) {
        SCOPED_TRACE(log.toStdString());
        ScriptedUserInterface byButton;
        byButton.openAnswers.push_back(log);
        MainWindow charged(&byButton);
        charged.findChild<QPushButton*>(QStringLiteral("Command1"))->click();

        ScriptedUserInterface byArgument;
        MainWindow started(&byArgument);
        started.openLog(log);

        EXPECT_TRUE(byArgument.openDialogs.empty());
        EXPECT_EQ(loadedOn(started, byArgument), loadedOn(charged, byButton));
        EXPECT_GE(started.store().PointCount, 5);
        EXPECT_EQ(itemsOf(*started.findChild<QComboBox*>(QStringLiteral("Combo1"))),
                  QStringList{QStringLiteral("1")});
        EXPECT_EQ(started.scene().revision, charged.scene().revision);
    }
    // The engine speed brings the gearbox question, as after "Charge".
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    window.openLog(logs.withEngineSpeed);
    EXPECT_FALSE(ui.questions.isEmpty());
}

TEST(StartLog, AMissingLogShowsTheLoadErrorOverTheEmptyWindow) {
    QTemporaryDir dir;
    ScriptedUserInterface ui;
    MainWindow window(&ui);
    window.openLog(QDir(dir.path()).filePath(QStringLiteral("absent.log.txt")));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("Erreur dans charge_fichier : ")))
        << ui.messages[0].toStdString();
    EXPECT_EQ(window.store().PointCount, 0);
    EXPECT_TRUE(itemsOf(*window.findChild<QComboBox*>(QStringLiteral("Combo1"))).isEmpty());
}
