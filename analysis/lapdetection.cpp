#include "analysis/lapdetection.h"

#include "geometry/geometry.h"

#include <array>

namespace tarvane {

namespace {
constexpr double LapBreakSeconds = 2.0; // a longer step is a gap in the recording
constexpr double Gravity = 9.81;        // m/s^2
constexpr double KmhPerMs = 3.6;
} // namespace

LapDetection detecte_tours(Store& s, bool obdSpeed) {
    LapDetection result;

    s.SplitCount = 1;
    s.SplitX1[1] = s.StartX1;
    s.SplitY1[1] = s.StartY1;
    s.SplitX2[1] = s.StartX2;
    s.SplitY2[1] = s.StartY2;
    for (int car = 1; car <= 2; ++car) {
        for (int lap = 1; lap <= capacity::Laps; ++lap) {
            s.SplitTime(car, 1, lap) = 0;
            s.SplitVmax(car, 1, lap) = 0;
            s.SplitGmax(car, 1, lap) = 0;
        }
    }
    // Start and end times of day of each lap (0: not set).
    std::array<double, capacity::Laps + 1> lapStart{}, lapEnd{};

    int split = 0; // 0: no lap under way; 1: a lap is being timed from the start line
    int lap = 1;
    for (int j = 2; j <= s.PointCount; ++j) {
        const double dt = s.PointTime[j] - s.PointTime[j - 1];
        // Copies of the positions; the split line's first X is passed as stored, so that a
        // vertical start line is widened once and stays so, as in the split timing.
        double x1 = s.PointX[j - 1];
        const bool crosses = coupe_segments(x1, s.PointY[j - 1], s.PointX[j], s.PointY[j], s.SplitX1[1],
                                            s.SplitY1[1], s.SplitX2[1], s.SplitY2[1]);
        if (crosses) {
            double x1Copy = s.PointX[j - 1];
            // Share of the step that lies before the line: the lap that ends here gets that
            // share of the step's time, the lap that begins here gets the rest.
            const double before =
                instant_passage(x1Copy, s.PointY[j - 1], s.PointX[j], s.PointY[j], s.SplitX1[1], s.SplitY1[1],
                                s.SplitX2[1], s.SplitY2[1], s.PointSpeed[j - 1], s.PointSpeed[j]);
            if (lapStart[lap] == 0)
                lapStart[lap] = s.PointTime[j];
            if (split != 0) {
                s.SplitTime(1, split, lap) += before * dt;
                lapEnd[lap] = s.PointTime[j];
                if (lap == capacity::Laps) {
                    // Lap 500 has just ended: a lap 501 has no room in the tables.
                    result.stoppedAtTableEnd = true;
                    break;
                }
                lapStart[lap + 1] = s.PointTime[j];
                ++lap;
            }
            split = 1;
            s.SplitTime(1, split, lap) = (1.0 - before) * dt;
        } else {
            s.SplitTime(1, split, lap) += dt;
        }

        if (dt > LapBreakSeconds) {
            s.SplitTime(1, split, lap) = 0;
            split = 0;
        } else if (split != 0) {
            const double speed = obdSpeed ? s.PointChannel[j][ObdSpeedKey] : s.PointSpeed[j];
            if (speed > s.SplitVmax(1, split, lap))
                s.SplitVmax(1, split, lap) = speed;
            // Two fixes with the same time of day give no deceleration (it would divide by 0).
            if (dt != 0) {
                const double decelG = (s.PointSpeed[j - 1] - s.PointSpeed[j]) / dt / Gravity / KmhPerMs;
                if (decelG > s.SplitGmax(1, split, lap))
                    s.SplitGmax(1, split, lap) = decelG;
            }
        }
    }
    // A stop at the table end leaves lap 500 ended but not written: 499 complete laps.
    s.SplitLapCount1 = static_cast<std::int16_t>(lap);

    for (int k = lap - 1; k >= 1; --k) {
        result.lapsLatestFirst.push_back(
            GeneratedLap{k, s.SplitTime(1, 1, k), s.SplitVmax(1, 1, k), lapStart[k], lapEnd[k]});
    }
    return result;
}

} // namespace tarvane
