#include "commands/markercommands.h"

#include "track/markertext.h"

#include <optional>

namespace tarvane {

namespace {

const QString ChooseLapsMessage = QStringLiteral("vous devez choir les tours");

} // namespace

std::optional<int> numero_tour(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void filtre_marqueurs(const Store& s, Orientation orientation, int lap1, int lap2, bool lateral,
                      Scene& scene) {
    const auto chosen = [&](int lap) { return lap == lap1 || lap == lap2; };
    const bool ticks = orientation == Orientation::Deg0;
    // The open slot, the last of each table, is never shown.
    for (int i = 1; i <= capacity::Markers; ++i) {
        const auto n = std::size_t(i);
        if (lateral) {
            const bool glat = i < s.GLatCount && s.GLatPlaced[n] && chosen(s.GLatLap[n]);
            scene.glat[n].visible = glat;
            scene.glatTicks[n].visible = glat && ticks;
        }
        scene.accel[n].visible = i < s.AccelCount && s.AccelPlaced[n] && chosen(s.AccelLap[n]);
        scene.brake[n].visible = i < s.BrakeCount && s.BrakePlaced[n] && chosen(s.BrakeLap[n]);
    }
    scene.touch();
}

void survol_marqueur(Context& c, PictureKind kind, int index) {
    if (index < 1 || index > capacity::Markers)
        return; // the legend pictures show nothing
    // Only the information line changes: the track is not repainted for a hover.
    c.scene.infoText = texte_marqueur(c.store, kind, index);
}

void affiche_tours(Context& c) {
    const Store& s = c.store;
    if (s.PointCount == 0)
        return;
    if (c.view.combo1Text.isEmpty() || c.view.combo2Text.isEmpty()) {
        c.ui.message(ChooseLapsMessage);
        return;
    }
    // A selector text that is no whole number chooses nothing: the same message, nothing changes.
    const auto lap1 = numero_tour(c.view.combo1Text);
    const auto lap2 = numero_tour(c.view.combo2Text);
    if (!lap1 || !lap2) {
        c.ui.message(ChooseLapsMessage);
        return;
    }
    filtre_marqueurs(s, c.view.orientation, *lap1, *lap2, true, c.scene);
}

} // namespace tarvane
