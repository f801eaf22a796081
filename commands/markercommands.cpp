#include "commands/markercommands.h"

#include "track/markertext.h"

#include <optional>

namespace tarvane {

namespace {

const QString ChooseLapsMessage = QStringLiteral("vous devez choir les tours");

std::optional<int> lapNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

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
    const auto lap1 = lapNumber(c.view.combo1Text);
    const auto lap2 = lapNumber(c.view.combo2Text);
    if (!lap1 || !lap2) {
        c.ui.message(ChooseLapsMessage);
        return;
    }
    const auto chosen = [&](int lap) { return lap == *lap1 || lap == *lap2; };
    const bool ticks = c.view.orientation == Orientation::Deg0;

    Scene& scene = c.scene;
    // The open slot, the last of each table, is never shown.
    for (int i = 1; i <= capacity::Markers; ++i) {
        const auto n = std::size_t(i);
        const bool glat = i < s.GLatCount && s.GLatPlaced[n] && chosen(s.GLatLap[n]);
        scene.glat[n].visible = glat;
        scene.glatTicks[n].visible = glat && ticks;
        scene.accel[n].visible = i < s.AccelCount && s.AccelPlaced[n] && chosen(s.AccelLap[n]);
        scene.brake[n].visible = i < s.BrakeCount && s.BrakePlaced[n] && chosen(s.BrakeLap[n]);
    }
    scene.touch();
}

} // namespace tarvane
