#pragma once

// Runs a computed replay on the user-interface thread: a timer shows one sample per step and
// waits as long as the sample asks, so the window keeps repainting and can stop the replay.
// The pace follows the clock: the time a step takes to show is taken from its wait.

#include "analysis/dials.h"
#include "commands/course.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace tarvane {

class CompteurWindow;

class ReplayDriver : public QObject {
    Q_OBJECT

  public:
    // Milliseconds since the replay started, as the pace reads them.
    using Clock = std::function<qint64()>;

    // `dials`: the window the steps show their dials in, when the replay asks for them. Not owned.
    // `clock`: the steady clock of the machine unless given.
    ReplayDriver(Scene& scene, CompteurWindow& dials, QObject* parent, Clock clock = {});

    // Shows the first sample at once, then the next ones in turn.
    void start(Replay replay);
    // Ends the replay now, as its last step would: the information line cleared, the dials hidden.
    void stop();
    bool running() const { return running_; }
    // Samples shown so far in the running or last replay.
    std::size_t shown() const { return next_; }
    // How long the timer was last asked to wait before the next step, ms.
    int waitAsked() const { return waitAsked_; }
    // The step the timer runs once the wait is over: the next sample shown.
    void step();

  signals:
    void stepped();  // the dots and the information line changed
    void finished(); // the replay ended, at its last sample or stopped

  private:
    Scene& scene_;
    CompteurWindow& dials_;
    Replay replay_;
    DialsState dialsState_;
    int dialsSpan_ = 1; // samples over which the bars take the change of speed (about a second)
    std::size_t next_ = 0;
    bool running_ = false;
    QTimer timer_;
    QElapsedTimer steady_;
    Clock clock_;
    double dueMs_ = 0; // when the next step is due, ms after the start
    int waitAsked_ = 0;
};

} // namespace tarvane
