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

// Height of the scene's texts (about an 8-point face), logical pixels.
inline constexpr int SceneTextPixels = 11;

// Side of the replay dots V1 and V2: 135 twips.
inline constexpr int ReplayDotPixels = 9;

inline QPointF unitsToPixels(double xUnits, double yUnits) {
    return {xUnits * PixelsPerUnitX, yUnits * PixelsPerUnitY};
}
inline QPointF pixelsToUnits(QPointF pixels) {
    return {pixels.x() / PixelsPerUnitX, pixels.y() / PixelsPerUnitY};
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
// picture as one thread paints.
void paintScene(QPainter& painter, const Scene& scene, bool dotsApart = false,
                SegmentMerging merging = SegmentMerging::SameDevicePixel,
                int threads = defaultPaintThreads());

// How many lines, pictures and texts paintScene(painter, scene, dotsApart) draws, for a painter
// whose device has `devicePixelRatio` device pixels per logical pixel.
std::size_t paintedElementCount(const Scene& scene, bool dotsApart, double devicePixelRatio);

// The visible replay dots, V1 then V2.
void paintDots(QPainter& painter, const Scene& scene);

// Where a replay dot is painted, logical pixels.
QRect dotRect(const ScenePicture& dot);

// The graph cursor's dots (Scene::cursorDots), over whatever is painted, and where one is painted.
void paintCursorDots(QPainter& painter, const Scene& scene);
QRect dotRect(const SceneDot& dot);

} // namespace tarvane
