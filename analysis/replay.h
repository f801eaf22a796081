#pragma once

// The replay of two laps side by side ("Course"): both laps start together on the start line and
// move one recorded point per step, so the gap between their dots shows who is ahead after the
// same number of points. Everything is computed before the first move; a step only shows one
// sample.

#include "platform/viewstate.h"
#include "store/store.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvane {

struct ReplaySample {
    double x1 = 0, y1 = 0, speed1 = 0; // first lap: m, km/h as interpolated
    double x2 = 0, y2 = 0, speed2 = 0; // second lap: m, km/h rounded to a whole number
    // Top-left corners of the dots V1 and V2, window units, so that each dot is centred on its
    // sample as the track view draws it.
    double left1 = 0, top1 = 0, left2 = 0, top2 = 0;
    // How long this sample stays before the next step: half the recorded time from this sample
    // of the first lap to the next (twice the real speed), ms; the last sample keeps the wait of
    // the one before it, or 500 ms when it is the only one.
    double waitMs = 0;
};

// The last lap-table row that carries lap number `lap`, if any.
std::optional<int> ligne_du_tour(const Store& s, int lap);

// The samples of a replay of lap `lap1` (first dot) against lap `lap2` (second dot).
//
// Each lap is the last lap-table row with its number; a number above 99 reads log 2, a smaller one
// log 1. A second number that matches no row replays the first lap's row. The first lap gives one
// sample per point whose time lies within its row's start and end; the first sample is where it
// crosses the start line, and each later one lies one point further at the same share of its
// step. The second lap takes as many samples from its own start-line crossing on; past the end of
// its log it stays on the log's last point. Speeds are the OBD speed (channel 13) under
// `obdSpeed`, else the GPS speed. Dots are placed with the drawing values the track view left in
// the store, in `orientation`.
//
// Empty when no row carries `lap1` or the second lap's log holds no point: nothing moves. The
// crossing routines may raise StartX1 and the X of each lap's first point by 0.00001.
std::vector<ReplaySample> echantillons_course(Store& s, int lap1, int lap2, Orientation orientation,
                                              bool obdSpeed);

// The information line during a step: "V1=143km/h V2=138km/h".
QString texte_course(const ReplaySample& sample);

} // namespace tarvane
