#pragma once

// When no display can be reached or no platform plugin can be loaded, Qt ends the process
// with an abort while the application object is built. For the time it lives, this watch
// holds Qt's messages back and turns such an end into a clear French message on standard
// error and the exit status 1; afterwards the held messages go out as usual.

#include <QString>
#include <QtGlobal>

namespace tarvane {

class PlatformStartWatch {
  public:
    PlatformStartWatch();
    ~PlatformStartWatch();
    PlatformStartWatch(const PlatformStartWatch&) = delete;
    PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;

  private:
    QtMessageHandler previous_;
};

// The French message for a start that failed, from what Qt said (`qtMessages`) and the
// display variables of the environment.
QString platformFailureText(const QString& qtMessages, const QByteArray& display,
                            const QByteArray& waylandDisplay);

} // namespace tarvane
