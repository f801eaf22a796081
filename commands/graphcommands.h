#pragma once

// The speed and acceleration graph windows' commands: opening (the curves computed afresh, then
// "Affiche tout"), "Affiche tout" and "Affiche sélection". Each window keeps its own scene, lap
// lists and box texts in a GraphState; the curves live in the store.

#include "analysis/curvegraph.h"
#include "commands/context.h"

#include <QStringList>

namespace tarvane {

inline const QString ChooseLapsMessage = QStringLiteral("vous devez chosir les tours");

struct GraphState {
    explicit GraphState(GraphKind kind) : kind(kind), scene(graphScene()) {}
    GraphKind kind;
    Scene scene;
    QStringList lapCodes;           // the lists of both boxes (Combo1, Combo2)
    QString combo1Text, combo2Text; // what the boxes say
};

// calcul_courbes, asking which reference line to use when split lines exist: Yes gives the start
// line, any other answer split line 1.
void prepare_courbes(Context& c);

inline const QString NoLogForGraphMessage =
    QStringLiteral("Aucun log n'est chargé : chargez un log (« Charge ») avant d'ouvrir un graphique.");

// Opening a graph window: prepare_courbes, then affiche_tout. With no log loaded, says so and
// returns false: the window does not open.
bool ouvre_graphique(Context& c, GraphState& graph);

// "Affiche tout": every lap of both cars, and both lap lists refilled with their codes.
void affiche_tout(const Store& store, GraphState& graph);

// "Affiche sélection": the laps whose codes are in the two boxes. A box that is empty or does not
// hold a whole number shows ChooseLapsMessage and leaves the drawing as it was.
void affiche_selection(const Store& store, GraphState& graph, UserInterface& ui);

} // namespace tarvane
