#pragma once

// The markers on the track: the text shown when the mouse is over one, and "Go!".

#include "commands/context.h"

namespace tarvane {

// The mouse moved over marker `index` (1 and up) of `kind`: writes its text in the info line.
void survol_marqueur(Context& c, PictureKind kind, int index);

// "Go!": keeps only the markers of the two laps chosen in the lap selectors.
void affiche_tours(Context& c);

} // namespace tarvane
