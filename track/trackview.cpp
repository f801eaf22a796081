#include "track/trackview.h"

#include "track/markerdetection.h"
#include "track/markerplacement.h"
#include "track/trackdrawing.h"

#include <xxhash.h>

#include <cstdint>
#include <vector>

namespace tarvane {

namespace {

// Everything the marker passes read, and the counts they left, hashed (XXH3: a long session's
// tables are megabytes, hashed at every redraw). Each piece is hashed with the hash of those before
// it as its seed.
class MarkerInputsHash {
  public:
    void add(std::int64_t value) { addBytes(&value, sizeof value); }
    // Elements 1..count of a table.
    template <typename T> void add(const std::vector<T>& table, int count) {
        add(count);
        if (count >= 1 && table.size() >= std::size_t(count) + 1)
            addBytes(table.data() + 1, sizeof(T) * std::size_t(count));
    }
    void addChannel(const ChannelTable& rows, int count, int key) {
        column_.assign(1, 0.0);
        for (int i = 1; i <= count && std::size_t(i) < rows.size(); ++i)
            column_.push_back(rows.value(std::size_t(i), key));
        add(column_, int(column_.size()) - 1);
    }
    std::uint64_t digest() const { return hash_ == 0 ? 1 : hash_; }

  private:
    void addBytes(const void* bytes, std::size_t size) { hash_ = XXH3_64bits_withSeed(bytes, size, hash_); }

    std::uint64_t hash_ = 0;
    std::vector<double> column_; // element 0 unused, as in the tables
};

std::uint64_t markerInputs(const Store& s, bool obdSpeed) {
    MarkerInputsHash h;
    h.add(obdSpeed ? 2 : 1);
    for (const int count :
         {s.PointCount, s.Point2Count, s.LapCount, int(s.LapCount1), s.BrakeCount, s.AccelCount, s.GLatCount})
        h.add(count);
    for (const auto* table : {&s.PointX, &s.PointY, &s.PointTime, &s.PointSpeed})
        h.add(*table, s.PointCount);
    for (const auto* table : {&s.Point2X, &s.Point2Y, &s.Point2Time, &s.Point2Speed})
        h.add(*table, s.Point2Count);
    if (obdSpeed) {
        h.addChannel(s.PointChannel, s.PointCount, ObdSpeedKey);
        h.addChannel(s.Point2Channel, s.Point2Count, ObdSpeedKey);
    }
    for (const auto* table : {&s.LapStart, &s.LapEnd})
        h.add(*table, s.LapCount);
    h.add(s.LapNumber, s.LapCount);
    return h.digest();
}

} // namespace

bool redessine_vue(Store& s, Orientation orientation, bool obdSpeed, Scene& scene) {
    if (s.PointCount <= 1)
        return false;
    const auto values = valeurs_dessin(s, orientation);
    if (!values)
        return false; // the previous picture stays
    enregistre_valeurs_dessin(s, *values);
    // The markers depend on the points, the lap rows and the speed used, not on the view: found
    // again only when one of them changed. They are found before the track is drawn, so that the
    // passes' working tables are gone before the segments are made (a long log's peak memory).
    if (markerInputs(s, obdSpeed) != s.MarkerInputs) {
        detecte_marqueurs(s, obdSpeed);
        s.MarkerInputs = markerInputs(s, obdSpeed);
    }
    dessine_piste(s, orientation, scene);
    // After the segments: the lateral ticks follow them.
    place_marqueurs(s, orientation, scene);
    partiels_devant(scene);
    scene.infoOrder = scene.bringToFront();
    scene.touch();
    return true;
}

} // namespace tarvane
