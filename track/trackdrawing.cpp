#include "track/trackdrawing.h"

#include "files/numbers.h"
#include "geometry/fitscale.h"
#include "track/projection.h"

#include <cmath>

namespace tarvane {

namespace {

// The drawing box: 10000 x 8000 units, from (100, 300) in the 0 degree view.
constexpr double BoxWidth = 10000.0;
constexpr double BoxHeight = 8000.0;

bool finite(double v) {
    return std::isfinite(v);
}

void placeLine(SceneLine& line, const WindowPoint& a, const WindowPoint& b) {
    line.x1 = float(a.x);
    line.y1 = float(a.y);
    line.x2 = float(b.x);
    line.y2 = float(b.y);
}

} // namespace

std::optional<DrawingValues> valeurs_dessin(const Store& s, Orientation orientation) {
    const int n = s.PointCount;
    if (n < 1)
        return std::nullopt;
    DrawingValues v;
    v.minX = v.maxX = s.PointX[1];
    v.minY = v.maxY = s.PointY[1];
    v.field3Min = v.field3Max = s.PointField3[1];
    for (int i = 1; i <= n; ++i) {
        const double x = s.PointX[i];
        const double y = s.PointY[i];
        const double f = s.PointField3[i];
        if (x > v.maxX)
            v.maxX = x;
        if (x != 0 && x < v.minX)
            v.minX = x;
        if (y > v.maxY)
            v.maxY = y;
        if (y != 0 && y < v.minY)
            v.minY = y;
        if (f < v.field3Min)
            v.field3Min = f;
        if (f > v.field3Max)
            v.field3Max = f;
    }

    const double widthM = v.maxX - v.minX;
    const double heightM = v.maxY - v.minY;
    if (widthM == 0 || heightM == 0)
        return std::nullopt; // the scale would divide by zero
    if (orientation == Orientation::Deg90 || orientation == Orientation::DegMinus90) {
        // Turned a quarter: the north-south extent runs across the box and the east-west one
        // down it, and the track's centre lands on the box's centre (5100, 4300).
        v.scale = fitScale(heightM, widthM, BoxWidth, BoxHeight);
        const bool clockwise = orientation == Orientation::Deg90;
        v.offsetX = (clockwise ? 3900.0 : 3600.0) - v.scale * widthM / 2;
        v.offsetY = (clockwise ? 3400.0 : 3200.0) - v.scale * heightM / 2;
    } else {
        v.scale = fitScale(widthM, heightM, BoxWidth, BoxHeight);
        // The branch follows the extents in metres, not the term that fixed the scale.
        if (widthM > heightM) {
            v.offsetX = 0;
            v.offsetY = (BoxHeight - v.scale * heightM) / 2;
        } else {
            v.offsetX = (BoxWidth - v.scale * widthM) / 2;
            v.offsetY = 0;
        }
    }
    if (!(v.scale > 0) || !finite(v.offsetX) || !finite(v.offsetY))
        return std::nullopt;

    // The base coordinates of every point must be representable too.
    for (int i = 1; i <= n; ++i) {
        const double bx = 100.0 + v.scale * (s.PointX[i] - v.minX);
        const double by = 300.0 + BoxHeight - v.scale * (s.PointY[i] - v.minY);
        if (!finite(bx) || !finite(by))
            return std::nullopt;
    }
    return v;
}

void enregistre_valeurs_dessin(Store& s, const DrawingValues& v) {
    s.MinX = v.minX;
    s.MaxX = v.maxX;
    s.MinY = v.minY;
    s.MaxY = v.maxY;
    s.Field3Min = v.field3Min;
    s.Field3Max = v.field3Max;
    s.Scale = v.scale;
    s.OffsetX = v.offsetX;
    s.OffsetY = v.offsetY;
}

Rgb teinte_segment(double field3, double field3Min, double field3Max) {
    if (field3Max == field3Min)
        return FlatTrackGrey;
    // Halving every term first is exact and keeps the differences finite for any finite fields;
    // the product by 255 goes first unless it would overflow.
    const double part = field3 / 2 - field3Min / 2;
    const double range = field3Max / 2 - field3Min / 2;
    double scaled = 255.0 * part / range;
    if (!std::isfinite(scaled))
        scaled = 255.0 * (part / range);
    const double shade = roundHalfEven(255.0 - scaled);
    const int v = !(shade > 0) ? 0 : shade > 255 ? 255 : int(shade);
    return rgb(v, v, v);
}

void dessine_piste(const Store& s, Orientation orientation, Scene& scene) {
    const DrawingFrame frame = DrawingFrame::fromStore(s);
    sizePool(scene.segments, s.PointCount);
    for (std::size_t i = 2; i < scene.segments.size(); ++i)
        scene.segments[i].visible = false;

    const int last = std::min(s.PointCount, int(scene.segments.size()) - 1);
    WindowPoint previous = position_ecran(frame, orientation, s.PointX[1], s.PointY[1]);
    for (int i = 2; i <= last; ++i) {
        const WindowPoint here = position_ecran(frame, orientation, s.PointX[i], s.PointY[i]);
        SceneLine& segment = scene.segments[std::size_t(i)];
        placeLine(segment, previous, here);
        // The shade follows the segment's end point only.
        segment.colour = teinte_segment(s.PointField3[i], s.Field3Min, s.Field3Max);
        // Exactly one second between the fixes keeps the segment.
        segment.visible = !(s.PointTime[i] - s.PointTime[i - 1] > SegmentGapSeconds + TimeMarginSeconds);
        previous = here;
    }

    placeLine(scene.startLine, position_ecran(frame, orientation, s.StartX1, s.StartY1),
              position_ecran(frame, orientation, s.StartX2, s.StartY2));
    placeLine(scene.finishLine, position_ecran(frame, orientation, s.FinishX1, s.FinishY1),
              position_ecran(frame, orientation, s.FinishX2, s.FinishY2));

    affiche_partiels(s, orientation, scene);
}

void partiels_devant(Scene& scene) {
    for (std::size_t k = 1; k < scene.splitLines.size(); ++k)
        if (scene.splitLines[k].visible)
            scene.splitLines[k].order = scene.bringToFront();
    for (SceneText& number : scene.texts)
        number.order = scene.bringToFront();
    scene.touch();
}

void affiche_partiels(const Store& s, Orientation orientation, Scene& scene) {
    const bool drawn = s.PointCount > 1 && s.Scale > 0;
    const DrawingFrame frame = DrawingFrame::fromStore(s);
    // The main window's free texts are the split lines' numbers.
    scene.texts.clear();
    for (std::size_t k = 1; k < scene.splitLines.size(); ++k) {
        SceneLine& line = scene.splitLines[k];
        const int split = int(k);
        // The line being drawn with the mouse is the editor's to show.
        const bool editing = s.SplitEditing && split == s.SplitCount;
        line.visible = drawn && split <= s.SplitCount && !editing;
        if (!line.visible)
            continue;
        placeLine(line, position_ecran(frame, orientation, s.SplitX1[k], s.SplitY1[k]),
                  position_ecran(frame, orientation, s.SplitX2[k], s.SplitY2[k]));
        line.colour = StoredSplitLineGreen;
        line.widthPixels = SplitLinePixels;
        // Its number beside its first end, up and to the right.
        SceneText number;
        number.text = QString::number(split);
        number.colour = StoredSplitLineGreen;
        number.x = float(line.x1 + SplitNumberOffsetUnitsX);
        number.y = float(line.y1 - SplitNumberOffsetUnitsY);
        scene.texts.push_back(std::move(number));
    }
    partiels_devant(scene);
}

} // namespace tarvane
