#pragma once

// The points of one car as plain arrays, 1..count: log 1 is car 1, log 2 is car 2. The
// analyses that treat both cars alike (split timing, curves) read them through this.

#include "store/store.h"

namespace tarvane {

struct CarPoints {
    int count = 0;
    const double* x = nullptr; // m
    const double* y = nullptr;
    const double* speedKmh = nullptr; // GPS
    const double* timeSeconds = nullptr;
    const ChannelTable* channels = nullptr;

    // The OBD speed (channel 13) when obdSpeed, else the GPS speed, km/h.
    double speedAt(int i, bool obdSpeed) const {
        return obdSpeed ? channels->value(std::size_t(i), ObdSpeedKey) : speedKmh[i];
    }
};

inline CarPoints carPoints(const Store& s, int car) {
    if (car == 2)
        return {s.Point2Count,        s.Point2X.data(),    s.Point2Y.data(),
                s.Point2Speed.data(), s.Point2Time.data(), &s.Point2Channel};
    return {s.PointCount,        s.PointX.data(),    s.PointY.data(),
            s.PointSpeed.data(), s.PointTime.data(), &s.PointChannel};
}

} // namespace tarvane
