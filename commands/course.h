#pragma once

// "Course": the replay of the two laps chosen in the lap selectors. The command checks the
// selectors, narrows the acceleration and braking markers to the two laps and computes every
// sample; whoever runs the replay then shows one sample per step and ends it.

#include "analysis/replay.h"
#include "commands/context.h"

#include <optional>
#include <vector>

namespace tarvane {

inline const QString ChooseReplayLapsMessage = QStringLiteral("vous devez chosir les tours");

struct Replay {
    std::vector<ReplaySample> samples; // empty when the first lap matches no row: nothing moves
    bool dials = false;                // "Compteur" was ticked: the dials window follows the steps
};

// Starts a replay: nullopt when no log is loaded, or (with the message "vous devez chosir les
// tours") when a selector's text is empty or not a whole number.
std::optional<Replay> course(Context& c);

// One step: V1 and V2 moved to the sample's places, shown and brought to the front, and the speeds
// in the information line. Only the dots are marked as changed.
void montre_echantillon(Scene& scene, const ReplaySample& sample);

// The end of a replay: the information line is cleared; the dots stay where they are.
void fin_course(Scene& scene);

} // namespace tarvane
