// The draw list, read without painting: elements grouped by pen in order of first appearance,
// consecutive segments within one device pixel merged, raised elements after the others, the
// dots left out on demand, and the list kept until what it was built for changes.

#include "app/drawlist.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvane;

namespace {

constexpr Rgb Grey = rgb(100, 100, 100);
constexpr Rgb Black = rgb(0, 0, 0);

// A segment from (x1, y1) to (x2, y2), given in logical pixels.
void setSegment(Scene& s, int i, double x1, double y1, double x2, double y2, Rgb colour, int width = 1) {
    SceneLine& line = s.segments[std::size_t(i)];
    line.x1 = float(x1 / PixelsPerUnitX), line.y1 = float(y1 / PixelsPerUnitY);
    line.x2 = float(x2 / PixelsPerUnitX), line.y2 = float(y2 / PixelsPerUnitY);
    line.colour = colour;
    line.widthPixels = width;
    line.visible = true;
}

// The main window's scene with its start and finish lines hidden, and `segments` segments.
Scene sceneOf(int segments) {
    Scene s;
    s.startLine.visible = s.finishLine.visible = false;
    sizePool(s.segments, segments);
    return s;
}

// Lines equal to within the float rounding of scene units.
testing::AssertionResult sameLine(const QLineF& a, const QLineF& b) {
    if (std::abs(a.x1() - b.x1()) < 1e-3 && std::abs(a.y1() - b.y1()) < 1e-3 && std::abs(a.x2() - b.x2()) < 1e-3 &&
        std::abs(a.y2() - b.y2()) < 1e-3)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x1() << ", " << a.y1() << ") - (" << a.x2() << ", " << a.y2()
                                       << ") instead of (" << b.x1() << ", " << b.y1() << ") - (" << b.x2() << ", "
                                       << b.y2() << ")";
}

// Batch after batch: its kind, colour and how many elements it holds.
std::vector<std::tuple<BatchKind, Rgb, int>> shape(const DrawList& list) {
    std::vector<std::tuple<BatchKind, Rgb, int>> batches;
    for (const Batch& b : list.batches)
        batches.emplace_back(b.kind, b.colour, b.count);
    return batches;
}

} // namespace

TEST(DrawList, GroupsLinesByPenInOrderOfFirstAppearance) {
    Scene s = sceneOf(5);
    // Apart from one another: no two merge.
    setSegment(s, 1, 10, 10, 50, 10, Grey);
    setSegment(s, 2, 60, 20, 90, 20, Black);
    setSegment(s, 3, 10, 30, 50, 30, Grey);
    setSegment(s, 4, 60, 40, 90, 40, Black, 3);
    setSegment(s, 5, 10, 50, 50, 50, Black);
    s.touch();
    const DrawList& list = drawListFor(s, false, SegmentMerging::SameDevicePixel, QTransform());
    using B = std::tuple<BatchKind, Rgb, int>;
    ASSERT_EQ(shape(list), (std::vector<B>{{BatchKind::Lines, Grey, 2}, {BatchKind::Lines, Black, 2},
                                           {BatchKind::Lines, Black, 1}}));
    EXPECT_EQ(list.batches[2].widthPixels, 3);
    // Within a group, pool order.
    EXPECT_TRUE(sameLine(list.lines[0], QLineF(10, 10, 50, 10)));
    EXPECT_TRUE(sameLine(list.lines[1], QLineF(10, 30, 50, 30)));
    EXPECT_TRUE(sameLine(list.lines[2], QLineF(60, 20, 90, 20)));
    EXPECT_TRUE(sameLine(list.lines[3], QLineF(10, 50, 50, 50)));
    EXPECT_TRUE(sameLine(list.lines[4], QLineF(60, 40, 90, 40)));
}

