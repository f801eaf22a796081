#pragma once

// The laps of log 1 found by its crossings of the start line alone, as the laps-file generation
// needs them: the start line becomes split line 1, and the split tables of car 1 receive each
// lap's time, highest speed and highest braking deceleration under split 1.

#include "files/lapsfilewriter.h"
#include "store/store.h"

#include <vector>

namespace tarvane {

struct LapDetection {
    // Complete laps, the latest first (laps 1 to SplitLapCount1 - 1).
    std::vector<GeneratedLap> lapsLatestFirst;
    // The lap tables hold 500 laps: detection stopped at the crossing that ended lap 500, so that
    // nothing was written beyond them (laps 1 to 499 are complete).
    bool stoppedAtTableEnd = false;
};

// Sets SplitCount to 1 with split line 1 = the start line, clears split 1 of SplitTime, SplitVmax
// and SplitGmax for cars 1 and 2, then times every lap of log 1 between consecutive crossings of
// the start line. A step of more than 2 s abandons the lap under way; the next crossing starts it
// again. `obdSpeed`: the highest speed comes from the OBD channel (key 13) instead of the GPS.
LapDetection detecte_tours(Store& store, bool obdSpeed);

} // namespace tarvane
