#include "commands/markercommands.h"

namespace tarvane {

// The marker texts and the lap display plug in here.
void survol_marqueur(Context&, PictureKind, int) {}
void affiche_tours(Context&) {}

} // namespace tarvane
