#pragma once

// The gear engaged at each point of log 1, inferred from the ratio of road speed to engine speed
// with the gearbox table (GearSpeed: km/h at 1000 rpm in gears 1 to 6).

#include "store/store.h"

namespace tarvane {

// Seconds a new top gear must hold before it becomes the point's gear.
inline constexpr double GearHoldSeconds = 2.0;

// The highest gear g (1 to 6) whose band fits the point, 0 when none does. The expected speed
// GearSpeed(g) x rpm / 1000 is rounded to a 32-bit float; the gear fits when
// 0.75 x expected <= speed <= 1.1 x expected, both bounds included.
int topGear(const std::array<float, capacity::Gears + 1>& gearSpeedKmh, double engineRpm, double speedKmh);

// Fills PointGear(1) to PointGear(PointCount). The speed of a point is its OBD speed (channel 13)
// when `useObdSpeed`, else its GPS speed; the engine speed is channel 12. A point takes its top
// gear when every point from it up to 2 s later (in file order, until the first point beyond)
// has that same top gear, else it keeps the previous point's gear; no top gear gives 0.
// Linear in PointCount whatever the sampling rate.
void detectGears(Store& store, bool useObdSpeed);

} // namespace tarvane
