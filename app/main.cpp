#include "app/mainwindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvane"));
    // The window is laid out to the pixel; a style with wide margins would clip its captions.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The application speaks French, and so do Qt's own dialogs when their translation is installed.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    tarvane::MainWindow window;
    // Closing the main window ends the application at once, whatever else is open.
    QObject::connect(&window, &tarvane::MainWindow::closed, &app, &QCoreApplication::quit);
    window.show();
    return app.exec();
}
