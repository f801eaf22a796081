#pragma once

// The track on the main window: bounds and shading range of the first log, the scale and
// centring offsets that fit it in the drawing box, and the chain of shaded segments with the
// start and finish lines, written into the scene.

#include "platform/scene.h"
#include "platform/viewstate.h"
#include "store/store.h"

#include <optional>
#include <vector>

namespace tarvane {

struct DrawingValues {
    double minX = 0, maxX = 0, minY = 0, maxY = 0; // m
    double field3Min = 0, field3Max = 0;
    double scale = 0;                // window units per metre
    double offsetX = 0, offsetY = 0; // window units
};

// Bounds, scale and offsets of the first log (points 1..PointCount, at least 2). A coordinate
// of exactly 0 (a point without a fix) never lowers a minimum, except through point 1, which
// seeds them. nullopt when the arithmetic fails (every point on one vertical or horizontal
// line: the scale divides by zero), or when a point's base coordinates are not finite.
// Turned a quarter (90 or -90 degrees), the scale and offsets fit the turned extents and
// centre them in the drawing box, so that the whole track shows in every orientation.
// The printed maps share the scale rule (fitScale) but not these bounds and offsets: see
// fittedMap (print/pagemap.h) for why.
std::optional<DrawingValues> valeurs_dessin(const Store& s, Orientation orientation);

// Writes MinX..OffsetY into the store.
void enregistre_valeurs_dessin(Store& s, const DrawingValues& v);

// Grey (v, v, v) of a segment ending at a point with shading value field3: white for the
// smallest value, black for the largest, v rounded with halves to even. When every point has
// the same value the ramp is undefined and the track is drawn in the middle grey, 128.
Rgb teinte_segment(double field3, double field3Min, double field3Max);
inline constexpr Rgb FlatTrackGrey = rgb(128, 128, 128);

// Shows split lines 1..SplitCount on the drawn track in green, 3 pixels wide, each with its
// number beside its first end, in front of the markers (the one being drawn with the mouse
// excepted), and hides the others. Nothing shows before a track is drawn.
void affiche_partiels(const Store& s, Orientation orientation, Scene& scene);
inline constexpr Rgb StoredSplitLineGreen = rgb(0, 160, 0);
inline constexpr int SplitLinePixels = 3;
// Where a split line's number stands from its first end, window units (4 pixels right, 15 up).
inline constexpr double SplitNumberOffsetUnitsX = 4 * TwipsPerPixel / TwipsPerUnitX;
inline constexpr double SplitNumberOffsetUnitsY = 15 * TwipsPerPixel / TwipsPerUnitY;

// Brings the shown split lines and their numbers in front of everything drawn so far (the
// markers, which are placed after the track).
void partiels_devant(Scene& scene);

// A segment is hidden across a gap of more than this in the recording.
inline constexpr double SegmentGapSeconds = 1.0;

// Times of day carry hundredths, which a double holds only to about 1e-11 s: two times are
// compared with this margin, so that a step of exactly one second (or a look-ahead ending
// exactly 0.9 s or 3 s later) is judged as the recording means it, not by a rounding error.
inline constexpr double TimeMarginSeconds = 1e-6;

// Places segments 2..PointCount (hiding the rest of the pool), the start and finish lines, and
// hides the split lines, with the drawing values already in the store.
void dessine_piste(const Store& s, Orientation orientation, Scene& scene);

} // namespace tarvane
