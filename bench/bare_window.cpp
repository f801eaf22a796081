// The floor of the window's start and memory: a bare Qt window of the main window's size, shown
// and painted once, with the same probe as the application (TARVANE_QUIT_WHEN_SHOWN).

#include "app/startprobe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(783, 533); // the main window's client area
    window.show();
    if (tarvane::startProbeWanted())
        tarvane::quitOnceShown(window);
    return app.exec();
}
