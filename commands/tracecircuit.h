#pragma once

#include "commands/context.h"

namespace tarvane {

// "Trace" and the orientation options: redraws the whole track view. With no log loaded it
// starts the log loader first.
void trace_circuit(Context& c);

inline const QString NoObdSpeedMessage = QStringLiteral(
    "Ce log ne contient pas de vitesse ODB (voie 13) : la case «\u00a0Vitesse ODB\u00a0» reste décochée.");

// With "Vitesse ODB" ticked and a loaded log that holds no OBD speed: unticks the box, says so and
// returns true (every speed would read 0). False, and nothing done, otherwise.
bool odb_sans_voie(Context& c);

// "Vitesse ODB": redraws as trace_circuit does, with the OBD speed when the box is ticked. A log
// that holds no OBD speed would lose every marker: the user is told, and the box is unticked.
void vitesse_odb(Context& c);

} // namespace tarvane
