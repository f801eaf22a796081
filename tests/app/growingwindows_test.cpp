// Windows made larger than designed: the main window draws the track larger left of its command
// column, which follows the right edge; the graph windows stretch their plot, their boxes follow
// the bottom; the mouse lands where it is drawn in both.

#include "app/deltawindow.h"
#include "app/graphcanvas.h"
#include "app/graphwindow.h"
#include "app/growinglayout.h"
#include "app/mainwindow.h"
#include "app/scenepainter.h"
#include "app/trackcanvas.h"
#include "analysis/graphdrawing.h"
#include "commands/chargefichier.h"
#include "tests/app/windowbench.h"
#include "tests/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tarvane;

namespace {

const QSize Designed(783, 533);
constexpr int ColumnLeft = 616;

template <typename T> T& control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

// The smallest rectangle holding every pixel of `image` left of `right` that differs from
// `background` (and, with `coloursOnly`, is not black or grey, the colours of the graphs' axes and
// of their texts' smoothed edges).
QRect drawnBounds(const QImage& image, QColor background, int right, bool coloursOnly = false) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < std::min(right, image.width()); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const bool grey = pixel.red() == pixel.green() && pixel.green() == pixel.blue();
            if (pixel != background && !(coloursOnly && grey))
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

using Loaded = test::WindowBench;

void sendMove(QWidget& widget, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

} // namespace

TEST(GrowingWindows, TheTrackGrowsAsMuchAsTheRoomLeftOfTheColumnAndTheHeightAllow) {
    const struct {
        QSize now;
        double growth;
    } cases[] = {
        {Designed, 1.0},
        {QSize(167 + 2 * 616, 2 * 533), 2.0}, // both ways twice
        {QSize(1920, 533), 1.0},              // wider only: the height holds it
        {QSize(783, 1080), 1.0},              // taller only: the column's room holds it
        {QSize(1920, 1080), 1080.0 / 533},    // a full-HD screen: the height
        {QSize(1000, 1080), (1000.0 - 167) / 616},
        {QSize(500, 300), 1.0}, // never smaller than designed
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(trackGrowth(Designed, ColumnLeft, c.now), c.growth) << c.now.width() << "x" << c.now.height();
}

TEST(GrowingWindows, TheMainWindowDrawsTheTrackLargerAndItsColumnFollowsTheRightEdge) {
    test::ScopedLocale locale("C");
    Loaded l;
    Context c = l.context();
    ASSERT_EQ(loadLog(c, test::realData(QStringLiteral("grattan.log.txt"))).outcome, LoadOutcome::Loaded);
    MainWindow& window = l.window;
    window.show();
    EXPECT_EQ(window.size(), Designed);
    EXPECT_EQ(window.minimumSize(), Designed);
    EXPECT_GT(window.maximumWidth(), 4000);

    auto& canvas = control<TrackCanvas>(window, "TrackCanvas");
    const QColor background(128, 255, 128);
    const QRect designedTrack = drawnBounds(canvas.grab().toImage(), background, ColumnLeft);
    ASSERT_GT(designedTrack.width(), 100);
    const QRect charge = control<QPushButton>(window, "Command1").geometry();
    const QRect info = control<QLabel>(window, "Label3").geometry();

    const QSize twice(167 + 2 * ColumnLeft, 2 * 533);
    window.resize(twice);
    QApplication::processEvents();
    ASSERT_EQ(window.size(), twice);
    EXPECT_EQ(canvas.geometry(), window.rect());
    const int shift = twice.width() - Designed.width();
    EXPECT_EQ(control<QPushButton>(window, "Command1").geometry(), charge.translated(shift, 0));
    EXPECT_EQ(control<QLabel>(window, "Label3").geometry(), info.translated(shift, 0));
    EXPECT_EQ(control<QWidget>(window, "Line3").geometry().x(), 2 * ColumnLeft);

    // Places double; the 3-pixel pens and the marker pictures keep their sizes, so the drawn
    // bounds double within those few pixels.
    const QRect grown = drawnBounds(canvas.grab().toImage(), background, 2 * ColumnLeft);
    EXPECT_NEAR(grown.left(), 2 * designedTrack.left(), 12);
    EXPECT_NEAR(grown.top(), 2 * designedTrack.top(), 12);
    EXPECT_NEAR(grown.right(), 2 * designedTrack.right(), 12);
    EXPECT_NEAR(grown.bottom(), 2 * designedTrack.bottom(), 12);
    EXPECT_LT(grown.right(), 2 * ColumnLeft);

    // Back to the designed size: the designed drawing and places again.
    window.resize(Designed);
    QApplication::processEvents();
    EXPECT_EQ(drawnBounds(canvas.grab().toImage(), background, ColumnLeft), designedTrack);
    EXPECT_EQ(control<QPushButton>(window, "Command1").geometry(), charge);
}

TEST(GrowingWindows, AMarkerOfTheLargerTrackIsFoundWhereItIsDrawn) {
    test::ScopedLocale locale("C");
    Loaded l;
    Store& s = l.window.store();
    s.BrakeCount = 1;
    s.sizeMarkerTables();
    s.BrakeSpeed[1] = 118.254;
    s.BrakeLap[1] = 3;
    s.BrakeHasLap[1] = 1;
    sizePool(l.window.scene().brake, 1);
    ScenePicture& marker = l.window.scene().brake[1];
    marker.x = float(200 / PixelsPerUnitX);
    marker.y = float(100 / PixelsPerUnitY);
    marker.visible = true;
    l.window.scene().touch();
    l.window.show();
    l.window.resize(167 + 2 * ColumnLeft, 2 * 533);
    QApplication::processEvents();

    auto& canvas = control<TrackCanvas>(l.window, "TrackCanvas");
    auto& label = control<QLabel>(l.window, "Label3");
    // Designed from (200, 100) to (212, 112), centred on (206, 106): its centre now lies at
    // (412, 212) and it keeps its 12 pixels, from (406, 206) to (418, 218).
    for (const QPointF at : {QPointF(205, 105), QPointF(404, 204), QPointF(418, 218)}) {
        sendMove(canvas, at);
        EXPECT_TRUE(label.text().isEmpty()) << at.x() << " " << label.text().toStdString();
    }
    for (const QPointF at : {QPointF(406, 206), QPointF(417, 217)}) {
        sendMove(canvas, at);
        EXPECT_TRUE(label.text().contains(QStringLiteral("km/h tour 3"))) << at.x() << " " << label.text().toStdString();
        showInfoText(label, QString());
    }
}

TEST(GrowingWindows, AGraphWindowStretchesItsPlotAndItsBoxesFollowTheBottom) {
    test::ScopedLocale locale("C");
    Loaded l;
    Context c = l.context();
    ASSERT_EQ(loadLog(c, test::realData(QStringLiteral("grattan.log.txt"))).outcome, LoadOutcome::Loaded);
    GraphWindow* w = l.window.showSpeedGraph();
    ASSERT_NE(w, nullptr);
    const QSize designed(810, 488);
    EXPECT_EQ(w->size(), designed);
    EXPECT_EQ(w->minimumSize(), designed);
    auto& canvas = control<GraphCanvas>(*w, "GraphCanvas");
    const QColor background = canvas.grab().toImage().pixelColor(2, 2);
    // The curves: their places stretch, their 1-pixel pens do not.
    const QRect designedPlot = drawnBounds(canvas.grab().toImage(), background, designed.width(), true);
    ASSERT_GT(designedPlot.width(), 300);
    const QRect combo = w->combo1()->geometry();

    const QSize larger(1620, 732); // twice as wide, half as tall again
    w->resize(larger);
    QApplication::processEvents();
    EXPECT_EQ(w->combo1()->geometry(), combo.translated(0, larger.height() - designed.height()));
    const QRect plot = drawnBounds(canvas.grab().toImage(), background, larger.width(), true);
    EXPECT_NEAR(plot.left(), 2 * designedPlot.left(), 3);
    EXPECT_NEAR(plot.right(), 2 * designedPlot.right(), 3);
    EXPECT_NEAR(plot.top(), 1.5 * designedPlot.top(), 3);
    EXPECT_NEAR(plot.bottom(), 1.5 * designedPlot.bottom(), 3);

    // The mouse is reported in the scene's twips, where the stretched drawing puts them, and the
    // cursor's line, drawn over the plot, stands under it.
    QPointF reported;
    QObject::connect(&canvas, &GraphCanvas::mouseMoved, [&](double x, double y) { reported = {x, y}; });
    sendMove(canvas, QPointF(400, 300));
    EXPECT_DOUBLE_EQ(reported.x(), 400 * 15 / 2.0);
    EXPECT_DOUBLE_EQ(reported.y(), 300 * 15 / 1.5);
    const QImage withCursor = canvas.grab().toImage();
    const QColor cursor(redOf(GraphCursorColour), greenOf(GraphCursorColour), blueOf(GraphCursorColour));
    EXPECT_EQ(withCursor.pixelColor(400, 100), cursor);
    EXPECT_NE(withCursor.pixelColor(200, 100), cursor);
}
