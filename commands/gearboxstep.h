#pragma once

#include "commands/context.h"

namespace tarvane {

// Last step of a log load that carries engine speed: the gearbox table, then the gear of every
// point. `obdSpeedSeen`: the load saw the OBD speed channel, which the gear inference then uses.
void etape_boite(Context& c, bool obdSpeedSeen);

} // namespace tarvane
