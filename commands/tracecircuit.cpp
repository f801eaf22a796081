#include "commands/tracecircuit.h"

#include "commands/chargefichier.h"

namespace tarvane {

void trace_circuit(Context& c) {
    if (c.store.PointCount == 0)
        charge_fichier(c); // runs a complete draw of its own when it loads
    if (c.store.PointCount <= 1)
        return;
    // The drawing of the track (bounds, scale, segments, start and finish lines, markers)
    // plugs in here.
}

} // namespace tarvane
