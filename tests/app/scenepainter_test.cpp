// The scene painter and the canvas: what lands on which pixels, in which order, and what the
// mouse reports.

#include "app/markerpictures.h"
#include "app/scenehittest.h"
#include "app/scenepainter.h"
#include "app/trackcanvas.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tarvane;

namespace {

const QColor Background(128, 255, 128);

QImage paint(const Scene& scene) {
    QImage image(783, 533, QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    paintScene(painter, scene);
    return image;
}

// Window units of a logical pixel.
float ux(double pixels) {
    return float(pixels / PixelsPerUnitX);
}
float uy(double pixels) {
    return float(pixels / PixelsPerUnitY);
}

void setLine(SceneLine& line, double x1px, double y1px, double x2px, double y2px, Rgb colour, int width = 3) {
    line.x1 = ux(x1px);
    line.y1 = uy(y1px);
    line.x2 = ux(x2px);
    line.y2 = uy(y2px);
    line.colour = colour;
    line.widthPixels = width;
    line.visible = true;
}

void setPicture(ScenePicture& picture, double leftPx, double topPx) {
    picture.x = ux(leftPx);
    picture.y = uy(topPx);
    picture.visible = true;
}

// Room for 100 segments and 100 markers of each kind, all hidden.
void sizePools(Scene& scene) {
    sizePool(scene.segments, 100);
    for (auto* pool : {&scene.glat, &scene.accel, &scene.brake})
        sizePool(*pool, 100);
    sizePool(scene.glatTicks, 100);
}

std::unique_ptr<Scene> emptyScene() {
    auto scene = std::make_unique<Scene>();
    scene->startLine.visible = false;
    scene->finishLine.visible = false;
    sizePools(*scene);
    return scene;
}

} // namespace

TEST(ScenePainter, PaintsAVisibleSegmentInItsColourAndWidthAtItsPlace) {
    auto scene = emptyScene();
    const int y = 200;
    setLine(scene->segments[5], 100, y, 300, y, rgb(10, 20, 30));
    setLine(scene->segments[6], 100, 400, 300, 400, rgb(200, 0, 0));
    scene->segments[6].visible = false;
    scene->touch();
    const QImage image = paint(*scene);
    EXPECT_EQ(image.pixelColor(200, y), QColor(10, 20, 30));
    EXPECT_EQ(image.pixelColor(200, y - 1), QColor(10, 20, 30)); // 3 pixels wide
    EXPECT_EQ(image.pixelColor(200, y + 1), QColor(10, 20, 30));
    EXPECT_EQ(image.pixelColor(200, y - 3), Background);
    EXPECT_EQ(image.pixelColor(200, y + 3), Background);
    EXPECT_EQ(image.pixelColor(200, 400), Background); // hidden
}

TEST(ScenePainter, WindowUnitsBecomePixelsAtFifteenTwipsAPixel) {
    auto scene = emptyScene();
    // The designed start line runs from (108, 240) to (754, 240) twips: pixels 7 to 50 on row 16.
    scene->startLine = Scene().startLine;
    scene->touch();
    const QImage image = paint(*scene);
    EXPECT_EQ(image.pixelColor(30, 16), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(30, 13), QColor(255, 0, 0)); // 6 pixels wide
    EXPECT_EQ(image.pixelColor(60, 16), Background);
    // The drawing box spans 100 to 10100 units across: pixel 6 to 612, left of the separator at 616.
    EXPECT_NEAR(10100 * PixelsPerUnitX, 612.2, 0.1);
    EXPECT_NEAR(8300 * PixelsPerUnitY, 520.4, 0.1);
}

TEST(ScenePainter, LargerOrderIsInFrontAndEqualOrdersFollowPoolOrder) {
    const struct {
        const char* what;
        std::uint32_t segmentOrder, tickOrder, startOrder;
        QColor expected;
    } cases[] = {
        {"start line after segments and ticks in pool order", 0, 0, 0, QColor(255, 0, 0)},
        {"tick brought to front", 0, 2, 1, QColor(192, 0, 192)},
        {"segment brought to front last", 3, 2, 1, QColor(50, 50, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = emptyScene();
        setLine(scene->segments[10], 100, 100, 300, 100, rgb(50, 50, 50));
        setLine(scene->glatTicks[1], 200, 50, 200, 150, rgb(192, 0, 192));
        setLine(scene->startLine, 150, 50, 250, 150, rgb(255, 0, 0), 6);
        scene->segments[10].order = c.segmentOrder;
        scene->glatTicks[1].order = c.tickOrder;
        scene->startLine.order = c.startOrder;
        scene->touch();
        EXPECT_EQ(paint(*scene).pixelColor(200, 100), c.expected);
    }
}

TEST(ScenePainter, MarkerPicturesAndReplayDots) {
    auto scene = emptyScene();
    setLine(scene->segments[2], 100, 106, 300, 106, rgb(0, 0, 0));
    setPicture(scene->brake[1], 150, 100);
    scene->brake[1].order = scene->bringToFront();
    setPicture(scene->accel[1], 200, 100);
    scene->accel[1].order = scene->bringToFront();
    setPicture(scene->glat[1], 250, 100);
    scene->glat[1].order = scene->bringToFront();
    setPicture(scene->car1Dot, 400, 300);
    setPicture(scene->car2Dot, 450, 300);
    scene->touch();
    const QImage image = paint(*scene);
    EXPECT_EQ(image.pixelColor(156, 106), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(150, 100), QColor(192, 192, 192)); // the grey corner of the picture
    EXPECT_EQ(image.pixelColor(206, 106), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(256, 106), QColor(192, 0, 192));
    EXPECT_EQ(image.pixelColor(250, 100), Background);      // transparent round the lateral-G disc
    EXPECT_EQ(image.pixelColor(250, 106), QColor(0, 0, 0)); // ... so the track shows there
    EXPECT_EQ(image.pixelColor(404, 304), QColor(0, 255, 255));
    EXPECT_EQ(image.pixelColor(407, 307), QColor(0, 255, 255));
    EXPECT_EQ(image.pixelColor(400, 300), QColor(40, 40, 40)); // 9 x 9 pixels with a dark outline
    EXPECT_EQ(image.pixelColor(408, 308), QColor(40, 40, 40));
    EXPECT_EQ(image.pixelColor(409, 309), Background);
    EXPECT_EQ(image.pixelColor(454, 304), QColor(255, 128, 0));
}

TEST(ScenePainter, ShowsAChangeOnceTheRevisionMoves) {
    auto scene = emptyScene();
    setLine(scene->segments[2], 100, 100, 300, 100, rgb(0, 0, 255));
    scene->touch();
    EXPECT_EQ(paint(*scene).pixelColor(200, 100), QColor(0, 0, 255));
    scene->segments[2].colour = rgb(0, 128, 0);
    scene->touch();
    EXPECT_EQ(paint(*scene).pixelColor(200, 100), QColor(0, 128, 0));
    // A second scene never shows the first one's picture.
    auto other = emptyScene();
    other->revision = scene->revision;
    other->paintCache = scene->paintCache;
    EXPECT_EQ(paint(*other).pixelColor(200, 100), Background);
}

TEST(SceneHitTest, FindsTheTopmostVisibleMarkerPictureFromIndexOne) {
    Scene scene;
    sizePools(scene);
    setPicture(scene.accel[3], 100, 100);
    setPicture(scene.brake[7], 105, 105);
    setPicture(scene.glat[0], 300, 300); // the legend: shows no text
    const auto at = [&](double xPx, double yPx) { return pictureAt(scene, ux(xPx), uy(yPx)); };

    auto hit = at(106, 106); // both: equal orders, the later in pool order is on top
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, PictureKind::Brake);
    EXPECT_EQ(hit->index, 7);
    scene.accel[3].order = scene.bringToFront();
    hit = at(106, 106);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, PictureKind::Accel);
    EXPECT_EQ(hit->index, 3);
    hit = at(116, 116);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 7);
    EXPECT_FALSE(at(99, 100));
    EXPECT_FALSE(at(117, 117)); // 12 x 12 pixels from (105, 105)
    EXPECT_FALSE(at(305, 305));
    scene.accel[3].visible = false;
    EXPECT_FALSE(at(101, 101));
}

