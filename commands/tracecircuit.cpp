#include "commands/tracecircuit.h"

#include "commands/chargefichier.h"
#include "track/trackview.h"

namespace tarvane {

void trace_circuit(Context& c) {
    if (c.store.PointCount == 0)
        charge_fichier(c); // runs a complete draw of its own when it loads
    if (c.store.PointCount <= 1)
        return;
    redessine_vue(c.store, c.view.orientation, c.view.obdSpeed, c.scene);
}

} // namespace tarvane
