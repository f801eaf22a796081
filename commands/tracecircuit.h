#pragma once

#include "commands/context.h"

namespace tarvane {

// "Trace" and the orientation options: redraws the whole track view. With no log loaded it
// starts the log loader first.
void trace_circuit(Context& c);

inline const QString NoObdSpeedMessage = QStringLiteral(
    "Ce log ne contient pas de vitesse ODB (voie 13) : la case « Vitesse ODB » reste décochée.");

// "Vitesse ODB": redraws as trace_circuit does, with the OBD speed when the box is ticked. A log
// that holds no OBD speed would lose every marker: the user is told, and the box is unticked.
void vitesse_odb(Context& c);

} // namespace tarvane
