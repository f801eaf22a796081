#pragma once

// Split lines: drawn with the mouse, saved and loaded; "Imprime partiel" computes the splits.

#include "commands/context.h"

namespace tarvane {

void ajout_partiel(Context& c);  // "Ajout partiel": start drawing a new split line
void sauve_partiel(Context& c);  // "Sauve partiel"
void charge_partiel(Context& c); // "Charge partiel"
void imprime_partiel(Context& c); // "Imprime partiel": computes the split tables

// Mouse on the drawing area, in window units.
void partiel_souris_bas(Context& c, double x, double y);
void partiel_souris_deplace(Context& c, double x, double y);

} // namespace tarvane
