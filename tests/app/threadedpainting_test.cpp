// A long track painted by several threads gives the picture one thread paints, whatever state
// the caller left its painter in.

#include "app/scenepainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

using namespace tarvane;

namespace {

// Forty thousand short random steps in eight shades of grey: four threads' worth of lines.
const Scene& longTrack() {
    static Scene scene = [] {
        Scene s;
        const int segments = 40001;
        sizePool(s.segments, segments);
        std::uint32_t seed = 777;
        const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        float x = 4000, y = 3000;
        for (int i = 2; i <= segments; ++i) {
            SceneLine& segment = s.segments[std::size_t(i)];
            segment.x1 = x, segment.y1 = y;
            x = std::clamp(x + float(int(next() % 401) - 200), 100.0f, 8000.0f);
            y = std::clamp(y + float(int(next() % 401) - 200), 100.0f, 7500.0f);
            segment.x2 = x, segment.y2 = y;
            const int shade = int(next() % 8) * 32;
            segment.colour = rgb(shade, shade, shade);
            segment.widthPixels = 2;
            segment.visible = true;
        }
        s.touch();
        return s;
    }();
    return scene;
}

// The picture of the long track on an image of `size` device pixels at `ratio`, after `prepare`
// has set up the painter as a caller might.
QImage paintLongTrack(int threads, QSize size, double ratio, const std::function<void(QPainter&)>& prepare) {
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(255, 255, 255));
    QPainter painter(&image);
    prepare(painter);
    paintScene(painter, longTrack(), false, SegmentMerging::SameDevicePixel, threads);
    painter.end();
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

} // namespace

// The painter comes as a caller left it: a window or a viewport set, a world transform set and
// then disabled, an opacity below one, or a device of a fractional pixel ratio (a scaled screen,
// where the layers are laid on the device by a scaled copy). Four threads paint what one does.
TEST(SeveralThreadPainting, PaintsWithThePainterAsTheCallerLeftIt) {
    struct Case {
        const char* name;
        double ratio;
        std::function<void(QPainter&)> prepare;
    };
    const Case cases[] = {
        {"window", 1.0, [](QPainter& p) { p.setWindow(-100, -50, 1566, 1066); }},
        {"window at ratio 2", 2.0, [](QPainter& p) { p.setWindow(-100, -50, 1566, 1066); }},
        {"viewport", 1.0, [](QPainter& p) { p.setViewport(50, 20, 400, 300); }},
        {"world transform disabled", 1.0,
         [](QPainter& p) {
             p.scale(0.5, 0.7);
             p.setWorldMatrixEnabled(false);
         }},
        {"half opacity", 1.0, [](QPainter& p) { p.setOpacity(0.5); }},
        {"ratio 1.5", 1.5, [](QPainter&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize size(int(783 * c.ratio), int(533 * c.ratio));
        const QImage one = paintLongTrack(1, size, c.ratio, c.prepare);
        const QImage four = paintLongTrack(4, size, c.ratio, c.prepare);
        QImage blank(size, QImage::Format_RGB32);
        blank.fill(QColor(255, 255, 255));
        ASSERT_GT(differingPixels(one, blank), 10000); // the track is there
        EXPECT_EQ(differingPixels(one, four), 0);
    }
}