TEST(DrawList, MergesFollowingSegmentsOfOnePenWithinOneDevicePixel) {
    Scene s = sceneOf(4);
    setSegment(s, 1, 10.1, 10.1, 10.4, 10.2, Grey);
    setSegment(s, 2, 10.4, 10.2, 10.8, 10.6, Grey);
    setSegment(s, 3, 10.8, 10.6, 10.9, 10.7, Black); // another pen: a line of its own
    setSegment(s, 4, 10.9, 10.7, 30, 30, Black);      // leaves the pixel: a line of its own
    s.touch();
    const struct {
        SegmentMerging merging;
        double ratio;
        std::size_t lines;
    } cases[] = {
        {SegmentMerging::SameDevicePixel, 1, 3},
        {SegmentMerging::None, 1, 4},
        {SegmentMerging::SameDevicePixel, 4, 4}, // four device pixels a pixel: 10.4 and 10.8 apart
    };
    for (const auto& c : cases) {
        const DrawList& list = drawListFor(s, false, c.merging, QTransform::fromScale(c.ratio, c.ratio));
        EXPECT_EQ(list.lines.size(), c.lines) << c.ratio;
        // The merged line runs from the first segment's start to the last one's end.
        if (c.lines == 3)
            EXPECT_TRUE(sameLine(list.lines[0], QLineF(QPointF(10.1, 10.1), QPointF(10.8, 10.6))));
    }
}

TEST(DrawList, RaisedElementsFollowTheOthersAndDotsCanBeLeftOut) {
    Scene s = sceneOf(2);
    sizePool(s.brake, 1);
    setSegment(s, 1, 10, 10, 50, 10, Grey);
    setSegment(s, 2, 10, 30, 50, 30, Grey);
    s.segments[1].order = s.bringToFront(); // the first segment in front of the second
    s.brake[1].x = float(100 / PixelsPerUnitX), s.brake[1].y = float(100 / PixelsPerUnitY);
    s.brake[1].visible = true;
    s.car1Dot.x = float(200 / PixelsPerUnitX), s.car1Dot.y = float(150 / PixelsPerUnitY);
    s.car1Dot.visible = true;
    s.car1Dot.order = s.bringToFront();
    s.touch();
    const DrawList& all = drawListFor(s, false, SegmentMerging::SameDevicePixel, QTransform());
    using B = std::tuple<BatchKind, Rgb, int>;
    EXPECT_EQ(shape(all)[0], (B{BatchKind::Lines, Grey, 1}));
    EXPECT_TRUE(sameLine(all.lines[0], QLineF(10, 30, 50, 30)));
    ASSERT_EQ(all.batches.size(), 4u);
    EXPECT_EQ(all.batches[1].kind, BatchKind::Picture);
    EXPECT_TRUE(sameLine(all.lines[1], QLineF(10, 10, 50, 10))); // raised first
    EXPECT_EQ(all.batches[3].kind, BatchKind::Square);
    EXPECT_EQ(all.batches[3].colour, replayDotColour(1));
    EXPECT_EQ(all.places.back(), QPoint(200, 150));

    const DrawList& withoutDots = drawListFor(s, true, SegmentMerging::SameDevicePixel, QTransform());
    EXPECT_EQ(withoutDots.batches.size(), 3u);
    EXPECT_EQ(withoutDots.batches.back().kind, BatchKind::Lines);
}

// The list is kept while nothing it was built for changes; a new revision, another device or a
// larger window builds it anew.
TEST(DrawList, IsKeptUntilWhatItWasBuiltForChanges) {
    Scene s = sceneOf(1);
    setSegment(s, 1, 10, 10, 50, 10, Grey);
    s.touch();
    const QLineF designed(10, 10, 50, 10);
    EXPECT_TRUE(sameLine(drawListFor(s, false, SegmentMerging::None, QTransform()).lines[0], designed));
    setSegment(s, 1, 20, 20, 60, 20, Grey); // not yet told
    EXPECT_TRUE(sameLine(drawListFor(s, false, SegmentMerging::None, QTransform()).lines[0], designed));
    s.touch();
    EXPECT_TRUE(sameLine(drawListFor(s, false, SegmentMerging::None, QTransform()).lines[0], QLineF(20, 20, 60, 20)));
    s.viewScaleX = 2, s.viewScaleY = 1.5;
    EXPECT_TRUE(sameLine(drawListFor(s, false, SegmentMerging::None, QTransform()).lines[0], QLineF(40, 30, 120, 30)));
}
