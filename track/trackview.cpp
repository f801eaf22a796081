#include "track/trackview.h"

#include "track/markerdetection.h"
#include "track/markerplacement.h"
#include "track/trackdrawing.h"

#include <functional>
#include <string_view>

namespace tarvane {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// Elements 1..count of a table, as bytes.
template <typename T> std::uint64_t hashOf(const std::vector<T>& table, int count) {
    if (count < 1 || table.size() < std::size_t(count) + 1)
        return 0;
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(table.data() + 1), sizeof(T) * std::size_t(count)));
}

std::uint64_t hashOfChannel(const std::vector<ChannelRow>& rows, int count, int key) {
    std::uint64_t h = 0;
    for (int i = 1; i <= count && std::size_t(i) < rows.size(); ++i)
        h = mix(h, std::hash<double>()(rows[std::size_t(i)][std::size_t(key)]));
    return h;
}

// Everything the marker passes read, and the counts they left.
std::uint64_t markerInputs(const Store& s, bool obdSpeed) {
    std::uint64_t h = mix(obdSpeed ? 2 : 1, std::uint64_t(s.PointCount));
    for (const int count :
         {s.Point2Count, s.LapCount, int(s.LapCount1), s.BrakeCount, s.AccelCount, s.GLatCount})
        h = mix(h, std::uint64_t(std::uint32_t(count)));
    for (const auto* table : {&s.PointX, &s.PointY, &s.PointTime, &s.PointSpeed})
        h = mix(h, hashOf(*table, s.PointCount));
    for (const auto* table : {&s.Point2X, &s.Point2Y, &s.Point2Time, &s.Point2Speed})
        h = mix(h, hashOf(*table, s.Point2Count));
    if (obdSpeed) {
        h = mix(h, hashOfChannel(s.PointChannel, s.PointCount, ObdSpeedKey));
        h = mix(h, hashOfChannel(s.Point2Channel, s.Point2Count, ObdSpeedKey));
    }
    for (const auto* table : {&s.LapStart, &s.LapEnd})
        h = mix(h, hashOf(*table, s.LapCount));
    h = mix(h, hashOf(s.LapNumber, s.LapCount));
    return h == 0 ? 1 : h;
}

} // namespace

bool redessine_vue(Store& s, Orientation orientation, bool obdSpeed, Scene& scene) {
    if (s.PointCount <= 1)
        return false;
    const auto values = valeurs_dessin(s, orientation);
    if (!values)
        return false; // the previous picture stays
    enregistre_valeurs_dessin(s, *values);
    dessine_piste(s, orientation, scene);
    // After the segments: the lateral ticks follow them. The markers depend on the points, the
    // lap rows and the speed used, not on the view: found again only when one of them changed.
    if (markerInputs(s, obdSpeed) != s.MarkerInputs) {
        detecte_marqueurs(s, obdSpeed);
        s.MarkerInputs = markerInputs(s, obdSpeed);
    }
    place_marqueurs(s, orientation, scene);
    scene.infoOrder = scene.bringToFront();
    scene.touch();
    return true;
}

} // namespace tarvane
