#pragma once

// The track map of a report page: bounds of the log, a scale in millimetres per metre, offsets
// and the placement of a position on the page under the orientation; the track drawn step by
// step with change_couleur's colours.

#include "geometry/finite.h"
#include "geometry/fitscale.h"
#include "platform/viewstate.h"
#include "print/prnmachine.h"
#include "store/store.h"

#include <functional>

namespace tarvane {

struct PagePoint {
    double x = 0, y = 0; // mm
};

// change_couleur with its memory from one step to the next: a step that crosses a split line
// turns the sector colour; crossing split line 1 starts blue again. Without split lines, the
// grey `couleur` (0 to 200).
class SectorColour {
  public:
    explicit SectorColour(const Store& s, bool flag = false) : s_(s), flag_(flag) {}
    std::uint32_t change_couleur(double x1, double y1, double x2, double y2, double couleur);
    // The same for a step whose crossings are known: bit i - 1 of `crossed` for split line i.
    // `couleur` is read only when there are no split lines.
    std::uint32_t couleur_franchissements(std::uint32_t crossed, double couleur);
    // The split lines 1..SplitCount (at most 32) that the step meets, as bits.
    static std::uint32_t franchissements(const Store& s, double x1, double y1, double x2, double y2);
    bool flag() const { return flag_; }

  private:
    const Store& s_;
    bool flag_ = false;
};

struct MapBounds {
    double minX = 0, minY = 0, dx = 0, dy = 0, field3Min = 0, field3Max = 0;
};
MapBounds mapBounds(const Store& s);

// The shade 0..200 of point i: its third field between the log's smallest and largest, to the
// nearest whole (halves to even); 0 when the third field is the same everywhere.
double mapShade(const Store& s, const MapBounds& b, int point);

struct PageMap {
    MapBounds bounds;
    double scale = 0;                // mm per metre
    double offsetX = 0, offsetY = 0; // OX, OY
    // From (a_x, a_y), mm from the bounds' corner, to the page.
    std::function<PagePoint(double ax, double ay)> place;

    PagePoint page(double xMetres, double yMetres) const {
        return place(scaledDifference(scale, xMetres, bounds.minX), scaledDifference(scale, yMetres, bounds.minY));
    }
};

// The map fitted into the box of `width` × `height` mm at (left, top) and centred there, turned
// as the main window turns the track: north up at 0°, down at 180°; at 90° the log's Y runs to
// the right and its X downwards, at -90° the other way round.
// The scale is the screen's rule (fitScale), but the bounds and the placing are the page's own:
// the screen keeps its own drawing values, which the store holds and the split-line
// editor inverts (a coordinate of exactly 0 never lowers its minimum, the quarter turns centred
// on fixed places of the window's box, the upright track against the box's top or left side),
// while a page map takes every point's bounds and is centred in whatever box the page gives it.
PageMap fittedMap(const Store& s, Orientation orientation, double left, double top, double width,
                  double height);

// The steps of a track map as the document's elements: a run of steps of one colour, each
// starting where the last one ended, becomes one polyline (a lone step stays a line), so that a
// map of tens of thousands of steps is a few hundred elements. Inside a run, a point is left out
// when the line drawn in its place passes within 0.01 mm of it, far below the 0.15 mm pen and a
// 1200-dot printer's dot: the steps of a straight or a gentle bend become one line. Call finish()
// (or let it go out of scope) once the last step is given.
class TrackLines {
  public:
    explicit TrackLines(PrnMachine& doc) : doc_(doc) {}
    ~TrackLines() { finish(); }
    TrackLines(const TrackLines&) = delete;
    TrackLines& operator=(const TrackLines&) = delete;

    void step(PagePoint from, PagePoint to, std::uint32_t colour);
    void finish();

  private:
    // Whether the line from the run's last kept point to `to` passes within 0.01 mm of every
    // point left out since, the run's present end included; if so, the sleeve takes the end in.
    bool sleeveTakes(QPointF to);
    void openSleeve();

    PrnMachine& doc_;
    std::vector<QPointF> run_;
    std::uint32_t colour_ = 0;
    // The sleeve from the run's last kept point: the directions, from `low_` turning
    // counter-clockwise to `high_` (unit vectors; any direction until `bounded_`), in which a line
    // from that point passes within 0.01 mm of every point left out, and the distance of the
    // farthest of them.
    QPointF low_, high_;
    bool bounded_ = false;
    double farthest_ = 0;
};

// Draws every step of the log shorter than 2 s from point i - 1 to point i, coloured by
// `colour`. `keep` (may be empty) says whether the step of point i is drawn at all once its
// colour is taken.
void drawTrack(PrnMachine& doc, const Store& s, const PageMap& map, SectorColour& colour,
               const std::function<bool(int point)>& keep = {});

// The start line in red, the finish line in blue and the split lines that the track meets in green,
// each as far as it lies on the paper.
void drawCircuitLines(PrnMachine& doc, const Store& s, const PageMap& map);

void drawPageLine(PrnMachine& doc, PagePoint from, PagePoint to, std::uint32_t colour);

// Cuts the line from `from` to `to` to the part inside the box (sides included); false, and the
// ends left as they were, when no part lies inside.
bool clipToBox(PagePoint& from, PagePoint& to, double left, double top, double right, double bottom);

} // namespace tarvane