TEST(TrackCanvas, ReportsTheMouseInWindowUnitsAndHoversOverMarkers) {
    Scene scene;
    sizePools(scene);
    setPicture(scene.brake[2], 200, 100);
    TrackCanvas canvas(scene, nullptr);
    canvas.resize(783, 533);
    std::vector<std::pair<double, double>> moves, presses;
    std::vector<std::pair<PictureKind, int>> hovers;
    QObject::connect(&canvas, &TrackCanvas::mouseMoved,
                     [&](double x, double y) { moves.emplace_back(x, y); });
    QObject::connect(&canvas, &TrackCanvas::mousePressed,
                     [&](double x, double y) { presses.emplace_back(x, y); });
    QObject::connect(&canvas, &TrackCanvas::markerHovered,
                     [&](PictureKind kind, int index) { hovers.emplace_back(kind, index); });
    const auto send = [&](QEvent::Type type, QPointF pixels, Qt::MouseButton button) {
        QMouseEvent event(type, pixels, canvas.mapToGlobal(pixels), button,
                          button == Qt::NoButton ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    };

    send(QEvent::MouseMove, QPointF(100, 50), Qt::NoButton);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0].first, 100 * 15 / 0.9091606, 1e-9);
    EXPECT_NEAR(moves[0].second, 50 * 15 / 0.9405882, 1e-9);
    send(QEvent::MouseButtonPress, QPointF(30, 40), Qt::RightButton); // any button
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_NEAR(presses[0].first, 30 * 15 / 0.9091606, 1e-9);

    // Over a marker picture the move is the picture's, not the window's.
    send(QEvent::MouseMove, QPointF(205, 105), Qt::NoButton);
    ASSERT_EQ(hovers.size(), 1u);
    EXPECT_EQ(hovers[0].first, PictureKind::Brake);
    EXPECT_EQ(hovers[0].second, 2);
    EXPECT_EQ(moves.size(), 1u);
    send(QEvent::MouseButtonPress, QPointF(205, 105), Qt::LeftButton);
    EXPECT_EQ(presses.size(), 1u);

    // While a split line waits for its clicks, a marker picture lets the click through, and the
    // pointer is a cross over the track box only (x 100 to 10100 and y 300 to 8300 units).
    canvas.setSplitEditing(true);
    send(QEvent::MouseButtonPress, QPointF(205, 105), Qt::LeftButton);
    EXPECT_EQ(presses.size(), 2u);
    send(QEvent::MouseMove, QPointF(300, 200), Qt::NoButton);
    EXPECT_EQ(canvas.cursor().shape(), Qt::CrossCursor);
    send(QEvent::MouseMove, QPointF(700, 200), Qt::NoButton); // 11549 units across: beyond the box
    EXPECT_EQ(canvas.cursor().shape(), Qt::ArrowCursor);
    send(QEvent::MouseMove, QPointF(300, 200), Qt::NoButton);
    canvas.setSplitEditing(false);
    EXPECT_EQ(canvas.cursor().shape(), Qt::ArrowCursor);
}

