#include "commands/tracecircuit.h"

#include "commands/chargefichier.h"
#include "commands/markercommands.h"
#include "track/trackview.h"

namespace tarvane {

void trace_circuit(Context& c) {
    if (c.store.PointCount == 0)
        charge_fichier(c); // runs a complete draw of its own when it loads
    if (c.store.PointCount <= 1)
        return;
    redessine_vue(c.store, c.view.orientation, c.view.obdSpeed, c.scene);
    if (c.view.goLaps)
        filtre_marqueurs(c.store, c.view.orientation, c.view.goLaps->first, c.view.goLaps->second, true, c.scene);
}

bool odb_sans_voie(Context& c) {
    if (!c.view.obdSpeed || c.store.PointCount == 0 || c.store.ObdSpeedSeen)
        return false;
    c.view.obdSpeed = false;
    c.ui.message(NoObdSpeedMessage);
    return true;
}

void vitesse_odb(Context& c) {
    if (c.store.PointCount > 0 && odb_sans_voie(c))
        return; // the drawing stays as it is
    // With no log loaded, trace_circuit loads one, which unticks the box when it has no OBD speed.
    trace_circuit(c);
}

} // namespace tarvane
