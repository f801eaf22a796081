#include "app/replaydriver.h"

#include "app/compteurwindow.h"

#include <algorithm>
#include <cmath>

namespace tarvane {

ReplayDriver::ReplayDriver(Scene& scene, CompteurWindow& dials, QObject* parent)
    : QObject(parent), scene_(scene), dials_(dials) {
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
    clock_.start();
    dueMs_ = 0;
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
    dueMs_ += sample.waitMs;
    timer_.start(int(std::max<qint64>(0, std::llround(dueMs_) - clock_.elapsed())));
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
