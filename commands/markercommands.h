#pragma once

// The markers on the track: the text shown when the mouse is over one, and "Go!".

#include "commands/context.h"

#include <optional>

namespace tarvane {

// The mouse moved over marker `index` (1 and up) of `kind`: writes its text in the info line.
void survol_marqueur(Context& c, PictureKind kind, int index);

// "Go!": keeps only the markers of the two laps chosen in the lap selectors.
void affiche_tours(Context& c);

// A lap selector's text as a lap number; nullopt when it is not a whole number (empty included).
std::optional<int> numero_tour(const QString& text);

// Shows exactly the closed acceleration and braking points with a position whose lap is `lap1`
// or `lap2`; with `lateral`, the lateral peaks likewise (their ticks only at 0 degrees).
void filtre_marqueurs(const Store& s, Orientation orientation, int lap1, int lap2, bool lateral,
                      Scene& scene);

} // namespace tarvane
