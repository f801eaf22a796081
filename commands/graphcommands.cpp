#include "commands/graphcommands.h"

#include "analysis/curves.h"

#include <optional>

namespace tarvane {

namespace {

std::optional<int> lapCodeIn(const QString& box) {
    bool ok = false;
    const int code = box.trimmed().toInt(&ok);
    return ok ? std::optional<int>(code) : std::nullopt;
}

} // namespace

void prepare_courbes(Context& c) {
    CurveReference reference = CurveReference::StartLine;
    if (c.store.SplitCount > 0 && c.ui.askYesNo(CurveReferenceQuestion) != Answer::Yes)
        reference = CurveReference::SplitLine1;
    calcul_courbes(c.store, c.view.obdSpeed, reference);
}

bool ouvre_graphique(Context& c, GraphState& graph) {
    if (c.store.PointCount == 0) {
        c.ui.message(NoLogForGraphMessage);
        return false;
    }
    prepare_courbes(c);
    affiche_tout(c.store, graph);
    return true;
}

void affiche_tout(const Store& store, GraphState& graph) {
    const std::vector<int> codes =
        dessine_graphique(store, graph.kind, graph.scene, [](int) { return true; });
    graph.lapCodes.clear();
    for (const int code : codes)
        graph.lapCodes.append(QString::number(code));
}

void affiche_selection(const Store& store, GraphState& graph, UserInterface& ui) {
    const std::optional<int> first = lapCodeIn(graph.combo1Text);
    const std::optional<int> second = lapCodeIn(graph.combo2Text);
    if (!first || !second) {
        ui.message(ChooseLapsMessage);
        return;
    }
    dessine_graphique(store, graph.kind, graph.scene,
                      [&](int code) { return code == *first || code == *second; });
}

} // namespace tarvane
