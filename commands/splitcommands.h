#pragma once

// Split lines: drawn with the mouse, saved and loaded; "Imprime partiel" computes the splits.

#include "commands/context.h"

namespace tarvane {

inline const QString SplitLineFileFilter = QStringLiteral("Log Tarvane files (*.ini)|*.ini");

void ajout_partiel(Context& c);   // "Ajout partiel": start drawing a new split line
void sauve_partiel(Context& c);   // "Sauve partiel": NAME.ini in the current folder
void charge_partiel(Context& c);  // "Charge partiel"
void imprime_partiel(Context& c); // "Imprime partiel": computes the split tables

// Mouse on the drawing area, in window units.
void partiel_souris_bas(Context& c, double x, double y);
void partiel_souris_deplace(Context& c, double x, double y);

// Loads the split lines of `path` as "Charge partiel" does once a file is chosen: a failure
// shows "Erreur dans charge_fichier : " and its description, and keeps what was read.
bool loadSplitLines(Context& c, const QString& path);

} // namespace tarvane
