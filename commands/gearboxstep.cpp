#include "commands/gearboxstep.h"

namespace tarvane {

void etape_boite(Context& c, bool obdSpeedSeen) {
    // The gearbox table and the gear inference plug in here.
    (void)c;
    (void)obdSpeedSeen;
}

} // namespace tarvane
