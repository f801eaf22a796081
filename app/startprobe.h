#pragma once

// For the start benchmark: when TARVANE_QUIT_WHEN_SHOWN is set, a window that has been shown and
// painted once prints its process's resident memory ("rss_kb=N") on standard output and ends the
// application. Header only, so that a bare Qt program measured beside the application uses the
// very same probe and links nothing more.

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace tarvane {

inline bool startProbeWanted() {
    return qEnvironmentVariableIsSet("TARVANE_QUIT_WHEN_SHOWN");
}

// Resident memory of this process, kB; 0 when it cannot be read.
inline long residentKilobytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Once `window` is exposed and the events of its first paint are handled, prints the resident
// memory and quits.
inline void quitOnceShown(QWidget& window) {
    auto* timer = new QTimer(&window);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, &window, [timer, &window] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        timer->stop();
        QCoreApplication::processEvents(); // the first paint
        std::printf("rss_kb=%ld\n", residentKilobytes());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    timer->start();
}

} // namespace tarvane
