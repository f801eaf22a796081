#include "analysis/gearinference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarvane {

namespace {

// The product rounded to a 32-bit float, saturating instead of overflowing the conversion.
float toFloat(double value) {
    constexpr double Largest = std::numeric_limits<float>::max();
    if (value > Largest)
        return std::numeric_limits<float>::infinity();
    if (value < -Largest)
        return -std::numeric_limits<float>::infinity();
    return float(value);
}

// Marks a point whose top gear does not hold for the next 2 s: it keeps the previous gear.
constexpr std::uint8_t KeepPrevious = 0xFF;

} // namespace

int topGear(const std::array<float, capacity::Gears + 1>& gearSpeedKmh, double engineRpm, double speedKmh) {
    for (int g = capacity::Gears; g >= 1; --g) {
        const double expectedKmh = toFloat(double(gearSpeedKmh[g]) * engineRpm / 1000.0);
        if (0.75 * expectedKmh <= speedKmh && speedKmh <= 1.1 * expectedKmh)
            return g;
    }
    return 0;
}

void detectGears(Store& store, bool useObdSpeed) {
    const int n = store.PointCount;
    if (n <= 0)
        return;
    const auto& time = store.PointTime;
    const auto topAt = [&](int i) {
        const ChannelTable& channels = store.PointChannel;
        const auto p = std::size_t(i);
        const double speedKmh = useObdSpeed ? channels.value(p, ObdSpeedKey) : store.PointSpeed[p];
        return topGear(store.GearSpeed, channels.value(p, EngineSpeedKey), speedKmh);
    };

    // Backwards: a point's top gear holds when its run of equal top gears reaches the end of the
    // log, or when some point between it and the first point after the run lies more than 2 s
    // after it (the look-ahead stops at the first such point, so it never meets another gear).
    // laterMaxTime is the latest time over the points after i up to the first point after the run.
    std::vector<std::uint8_t> outcome(std::size_t(n) + 1);
    int nextTop = topAt(n);
    outcome[n] = std::uint8_t(nextTop);
    bool runReachesEnd = true;
    double laterMaxTime = 0;
    for (int i = n - 1; i >= 1; --i) {
        const int top = topAt(i);
        if (top == nextTop) {
            laterMaxTime = std::max(laterMaxTime, time[i + 1]);
        } else {
            runReachesEnd = false;
            laterMaxTime = time[i + 1];
        }
        const bool holds = runReachesEnd || laterMaxTime > time[i] + GearHoldSeconds;
        outcome[i] = top == 0 || holds ? std::uint8_t(top) : KeepPrevious;
        nextTop = top;
    }

    std::int16_t previous = 0; // no gear before the first point
    for (int i = 1; i <= n; ++i) {
        if (outcome[i] != KeepPrevious)
            previous = outcome[i];
        store.PointGear[i] = previous;
    }
}

} // namespace tarvane
