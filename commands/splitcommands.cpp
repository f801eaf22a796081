#include "commands/splitcommands.h"

namespace tarvane {

// The split-line editor, its file and the split timing plug in here.
void ajout_partiel(Context&) {}
void sauve_partiel(Context&) {}
void charge_partiel(Context&) {}
void imprime_partiel(Context&) {}
void partiel_souris_bas(Context&, double, double) {}
void partiel_souris_deplace(Context&, double, double) {}

} // namespace tarvane