namespace {
// A parent window painted in the background colour, as the main window is.
std::unique_ptr<QWidget> windowOnBackground() {
    auto window = std::make_unique<QWidget>();
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Background);
    window->setPalette(palette);
    return window;
}
} // namespace

TEST(TrackCanvas, PaintsTheSceneOnTheWindowColourAndFollowsItsChanges) {
    auto scene = emptyScene();
    setLine(scene->segments[2], 100, 100, 300, 100, rgb(0, 0, 255));
    scene->touch();
    const auto window = windowOnBackground();
    auto* canvas = new TrackCanvas(*scene, window.get());
    canvas->resize(783, 533);
    QImage image = canvas->grab().toImage();
    EXPECT_EQ(image.pixelColor(200, 100), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(200, 300), Background);
    scene->segments[2].visible = false;
    scene->touch();
    canvas->sceneChanged();
    image = canvas->grab().toImage();
    EXPECT_EQ(image.pixelColor(200, 100), Background);
}

TEST(TrackCanvas, ReplayDotsInFrontMoveOverTheKeptPictureOfTheTrack) {
    auto scene = emptyScene();
    setLine(scene->segments[2], 100, 100, 300, 100, rgb(0, 0, 255));
    scene->touch();
    const auto window = windowOnBackground();
    auto* canvas = new TrackCanvas(*scene, window.get());
    canvas->resize(783, 533);
    for (const auto& [x, y] : {std::pair{200, 96}, std::pair{400, 300}}) {
        setPicture(scene->car1Dot, x, y);
        scene->car1Dot.order = scene->bringToFront();
        setPicture(scene->car2Dot, x + 20, y);
        scene->car2Dot.order = scene->bringToFront();
        scene->touchDots(); // only the dots moved
        ASSERT_TRUE(scene->dotsInFront());
        canvas->sceneChanged();
        const QImage image = canvas->grab().toImage();
        EXPECT_EQ(image.pixelColor(x + 4, y + 4), QColor(0, 255, 255));
        EXPECT_EQ(image.pixelColor(x + 24, y + 4), QColor(255, 128, 0));
    }
    // The first places show the track again.
    const QImage image = canvas->grab().toImage();
    EXPECT_EQ(image.pixelColor(204, 100), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(226, 100), QColor(0, 0, 255));
    // Behind a marker brought to front later, a dot is drawn with the rest again.
    setPicture(scene->brake[1], 400, 300);
    scene->brake[1].order = scene->bringToFront();
    scene->touch();
    EXPECT_FALSE(scene->dotsInFront());
    canvas->sceneChanged();
    EXPECT_EQ(canvas->grab().toImage().pixelColor(406, 306), QColor(255, 0, 0));
}

