// The track view as the scene model holds it: bounds, scale and centring, segment places in
// the four orientations, shades, hidden gaps, the start and finish lines, and the guards.

#include "commands/chargefichier.h"
#include "commands/chargefichier2.h"
#include "commands/splitcommands.h"
#include "commands/tracecircuit.h"
#include "testsupport.h"
#include "track/projection.h"
#include "track/trackdrawing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvane;

namespace {

struct Fix {
    double x, y, time, field3 = 0;
};

void fill(Store& s, std::initializer_list<Fix> fixes) {
    s.sizeLog1Tables(int(fixes.size()));
    int n = 0;
    for (const Fix& f : fixes) {
        ++n;
        s.PointX[n] = f.x;
        s.PointY[n] = f.y;
        s.PointTime[n] = f.time;
        s.PointField3[n] = f.field3;
        s.PointSpeed[n] = 50;
    }
    s.PointCount = n;
}

// A rectangle of `width` x `height` metres from (10, 20), one fix a second.
void rectangle(Store& s, double width, double height) {
    fill(s,
         {{10, 20, 0}, {10 + width, 20, 1}, {10 + width, 20 + height, 2}, {10, 20 + height, 3}, {10, 20, 4}});
}

} // namespace

struct ScaleCase {
    double width, height;
    double scale, offsetX, offsetY;
};

class DrawingScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DrawingScale, FitsTheTrackInTheBox) {
    const ScaleCase c = GetParam();
    test::Bench b;
    rectangle(*b.store, c.width, c.height);
    auto context = b.context();
    trace_circuit(context);
    EXPECT_NEAR(b.store->Scale, c.scale, 1e-9);
    EXPECT_NEAR(b.store->OffsetX, c.offsetX, 1e-9);
    EXPECT_NEAR(b.store->OffsetY, c.offsetY, 1e-9);
    EXPECT_EQ(b.store->MinX, 10);
    EXPECT_EQ(b.store->MaxY, 20 + c.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawingScale,
                         ::testing::Values(ScaleCase{500, 800, 10, 2500, 0},
                                           // The branch follows the extents: drawn against the left edge.
                                           ScaleCase{1000, 900, 8000.0 / 900, 0, 0},
                                           ScaleCase{1000, 400, 10, 0, 2000},
                                           ScaleCase{400, 400, 20, 1000, 0}));

// A track wider than tall is centred in the box: at 0 and 180 degrees its middle lies at y 4300
// and it spans 4000 units of height (scale 10); turned sideways, the scale fits the turned
// extents (8000 / 1000 m) and its middle lands on the box's centre (5100, 4300).
TEST(TrackDrawing, CentresAWideTrackInTheBoxInEveryOrientation) {
    for (const Orientation o :
         {Orientation::Deg0, Orientation::Deg180, Orientation::Deg90, Orientation::DegMinus90}) {
        test::Bench b;
        rectangle(*b.store, 1000, 400);
        b.view.orientation = o;
        auto context = b.context();
        trace_circuit(context);
        float loX = 1e9f, hiX = -1e9f, loY = 1e9f, hiY = -1e9f;
        for (int i = 2; i <= 5; ++i) {
            const SceneLine& l = b.scene->segments[i];
            for (const float v : {l.x1, l.x2}) {
                loX = std::min(loX, v);
                hiX = std::max(hiX, v);
            }
            for (const float v : {l.y1, l.y2}) {
                loY = std::min(loY, v);
                hiY = std::max(hiY, v);
            }
        }
        const bool sideways = o == Orientation::Deg90 || o == Orientation::DegMinus90;
        EXPECT_NEAR((loY + hiY) / 2, 4300, 1e-3) << int(o);
        EXPECT_NEAR((loX + hiX) / 2, 5100, 1e-3) << int(o);
        EXPECT_NEAR(hiX - loX, sideways ? 3200 : 10000, 1e-3) << int(o);
        EXPECT_NEAR(hiY - loY, sideways ? 8000 : 4000, 1e-3) << int(o);
    }
}

struct OrientationCase {
    Orientation orientation;
    // Window places of (10, 20) and (1010, 420) on the 1000 x 400 rectangle (scale 10 and OffsetY
    // 2000 at 0 and 180 degrees; scale 8 turned sideways).
    double x1, y1, x2, y2;
};

class SegmentPlaces : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(SegmentPlaces, FollowTheOrientation) {
    const OrientationCase c = GetParam();
    test::Bench b;
    rectangle(*b.store, 1000, 400);
    b.view.orientation = c.orientation;
    auto context = b.context();
    trace_circuit(context);
    // Segment 3 joins (1010, 20) to (1010, 420); segment 5 joins (10, 420) to (10, 20).
    const SceneLine& last = b.scene->segments[5];
    EXPECT_FLOAT_EQ(last.x2, c.x1);
    EXPECT_FLOAT_EQ(last.y2, c.y1);
    const SceneLine& third = b.scene->segments[3];
    EXPECT_FLOAT_EQ(third.x2, c.x2);
    EXPECT_FLOAT_EQ(third.y2, c.y2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentPlaces,
                         ::testing::Values(OrientationCase{Orientation::Deg0, 100, 6300, 10100, 2300},
                                           OrientationCase{Orientation::Deg180, 10100, 2300, 100, 6300},
                                           OrientationCase{Orientation::Deg90, 3500, 300, 6700, 8300},
                                           OrientationCase{Orientation::DegMinus90, 6700, 8300, 3500, 300}));

TEST(TrackDrawing, EachOrientationGivesItsOwnPictureWhateverCameBefore) {
    const auto draw = [](std::initializer_list<Orientation> sequence) {
        auto b = std::make_unique<test::Bench>();
        rectangle(*b->store, 700, 300);
        for (const Orientation o : sequence) {
            b->view.orientation = o;
            auto context = b->context();
            trace_circuit(context);
        }
        return b;
    };
    const auto same = [](const test::Bench& a, const test::Bench& b) {
        for (int i = 2; i <= 5; ++i) {
            const SceneLine &p = a.scene->segments[i], &q = b.scene->segments[i];
            if (p.x1 != q.x1 || p.y1 != q.y1 || p.x2 != q.x2 || p.y2 != q.y2)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(same(*draw({Orientation::Deg180, Orientation::Deg180}), *draw({Orientation::Deg180})));
    EXPECT_TRUE(same(*draw({Orientation::Deg90, Orientation::DegMinus90, Orientation::Deg0}),
                     *draw({Orientation::Deg0})));
}

TEST(TrackDrawing, HidesSegmentsAcrossGapsOfMoreThanOneSecond) {
    test::Bench b;
    // 10:00:00, 10:00:01 (kept), 10:00:03 (hidden), 10:00:03.5 (kept), 10:00:04.51 (hidden).
    fill(*b.store, {{0, 0, 36000}, {10, 5, 36001}, {20, 0, 36003}, {30, 5, 36003.5}, {40, 0, 36004.51}});
    auto context = b.context();
    trace_circuit(context);
    const auto& seg = b.scene->segments;
    EXPECT_FALSE(seg[1].visible); // point 1 has no segment
    EXPECT_TRUE(seg[2].visible);
    EXPECT_FALSE(seg[3].visible);
    EXPECT_TRUE(seg[4].visible);
    EXPECT_FALSE(seg[5].visible);
    EXPECT_EQ(seg.size(), 6u); // a segment a point
    // A hidden segment is still placed.
    EXPECT_FLOAT_EQ(seg[3].x2, 5100);
}

TEST(TrackDrawing, KeepsAStepOfExactlyOneSecondWhateverItsRounding) {
    test::Bench b;
    // 18:12:15.02 and 18:12:16.02 as the log reader makes them (whole seconds plus hundredths):
    // across 65536 s the two hundredths round differently, and the doubles are 1.000000000007 s
    // apart.
    fill(*b.store, {{0, 0, 65535 + 2 / 100.0}, {10, 5, 65536 + 2 / 100.0}, {20, 0, 65537 + 2 / 100.0}});
    ASSERT_GT(b.store->PointTime[2] - b.store->PointTime[1], 1.0);
    auto context = b.context();
    trace_circuit(context);
    EXPECT_TRUE(b.scene->segments[2].visible);
    EXPECT_TRUE(b.scene->segments[3].visible);
}

TEST(TrackDrawing, ASecondLoadHidesTheSegmentsOfALongerLog) {
    test::Bench b;
    fill(*b.store, {{0, 0, 0}, {10, 5, 1}, {20, 0, 2}, {30, 5, 3}, {40, 0, 4}});
    auto context = b.context();
    trace_circuit(context);
    fill(*b.store, {{0, 0, 0}, {10, 5, 1}, {20, 0, 2}});
    trace_circuit(context);
    EXPECT_TRUE(b.scene->segments[3].visible);
    EXPECT_EQ(b.scene->segments.size(), 4u); // the pool holds this log's segments only
}

TEST(TrackDrawing, ShadesEachSegmentByItsEndPoint) {
    test::Bench b;
    // Shading values 0..510: the value 1 gives 254.5, which rounds to the even 254.
    fill(*b.store,
         {{0, 0, 0, 510}, {10, 5, 1, 0}, {20, 0, 2, 510}, {30, 5, 3, 1}, {40, 0, 4, 255}, {50, 5, 5, 3}});
    auto context = b.context();
    trace_circuit(context);
    const auto grey = [&](int i) { return redOf(b.scene->segments[i].colour); };
    EXPECT_EQ(b.scene->segments[2].colour, rgb(255, 255, 255)); // ends at the smallest value
    EXPECT_EQ(b.scene->segments[3].colour, rgb(0, 0, 0));       // ends at the largest
    EXPECT_EQ(grey(4), 254);
    EXPECT_EQ(grey(5), 128); // 127.5 to even
    EXPECT_EQ(grey(6), 254); // 253.5 to even
    EXPECT_EQ(b.store->Field3Min, 0);
    EXPECT_EQ(b.store->Field3Max, 510);
}

TEST(TrackDrawing, DrawsAFlatShadingInMiddleGrey) {
    test::Bench b;
    fill(*b.store, {{0, 0, 0, 7}, {10, 5, 1, 7}, {20, 0, 2, 7}});
    auto context = b.context();
    trace_circuit(context);
    EXPECT_EQ(b.scene->segments[2].colour, FlatTrackGrey);
    EXPECT_TRUE(b.scene->segments[3].visible);
}

TEST(TrackDrawing, APointWithoutAFixDoesNotLowerTheMinimum) {
    test::Bench b;
    fill(*b.store, {{100, 50, 0}, {200, 80, 1}, {0, 0, 2}, {300, 60, 3}});
    auto context = b.context();
    trace_circuit(context);
    EXPECT_EQ(b.store->MinX, 100);
    EXPECT_EQ(b.store->MinY, 50);
    EXPECT_EQ(b.store->MaxX, 300);
    // Its two segments reach to the left of the box.
    EXPECT_LT(b.scene->segments[3].x2, 100);
    EXPECT_LT(b.scene->segments[4].x1, 100);

    // Point 1 seeds the minima whatever its value.
    fill(*b.store, {{0, 50, 0}, {200, 80, 1}, {300, 60, 3}});
    trace_circuit(context);
    EXPECT_EQ(b.store->MinX, 0);
    EXPECT_NEAR(b.store->Scale, 10000.0 / 300, 1e-9);
}

TEST(TrackDrawing, PlacesTheStartAndFinishLinesAndShowsTheStoredSplitLinesInGreen) {
    test::Bench b;
    rectangle(*b.store, 1000, 400);
    Store& s = *b.store;
    s.StartX1 = 10, s.StartY1 = 20, s.StartX2 = 1010, s.StartY2 = 420;
    s.FinishX1 = 1010, s.FinishY1 = 20, s.FinishX2 = 10, s.FinishY2 = 420;
    s.SplitCount = 1;
    s.SplitX1[1] = 10, s.SplitY1[1] = 20, s.SplitX2[1] = 1010, s.SplitY2[1] = 420;
    b.scene->finishLine.visible = false;
    for (auto& line : b.scene->splitLines)
        line.visible = true;
    auto context = b.context();
    trace_circuit(context);
    const Scene& sc = *b.scene;
    EXPECT_FLOAT_EQ(sc.startLine.x1, 100);
    EXPECT_FLOAT_EQ(sc.startLine.y1, 6300);
    EXPECT_FLOAT_EQ(sc.startLine.x2, 10100);
    EXPECT_FLOAT_EQ(sc.startLine.y2, 2300);
    EXPECT_FLOAT_EQ(sc.finishLine.x1, 10100);
    EXPECT_EQ(sc.startLine.colour, rgb(255, 0, 0));
    EXPECT_EQ(sc.finishLine.colour, rgb(0, 0, 255));
    EXPECT_TRUE(sc.startLine.visible);
    EXPECT_FALSE(sc.finishLine.visible); // visibility is left as it was
    EXPECT_TRUE(sc.splitLines[1].visible);
    EXPECT_EQ(sc.splitLines[1].colour, StoredSplitLineGreen);
    EXPECT_FLOAT_EQ(sc.splitLines[1].x1, 100);
    EXPECT_FLOAT_EQ(sc.splitLines[1].y1, 6300);
    EXPECT_FLOAT_EQ(sc.splitLines[1].x2, 10100);
    EXPECT_FLOAT_EQ(sc.splitLines[1].y2, 2300);
    for (int k = 2; k <= 20; ++k)
        EXPECT_FALSE(sc.splitLines[k].visible) << k;
    // The line being drawn with the mouse stays the editor's.
    s.SplitEditing = true;
    trace_circuit(context);
    EXPECT_FALSE(sc.splitLines[1].visible);
}

TEST(TrackDrawing, LoadedSplitLinesShowAtOnceAndTheLabelSaysWhatWasRead) {
    test::Bench b;
    rectangle(*b.store, 1000, 400);
    auto context = b.context();
    trace_circuit(context);
    QTemporaryDir dir;
    const QString ini =
        test::writeFile(dir, QStringLiteral("c.ini"), "Circuit\r\n10\r\n20\r\n1010\r\n420\r\n");
    b.ui.openAnswers = {ini};
    charge_partiel(context);
    EXPECT_TRUE(b.scene->splitLines[1].visible);
    EXPECT_FLOAT_EQ(b.scene->splitLines[1].x2, 10100);
    EXPECT_EQ(b.scene->infoText, QStringLiteral("1 partiel(s) lu(s) : ") + ini);
}

// Split lines stand in front of the markers, in every orientation and after "Charge2", three
// pixels wide, each numbered beside its first end.
TEST(TrackDrawing, SplitLinesAreNumberedAndDrawnInFrontOfTheMarkers) {
    test::Bench b;
    Context c = b.context();
    ASSERT_EQ(loadLog(c, test::realData(QStringLiteral("grattan.log.txt"))).outcome, LoadOutcome::Loaded);
    ASSERT_TRUE(loadSplitLines(c, test::realData(QStringLiteral("grattan.ini"))));
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const Scene& scene = *b.scene;
        std::uint32_t markers = 0;
        for (const auto* pool : {&scene.brake, &scene.accel, &scene.glat})
            for (const ScenePicture& p : *pool)
                if (p.visible)
                    markers = std::max(markers, p.order);
        ASSERT_GT(markers, 0u);
        ASSERT_EQ(scene.texts.size(), std::size_t(b.store->SplitCount));
        for (int k = 1; k <= b.store->SplitCount; ++k) {
            const SceneLine& line = scene.splitLines[std::size_t(k)];
            EXPECT_TRUE(line.visible);
            EXPECT_EQ(line.widthPixels, 3);
            EXPECT_GT(line.order, markers);
            const SceneText& number = scene.texts[std::size_t(k - 1)];
            EXPECT_EQ(number.text, QString::number(k));
            EXPECT_NEAR(number.x, line.x1 + SplitNumberOffsetUnitsX, 0.01);
            EXPECT_NEAR(number.y, line.y1 - SplitNumberOffsetUnitsY, 0.01);
            EXPECT_GT(number.order, markers);
        }
    };
    check("loaded");
    b.view.orientation = Orientation::Deg90;
    trace_circuit(c);
    check("turned");
    ASSERT_EQ(loadSecondLog(c, test::realData(QStringLiteral("grattan.log.txt"))).outcome, LoadOutcome::Loaded);
    check("second log");
}

TEST(TrackDrawing, LeavesEverythingAsItWasWhenTheScaleCannotBeComputed) {
    test::Bench b;
    rectangle(*b.store, 1000, 400);
    auto context = b.context();
    trace_circuit(context);
    const double scale = b.store->Scale;
    const SceneLine before = b.scene->segments[3];
    const auto revision = b.scene->revision;

    // Every point on one vertical line.
    fill(*b.store, {{5, 0, 0}, {5, 10, 1}, {5, 30, 2}});
    trace_circuit(context);
    EXPECT_EQ(b.store->Scale, scale);
    EXPECT_EQ(b.store->MinX, 10);
    EXPECT_EQ(b.scene->segments[3].x2, before.x2);
    EXPECT_TRUE(b.scene->segments[5].visible);
    EXPECT_EQ(b.scene->revision, revision);
}

TEST(TrackDrawing, ALogOfOnePointDrawsAndHidesNothing) {
    test::Bench b;
    sizePool(b.scene->segments, 2);
    b.scene->segments[2].visible = true;
    fill(*b.store, {{5, 5, 0}});
    auto context = b.context();
    trace_circuit(context);
    EXPECT_TRUE(b.scene->segments[2].visible);
    EXPECT_EQ(b.store->Scale, 0);
    EXPECT_EQ(b.scene->revision, 0u);
}

TEST(TrackDrawing, WithNoLogLoadedAsksForOneAndACancelChangesNothing) {
    test::Bench b;
    b.ui.openAnswers.push_back(std::nullopt);
    auto context = b.context();
    trace_circuit(context);
    EXPECT_EQ(b.ui.openDialogs.size(), 1u);
    EXPECT_EQ(b.scene->revision, 0u);
    EXPECT_EQ(b.store->PointCount, 0);
}

TEST(TrackDrawing, BringsTheInformationLineInFrontOfEverything) {
    test::Bench b;
    rectangle(*b.store, 1000, 400);
    for (int i = 2; i <= 5; ++i)
        b.store->PointSpeed[i] = 50 + 10 * (i % 2);
    auto context = b.context();
    trace_circuit(context);
    const Scene& sc = *b.scene;
    for (const auto* pool : {&sc.brake, &sc.accel, &sc.glat})
        for (const ScenePicture& picture : *pool)
            ASSERT_LT(picture.order, sc.infoOrder);
    for (const SceneLine& tick : sc.glatTicks)
        ASSERT_LT(tick.order, sc.infoOrder);
}

// The real recordings at 0 and 180 degrees lie inside the drawing box (y 300 to 8300).
TEST(TrackDrawing, RealRecordingsFitTheBox) {
    for (const char* name : {"grattan", "roadamerica", "tianma1", "tianma2"}) {
        for (const Orientation o : {Orientation::Deg0, Orientation::Deg180}) {
            test::Bench b;
            b.view.orientation = o;
            auto context = b.context();
            ASSERT_EQ(loadLog(context, test::realData(QString::fromLatin1(name) + ".log.txt")).outcome,
                      LoadOutcome::Loaded);
            float lo = 1e9f, hi = -1e9f;
            for (int i = 2; i <= b.store->PointCount; ++i) {
                lo = std::min({lo, b.scene->segments[i].y1, b.scene->segments[i].y2});
                hi = std::max({hi, b.scene->segments[i].y1, b.scene->segments[i].y2});
            }
            EXPECT_GE(lo, 300 - 1e-3) << name;
            EXPECT_LE(hi, 8300 + 1e-3) << name;
        }
    }
}

// Every point of every real recording lies in the drawing box (x 100 to 10100, y 300 to 8300) in
// every orientation, and the inverse that the split-line editor uses gives each drawn point back.
TEST(TrackDrawing, RealRecordingsAreWholeInEveryOrientation) {
    for (const char* name : {"grattan", "roadamerica", "tianma1", "tianma2"}) {
        test::Bench b;
        Context context = b.context();
        ASSERT_EQ(
            loadLog(context, test::realData(QString::fromLatin1(name) + QStringLiteral(".log.txt"))).outcome,
            LoadOutcome::Loaded)
            << name;
        for (const Orientation o :
             {Orientation::Deg0, Orientation::Deg180, Orientation::Deg90, Orientation::DegMinus90}) {
            b.view.orientation = o;
            trace_circuit(context);
            const Store& s = *b.store;
            const DrawingFrame frame = DrawingFrame::fromStore(s);
            double loX = 1e9, hiX = -1e9, loY = 1e9, hiY = -1e9;
            for (int i = 1; i <= s.PointCount; ++i) {
                const WindowPoint p = position_ecran(frame, o, s.PointX[i], s.PointY[i]);
                loX = std::min(loX, p.x);
                hiX = std::max(hiX, p.x);
                loY = std::min(loY, p.y);
                hiY = std::max(hiY, p.y);
                double x = 0, y = 0;
                position_metres(frame, o, p.x, p.y, x, y);
                ASSERT_NEAR(x, s.PointX[i], 1e-6) << name << " " << int(o) << " point " << i;
                ASSERT_NEAR(y, s.PointY[i], 1e-6) << name << " " << int(o) << " point " << i;
            }
            EXPECT_GE(loX, 100 - 1e-6) << name << " " << int(o);
            EXPECT_LE(hiX, 10100 + 1e-6) << name << " " << int(o);
            EXPECT_GE(loY, 300 - 1e-6) << name << " " << int(o);
            EXPECT_LE(hiY, 8300 + 1e-6) << name << " " << int(o);
            // Centred: the track's middle is the box's middle on the axis it does not fill.
            EXPECT_TRUE(std::fabs((loX + hiX) / 2 - 5100) < 1 || std::fabs((loY + hiY) / 2 - 4300) < 1)
                << name << " " << int(o);
        }
    }
}

// "Vitesse ODB" on a log without OBD speed would remove every marker: the user is told and the
// box is unticked, the drawing left as it was; a log with OBD speed redraws with it.
TEST(TrackDrawing, VitesseOdbOnALogWithoutObdSpeedSaysSoAndStaysUnticked) {
    test::Bench b;
    Context context = b.context();
    ASSERT_EQ(loadLog(context, test::realData(QStringLiteral("grattan.log.txt"))).outcome,
              LoadOutcome::Loaded);
    const int brakes = b.store->BrakeCount;
    ASSERT_GT(brakes, 0);
    const auto revision = b.scene->revision;
    b.view.obdSpeed = true;
    vitesse_odb(context);
    EXPECT_EQ(b.ui.messages, QStringList{NoObdSpeedMessage});
    EXPECT_FALSE(b.view.obdSpeed);
    EXPECT_EQ(b.store->BrakeCount, brakes);
    EXPECT_EQ(b.scene->revision, revision);

    test::Bench obd;
    Context withObd = obd.context();
    ASSERT_EQ(loadLog(withObd, test::realData(QStringLiteral("roadamerica.log.txt"))).outcome,
              LoadOutcome::Loaded);
    obd.view.obdSpeed = true;
    vitesse_odb(withObd);
    EXPECT_TRUE(obd.ui.messages.isEmpty());
    EXPECT_TRUE(obd.view.obdSpeed);
    EXPECT_GT(obd.store->BrakeCount, 0);
}
