#include "analysis/dials.h"

#include "files/numbers.h"
#include "geometry/onesecondspan.h"

#include <algorithm>
#include <cmath>

namespace tarvane {

namespace {

// The designed bars: the braking bars inside the dials' outer sides, the acceleration bars
// outside them, both from y 960 up to 240.
constexpr double BrakeBarX[2] = {240, 2520};
constexpr double AccelBarX[2] = {120, 2640};

DialLine bar(double x) {
    return {x, BarBottom, x, BarTop, true};
}

// The needle turns clockwise through 3 x 3.14 / 2 radians for 250 km/h, from the lower left at
// 0 km/h through straight up at 125 km/h; `from` and `to` are shares of the radius.
DialLine needle(const TwipRect& dial, double angle, double from = 0, double to = 1) {
    const double half = dial.height / 2.0;
    return {dial.left + half * (1 - from * std::cos(angle)), dial.top + half * (1 - from * std::sin(angle)),
            dial.left + half * (1 - to * std::cos(angle)), dial.top + half * (1 - to * std::sin(angle)), true};
}

double angleOf(double kmh) {
    // The needle stops at the last graduation: a faster car does not turn it on towards 0.
    const double shown = std::clamp(kmh, 0.0, DialTopKmh);
    return (3.14 * (3 * (shown / 250))) / 2 - 0.785;
}

// A bar's upper end: `kmh` of change above its lower end, no higher than the designed top.
double barEnd(double kmh) {
    return std::max(BarTop, BarBottom - BarTwipsPerKmh * kmh);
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

std::vector<DialLine> graduations(int dial) {
    std::vector<DialLine> ticks;
    for (double kmh = 0; kmh <= DialTopKmh; kmh += DialGraduationKmh)
        ticks.push_back(needle(DialCircles[dial], angleOf(kmh), 0.82, 1.0));
    return ticks;
}

int pas_compteurs(const std::vector<ReplaySample>& samples) {
    // Each sample stays half its recorded time: the recording's times, from the waits.
    std::vector<double> times(samples.size() + 1);
    for (std::size_t n = 1; n < samples.size(); ++n)
        times[n + 1] = times[n] + 2 * samples[n - 1].waitMs / 1000.0;
    return pas_une_seconde(times.data(), int(samples.size()));
}

DialsState etat_compteurs(const std::vector<ReplaySample>& samples, std::size_t index,
                          const DialsState& previous, int span) {
    DialsState state = previous;
    if (index >= samples.size())
        return state;
    const ReplaySample& now = samples[index];
    const double speeds[2] = {now.speed1, now.speed2};
    // The sample about one second before (the first one until then).
    const std::size_t back = std::min(index, std::size_t(std::max(span, 1)));
    const ReplaySample& then = samples[index - back];
    const double before[2] = {index > 0 ? then.speed1 : 0.0, index > 0 ? then.speed2 : 0.0};
    const double angles[2] = {angleOf(speeds[0]), angleOf(speeds[1])};
    for (std::size_t d = 0; d < 2; ++d) {
        DialFace& face = state.dials[d];
        face.brakeBar.visible = speeds[d] < before[d];
        if (face.brakeBar.visible)
            face.brakeBar.y2 = barEnd(before[d] - speeds[d]);
        face.accelBar.visible = index > 0 && speeds[d] > before[d];
        if (face.accelBar.visible)
            face.accelBar.y2 = barEnd(speeds[d] - before[d]);
        face.speedText = QStringLiteral("%1%2")
                             .arg(d == 0 ? roundHalfEven(speeds[d]) : speeds[d], 0, 'f', 0)
                             .arg(d == 0 ? QStringLiteral(" ") : QStringLiteral("  "));
        face.needle = needle(DialCircles[d], angles[d]);
    }
    return state;
}

} // namespace tarvane