// A track of some thousands of lines (too many to paint at every paint, too few to share among
// threads) is painted straight on the window the first time, and from a kept picture afterwards:
// both show the same pixels, and replay dots moved over the picture leave the track as it was.
TEST(TrackCanvas, ASceneShowsTheSameWhetherPaintedStraightOrFromItsPicture) {
    auto scene = emptyScene();
    const int lines = 6000;
    sizePool(scene->segments, lines);
    for (int i = 1; i <= lines; ++i) {
        const double t = 2 * 3.14159265358979 * i / lines;
        setLine(scene->segments[std::size_t(i)], 390 + 300 * std::cos(t), 266 + 200 * std::sin(t),
                390 + 300 * std::cos(t + 0.01), 266 + 200 * std::sin(t + 0.01),
                rgb(std::uint8_t(i % 200), 0, 0), 1);
    }
    scene->touch();
    const auto window = windowOnBackground();
    auto* canvas = new TrackCanvas(*scene, window.get());
    canvas->resize(783, 533);
    const QImage first = canvas->grab().toImage();
    int drawn = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            drawn += first.pixelColor(x, y) != Background;
    EXPECT_GT(drawn, 1000); // the track is drawn
    EXPECT_EQ(canvas->grab().toImage(), first);         // from the picture now
    setPicture(scene->car1Dot, 686, 262);
    scene->car1Dot.order = scene->bringToFront();
    scene->touchDots();
    ASSERT_TRUE(scene->dotsInFront());
    canvas->sceneChanged();
    EXPECT_EQ(canvas->grab().toImage().pixelColor(690, 266), QColor(0, 255, 255));
    scene->car1Dot.visible = false;
    scene->touchDots();
    canvas->sceneChanged();
    EXPECT_EQ(canvas->grab().toImage(), first);
    // A new scene is painted straight again, and shows its change.
    scene->segments[1].visible = false;
    scene->touch();
    canvas->sceneChanged();
    const QImage changed = canvas->grab().toImage();
    EXPECT_NE(changed, first);
    EXPECT_EQ(canvas->grab().toImage(), changed);
}
