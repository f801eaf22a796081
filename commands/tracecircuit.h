#pragma once

#include "commands/context.h"

namespace tarvane {

// "Trace", the orientation options and "Vitesse ODB": redraws the whole track view. With no
// log loaded it starts the log loader first.
void trace_circuit(Context& c);

} // namespace tarvane
