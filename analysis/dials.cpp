#include "analysis/dials.h"

#include "files/numbers.h"

#include <cmath>

namespace tarvane {

namespace {

// The designed bars: the braking bars inside the dials' outer sides, the acceleration bars
// outside them, both from y 960 up to 240.
constexpr double BrakeBarX[2] = {240, 2520};
constexpr double AccelBarX[2] = {120, 2640};
constexpr double BarBottom = 960;
constexpr double BarTop = 240;

DialLine bar(double x) {
    return {x, BarBottom, x, BarTop, true};
}

// The needle turns clockwise through 3 x 3.14 / 2 radians for 250 km/h, from the lower left at
// 0 km/h through straight up at 125 km/h.
DialLine needle(const TwipRect& dial, double angle) {
    const double half = dial.height / 2.0;
    return {dial.left + half, dial.top + half, dial.left + half * (1 - std::cos(angle)),
            dial.top + half * (1 - std::sin(angle)), true};
}

} // namespace

DialsState DialsState::designed() {
    DialsState state;
    state.dials[0].needle = {840, 600, 240, 600, true};
    state.dials[1].needle = {2040, 600, 1320, 600, true};
    for (int d = 0; d < 2; ++d) {
        state.dials[std::size_t(d)].brakeBar = bar(BrakeBarX[d]);
        state.dials[std::size_t(d)].accelBar = bar(AccelBarX[d]);
        state.dials[std::size_t(d)].speedText = QStringLiteral("Label5");
    }
    return state;
}

DialsState etat_compteurs(const std::vector<ReplaySample>& samples, std::size_t index,
                          const DialsState& previous) {
    DialsState state = previous;
    if (index >= samples.size())
        return state;
    const ReplaySample& now = samples[index];
    const double speeds[2] = {now.speed1, now.speed2};
    const double before[2] = {index > 0 ? samples[index - 1].speed1 : 0.0,
                              index > 0 ? samples[index - 1].speed2 : 0.0};
    const double angles[2] = {(3.14 * (3 * (speeds[0] / 250))) / 2 - 0.785,
                              speeds[1] / 250 * 3 * 3.14 / 2 - 0.785};
    for (std::size_t d = 0; d < 2; ++d) {
        DialFace& face = state.dials[d];
        face.brakeBar.visible = speeds[d] < before[d];
        if (face.brakeBar.visible)
            face.brakeBar.y2 = face.brakeBar.y1 - BarTwipsPerKmh * (before[d] - speeds[d]);
        face.accelBar.visible = index > 0 && speeds[d] > before[d];
        if (face.accelBar.visible)
            face.accelBar.y2 = face.accelBar.y1 + BarTwipsPerKmh * (before[d] - speeds[d]);
        face.speedText = QStringLiteral("%1%2")
                             .arg(d == 0 ? roundHalfEven(speeds[d]) : speeds[d], 0, 'f', 0)
                             .arg(d == 0 ? QStringLiteral(" ") : QStringLiteral("  "));
        face.needle = needle(DialCircles[d], angles[d]);
    }
    return state;
}

} // namespace tarvane
