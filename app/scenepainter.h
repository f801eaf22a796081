#pragma once

// The one drawing of a scene: for the main window, track segments, start and finish lines, split
// lines, the rubber band, lateral-G ticks, marker pictures and the replay dots; for the graph
// windows, their free lines and texts.

#include "platform/scene.h"

#include <QPointF>
#include <QRect>

#include <cstddef>

class QPainter;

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

// Paints the visible elements in logical pixels of `painter`, back to front: a larger `order`
// is in front; among equal orders, pool order (split lines, segments, then for each index the
// lateral-G picture, acceleration picture, braking picture and lateral-G tick, then the start
// and finish lines, the rubber band, the replay dots, the free lines and the texts). Scene units
// are turned into logical pixels with the scene's own twips per unit. Lines of one colour and width that
// share an order are drawn together, so where such lines cross others of the same order the
// one drawn on top may differ from strict pool order. The element list is kept in
// `scene.paintCache` and rebuilt only when `scene.revision` changes.
// With `dotsApart`, the replay dots are left out when they are in front of all else
// (Scene::dotsInFront): paintDots then draws them over the picture of the rest, so that a replay
// step repaints the dots and not the track.
// With SegmentMerging::SameDevicePixel, consecutive track segments of one pen that fall within
// one device pixel of the painter extend the line before them rather than adding their own.
enum class SegmentMerging { SameDevicePixel, None };
// As many threads as the processor has cores, up to four.
int defaultPaintThreads();
// A long track on an image or a pixmap is painted by up to `threads` threads, to the same
// picture as one thread paints. Returns how many threads painted: one unless the list starts
// with enough lines and the painter is unclipped, opaque, in the normal composition mode and on
// the raster engine.
int paintScene(QPainter& painter, const Scene& scene, bool dotsApart = false,
                SegmentMerging merging = SegmentMerging::SameDevicePixel,
                int threads = defaultPaintThreads());

// How many lines, pictures and texts paintScene(painter, scene, dotsApart) draws, for a painter
// whose device has `devicePixelRatio` device pixels per logical pixel.
std::size_t paintedElementCount(const Scene& scene, bool dotsApart, double devicePixelRatio);

// The visible replay dots, V1 then V2.
void paintDots(QPainter& painter, const Scene& scene);

// Where a replay dot of `scene` is painted, logical pixels.
QRect dotRect(const Scene& scene, const ScenePicture& dot);

} // namespace tarvane
