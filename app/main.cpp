#include "app/applicationicon.h"
#include "app/mainwindow.h"
#include "app/platformstartwatch.h"
#include "app/startarguments.h"
#include "app/startprobe.h"
#include "commands/userfolder.h"
#include "files/logreadahead.h"
#include "platform/decimalmark.h"
#include "platform/qt/designunits.h"
#include "platform/qt/frenchdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <optional>

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// An installed program works in the user's folder: split lines, gearbox files and subtitles
// are written there, and the file dialogs start there. Returns what went wrong, in French.
std::optional<QString> enterUserFolder() {
    const auto samples = tarvane::installedSamplesFolder(QCoreApplication::applicationDirPath());
    if (!samples)
        return std::nullopt; // run from the build folder: the program's own folder
    const QString folder = tarvane::userFolderIn(tarvane::documentsFolder());
    if (const auto error = tarvane::prepareUserFolder(folder, *samples))
        return error;
    if (!QDir::setCurrent(folder))
        return QStringLiteral("impossible d'entrer dans le dossier «\u00a0%1\u00a0»")
            .arg(QDir::toNativeSeparators(folder));
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // The user's decimal mark, read once for the whole session.
    tarvane::setDecimalSeparator(tarvane::decimalSeparatorFromEnvironment());
    // --help and --version answer on the terminal before anything needs a display.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const auto early = tarvane::parseStartArguments(rawArguments);
    if (early.action == tarvane::StartArguments::Action::Help) {
        print(stdout, tarvane::startHelpText());
        return 0;
    }
    if (early.action == tarvane::StartArguments::Action::Version) {
        print(stdout, tarvane::startVersionText());
        return 0;
    }

    // A log given as argument is read on a second thread while Qt starts and the window is made.
    std::optional<tarvane::LogReadAhead> readAhead;
    if (early.action == tarvane::StartArguments::Action::Run && !early.logPath.isEmpty())
        readAhead.emplace(QFileInfo(early.logPath).absoluteFilePath());

    std::optional<tarvane::PlatformStartWatch> watch(std::in_place);
    QApplication app(argc, argv);
    watch.reset();
    QApplication::setApplicationName(QStringLiteral("Tarvane"));
    QApplication::setApplicationVersion(QStringLiteral(TARVANE_VERSION_TEXT));
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvane"));
    QApplication::setWindowIcon(tarvane::applicationIcon());
    // Qt's own dialogs and lists speak in the windows' face too, so one face is loaded for all.
    QApplication::setFont(tarvane::designedControlFont());

    // Qt has taken its own options (-platform, -style ...); the rest is ours.
    const auto start = tarvane::parseStartArguments(app.arguments().mid(1));
    if (start.action == tarvane::StartArguments::Action::Error) {
        print(stderr, QStringLiteral("tarvane : %1\nEssayez «\u00a0tarvane --help\u00a0».\n").arg(start.error));
        return 2;
    }
    if (start.action != tarvane::StartArguments::Action::Run) {
        print(stdout, start.action == tarvane::StartArguments::Action::Help ? tarvane::startHelpText()
                                                                            : tarvane::startVersionText());
        return 0;
    }
    // A relative name is the user's, from the folder the program was started in.
    const QString logPath = start.logPath.isEmpty() ? QString() : QFileInfo(start.logPath).absoluteFilePath();
    const auto folderProblem = enterUserFolder();

    // The window is laid out to the pixel; a style with wide margins would clip its captions.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The application speaks French, and so do Qt's own dialogs when their translation is installed.
    QTranslator qtTranslator;
    tarvane::installFrenchDialogs(qtTranslator);

    tarvane::MainWindow window;
    // Closing the main window ends the application at once, whatever else is open.
    QObject::connect(&window, &tarvane::MainWindow::closed, &app, &QCoreApplication::quit);
    window.show();
    // Once the window is on the screen, so that a message of the load shows over it.
    QTimer::singleShot(0, &window, [&window, folderProblem, logPath, &readAhead] {
        if (folderProblem)
            window.ui().message(
                QStringLiteral("Le dossier de travail de Tarvane n'a pas pu être préparé : %1")
                    .arg(*folderProblem));
        if (!logPath.isEmpty())
            window.openLog(logPath, readAhead ? &*readAhead : nullptr);
        readAhead.reset();
        // The start benchmark's probe: the window shown and painted, with the log when one is given.
        if (tarvane::startProbeWanted())
            tarvane::quitOnceShown(window);
    });
    return app.exec();
}
