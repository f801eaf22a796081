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

void vitesse_odb(Context& c) {
    const auto refuse = [&c] {
        c.view.obdSpeed = false;
        c.ui.message(NoObdSpeedMessage);
    };
    const bool loaded = c.store.PointCount > 0;
    if (loaded && c.view.obdSpeed && !c.store.ObdSpeedSeen) {
        refuse(); // the drawing stays as it is
        return;
    }
    trace_circuit(c);
    // With no log loaded, trace_circuit has just loaded and drawn one.
    if (!loaded && c.view.obdSpeed && c.store.PointCount > 0 && !c.store.ObdSpeedSeen) {
        refuse();
        trace_circuit(c);
    }
}

} // namespace tarvane
