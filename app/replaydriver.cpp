#include "app/replaydriver.h"

#include "app/compteurwindow.h"

#include <algorithm>
#include <cmath>

namespace tarvane {

ReplayDriver::ReplayDriver(Scene& scene, CompteurWindow& dials, QObject* parent, Clock clock)
    : QObject(parent), scene_(scene), dials_(dials), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [this] { return steady_.elapsed(); };
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ReplayDriver::step);
}

void ReplayDriver::start(Replay replay) {
    stop();
    replay_ = std::move(replay);
    dialsSpan_ = pas_compteurs(replay_.samples);
    next_ = 0;
    running_ = true;
    dialsState_ = dials_.state();
    if (replay_.dials)
        dials_.show();
    steady_.start();
    dueMs_ = clock_();
    step();
}

void ReplayDriver::step() {
    if (!running_)
        return;
    if (next_ >= replay_.samples.size()) {
        stop();
        return;
    }
    const ReplaySample& sample = replay_.samples[next_];
    montre_echantillon(scene_, sample);
    if (replay_.dials) {
        dialsState_ = etat_compteurs(replay_.samples, next_, dialsState_, dialsSpan_);
        dials_.showState(dialsState_);
    }
    ++next_;
    emit stepped();
    // Each step is due a wait after the one before was due, whenever it was shown: a late step
    // waits less, so the replay keeps its pace; one later than its whole wait follows at once.
    dueMs_ += sample.waitMs;
    waitAsked_ = int(std::max<qint64>(0, std::llround(dueMs_) - clock_()));
    timer_.start(waitAsked_);
}

void ReplayDriver::stop() {
    timer_.stop();
    if (!running_)
        return;
    running_ = false;
    fin_course(scene_);
    dials_.hide();
    emit finished();
}

} // namespace tarvane
