#pragma once

// The two speed dials of the replay window "Compteur": for each lap a needle, a red braking bar,
// a green acceleration bar and the speed in a label, all in the window's twips.

#include "analysis/replay.h"

#include <QString>

#include <array>
#include <vector>

namespace tarvane {

struct TwipRect {
    int left, top, width, height;
};

struct DialLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // twips
    bool visible = true;
};

// One dial as the window shows it.
struct DialFace {
    DialLine needle;
    DialLine brakeBar; // red: rises by the speed lost since the previous sample
    DialLine accelBar; // green: rises by the speed gained
    QString speedText;
};

struct DialsState {
    std::array<DialFace, 2> dials;
    // The window as designed, before any replay.
    static DialsState designed();
};

// The designed places of the window's shapes and labels, twips.
inline constexpr TwipRect DialCircles[2] = {{360, 120, 975, 900}, {1440, 120, 975, 900}};
inline constexpr TwipRect SpeedLabels[2] = {{480, 840, 735, 255}, {1560, 840, 735, 255}};

// Twips a bar rises per km/h of change, up to the designed top of the bars.
inline constexpr double BarTwipsPerKmh = 300.0 / 9.8;
inline constexpr double BarBottom = 960;
inline constexpr double BarTop = 240;

// The dials' scale: graduations every 50 km/h up to 250 km/h, where the needle stops.
inline constexpr double DialTopKmh = 250;
inline constexpr double DialGraduationKmh = 50;
// The graduations of dial 0 or 1: short strokes inside its circle, 0 km/h first.
std::vector<DialLine> graduations(int dial);

// How many samples of a replay span about one second of the first lap's recording (1 for a log of
// one fix a second).
int pas_compteurs(const std::vector<ReplaySample>& samples);

// The dials at sample `index` (0-based) of `samples`, from the state they were left in: the first
// dial follows the first lap's speed as interpolated, the second the second lap's whole km/h; the
// speed before the first sample counts as 0. The bars show the change from the sample `span`
// samples before (about one second: pas_compteurs), or from the first sample until then. A
// hidden bar keeps its ends.
DialsState etat_compteurs(const std::vector<ReplaySample>& samples, std::size_t index,
                          const DialsState& previous, int span = 1);

} // namespace tarvane
