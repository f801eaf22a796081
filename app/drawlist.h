#pragma once

// The draw list of a scene: its visible elements in the order they are painted, turned into
// logical pixels and grouped into batches of one pen, colour or picture, consecutive track
// segments that fall within one device pixel merged into one line. Built without painting, kept
// in the scene (Scene::paintCache) and rebuilt only when what it was built for changes.

#include "platform/scene.h"

#include <QImage>
#include <QLineF>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QTransform>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarvane {

// Logical pixels (15 twips each) per window unit.
inline constexpr double PixelsPerUnitX = TwipsPerUnitX / TwipsPerPixel;
inline constexpr double PixelsPerUnitY = TwipsPerUnitY / TwipsPerPixel;

// Logical pixels per unit of `scene` as its window draws it: its twips per unit, grown with the
// window.
inline double pixelsPerUnitX(const Scene& scene) {
    return scene.twipsPerUnitX * scene.viewScaleX / TwipsPerPixel;
}
inline double pixelsPerUnitY(const Scene& scene) {
    return scene.twipsPerUnitY * scene.viewScaleY / TwipsPerPixel;
}
inline QPointF unitsToPixels(const Scene& scene, double xUnits, double yUnits) {
    return {xUnits * pixelsPerUnitX(scene), yUnits * pixelsPerUnitY(scene)};
}
inline QPointF pixelsToUnits(const Scene& scene, QPointF pixels) {
    return {pixels.x() / pixelsPerUnitX(scene), pixels.y() / pixelsPerUnitY(scene)};
}
// Where a picture or a dot `sidePixels` wide, whose top-left corner the scene puts at (x, y)
// units, is painted: its centre moves with a larger window, its size stays.
inline QPoint picturePlace(const Scene& scene, double xUnits, double yUnits, int sidePixels) {
    const QPointF corner = unitsToPixels(scene, xUnits, yUnits);
    return QPointF(corner.x() + (scene.viewScaleX - 1) * sidePixels / 2.0,
                   corner.y() + (scene.viewScaleY - 1) * sidePixels / 2.0)
        .toPoint();
}

// With SegmentMerging::SameDevicePixel, consecutive track segments of one pen that fall within
// one device pixel of the painter extend the line before them rather than adding their own.
enum class SegmentMerging { SameDevicePixel, None };

enum class BatchKind : std::uint8_t { Lines, Picture, Square, Text };

// Elements of one kind and one pen, colour or picture, drawn together.
struct Batch {
    BatchKind kind;
    std::uint64_t key;
    Rgb colour = 0;
    int widthPixels = 1;
    PictureKind picture = PictureKind::Brake;
    int first = 0; // into lines (Lines), places (Picture, Square) or texts (Text)
    int count = 0;
};

// What a scene draws, in logical pixels, batch after batch in the order they are painted; what it
// was built for; and what the painter keeps with it.
struct DrawList {
    const Scene* owner = nullptr;
    std::uint64_t revision = 0;
    std::uint64_t dotsRevision = 0;
    bool withoutDots = false;
    SegmentMerging merging = SegmentMerging::SameDevicePixel;
    QTransform toDevice; // the painter's, which the merged segments were made for
    double pixelsPerUnitX = 0, pixelsPerUnitY = 0; // the scene's, grown with its window
    std::vector<QLineF> lines;
    std::vector<QPoint> places;
    std::vector<std::pair<QPointF, int>> texts; // top-left corner, index into scene.texts
    std::vector<Batch> batches;
    std::array<QPixmap, 3> pictures;
    std::vector<QImage> layers; // the later parts of a long track, each painted by a thread of its own
};

// The draw list of `scene` for a painter whose device transform is `toDevice`: the one kept in
// the scene when it was built for the same revision, dots, merging, device and scale; else built
// anew and kept. A larger `order` is in front; among equal orders, pool order (split lines,
// segments, then for each index the lateral-G picture, acceleration picture, braking picture and
// lateral-G tick, then the start and finish lines, the rubber band, the replay dots, the free lines
// and the texts). Lines of one colour and width that share an order are drawn together. With
// `withoutDots`, the replay dots are left out.
DrawList& drawListFor(const Scene& scene, bool withoutDots, SegmentMerging merging, const QTransform& toDevice);

// The colour of the replay dot of car 1 (V1, cyan) or car 2 (V2, orange).
Rgb replayDotColour(int car);

} // namespace tarvane
