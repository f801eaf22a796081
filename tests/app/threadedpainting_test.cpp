// A long track painted by several threads gives the picture one thread paints, whatever the device
// and whatever state the caller left its painter in.

#include "app/scenepainter.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

using namespace tarvane;

namespace {

// A random walk of `segments` steps of up to `step` window units in eight shades of grey, one
// segment in `hiddenOneIn` hidden, and `pictures` braking pictures strewn over it.
Scene randomTrack(int segments, std::uint32_t seed, int widthPixels, int step, int hiddenOneIn,
                  int pictures) {
    Scene s;
    sizePool(s.segments, segments);
    sizePool(s.brake, pictures);
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    float x = 4000, y = 3000;
    for (int i = 2; i <= segments; ++i) {
        SceneLine& segment = s.segments[std::size_t(i)];
        segment.x1 = x, segment.y1 = y;
        x = std::clamp(x + float(int(next() % std::uint32_t(2 * step + 1)) - step), 100.0f, 8000.0f);
        y = std::clamp(y + float(int(next() % std::uint32_t(2 * step + 1)) - step), 100.0f, 7500.0f);
        segment.x2 = x, segment.y2 = y;
        const int shade = int(next() % 8) * 32;
        segment.colour = rgb(shade, shade, shade);
        segment.widthPixels = widthPixels;
        segment.visible = next() % std::uint32_t(hiddenOneIn) != 0;
    }
    for (std::size_t i = 1; i < s.brake.size(); ++i) {
        s.brake[i].x = float(next() % 8000), s.brake[i].y = float(next() % 7500);
        s.brake[i].visible = true;
    }
    s.touch();
    return s;
}

// Forty thousand steps: four threads' worth of lines.
const Scene& longTrack() {
    static const Scene scene = randomTrack(40001, 777, 2, 200, 1 << 30, 0);
    return scene;
}

// The picture of the long track on an image of `size` device pixels at `ratio`, after `prepare`
// has set up the painter as a caller might, and how many threads painted it.
std::pair<QImage, int> paintLongTrack(int threads, QSize size, double ratio,
                                      const std::function<void(QPainter&)>& prepare) {
    QImage image(size, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(255, 255, 255));
    QPainter painter(&image);
    prepare(painter);
    const int used = paintScene(painter, longTrack(), false, SegmentMerging::SameDevicePixel, threads);
    painter.end();
    return {image, used};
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
// then disabled, or a device of a fractional pixel ratio (a scaled screen, where the layers are
// laid on the device by a scaled copy): four threads paint what one does. An opacity below one,
// a clip or another composition mode would blend the layers differently: one thread paints.
TEST(SeveralThreadPainting, PaintsWithThePainterAsTheCallerLeftIt) {
    struct Case {
        const char* name;
        double ratio;
        std::function<void(QPainter&)> prepare;
        int threads; // how many paint
    };
    const Case cases[] = {
        {"window", 1.0, [](QPainter& p) { p.setWindow(-100, -50, 1566, 1066); }, 4},
        {"window at ratio 2", 2.0, [](QPainter& p) { p.setWindow(-100, -50, 1566, 1066); }, 4},
        {"viewport", 1.0, [](QPainter& p) { p.setViewport(50, 20, 400, 300); }, 4},
        {"world transform disabled", 1.0,
         [](QPainter& p) {
             p.scale(0.5, 0.7);
             p.setWorldMatrixEnabled(false);
         },
         4},
        {"ratio 1.5", 1.5, [](QPainter&) {}, 4},
        {"half opacity", 1.0, [](QPainter& p) { p.setOpacity(0.5); }, 1},
        {"clipped", 1.0, [](QPainter& p) { p.setClipRect(100, 80, 400, 300); }, 1},
        {"darkening", 1.0, [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Darken); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize size(int(783 * c.ratio), int(533 * c.ratio));
        const auto [one, oneThread] = paintLongTrack(1, size, c.ratio, c.prepare);
        const auto [four, used] = paintLongTrack(4, size, c.ratio, c.prepare);
        EXPECT_EQ(oneThread, 1);
        EXPECT_EQ(used, c.threads);
        QImage blank(size, QImage::Format_RGB32);
        blank.fill(QColor(255, 255, 255));
        ASSERT_GT(differingPixels(one, blank), 10000); // the track is there
        EXPECT_EQ(differingPixels(one, four), 0);
    }
}

// The later parts of the lines on layers laid over the first: the picture is the one a single
// thread paints, to the pixel, on an image and on a pixmap, at either device pixel ratio and under
// a world transform, with markers painted over the track.
TEST(SeveralThreadPainting, PaintsTheSamePictureAsOneThread) {
    const Scene scene = randomTrack(90001, 12345, 3, 100, 50, 200);
    for (const double ratio : {1.0, 2.0}) {
        for (const bool transformed : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "device pixel ratio " << ratio << ", transformed " << transformed);
            const auto paintWith = [&](int threads, auto& device) {
                device.setDevicePixelRatio(ratio);
                device.fill(QColor(255, 255, 255));
                QPainter painter(&device);
                if (transformed)
                    painter.setWorldTransform(QTransform::fromTranslate(13, -7).scale(0.75, 1.25));
                // The 90,000 lines are enough for four threads: as many paint as asked.
                EXPECT_EQ(paintScene(painter, scene, false, SegmentMerging::SameDevicePixel, threads), threads);
            };
            QImage one(int(783 * ratio), int(533 * ratio), QImage::Format_RGB32);
            QImage blank = one.copy();
            blank.fill(QColor(255, 255, 255));
            paintWith(1, one);
            ASSERT_GT(differingPixels(one, blank), 100000); // the track is there
            for (const int threads : {2, 4}) {
                SCOPED_TRACE(testing::Message() << threads << " threads");
                QImage several = one.copy();
                QPixmap severalOnPixmap(one.size());
                paintWith(threads, several);
                paintWith(threads, severalOnPixmap);
                EXPECT_EQ(differingPixels(one, several), 0);
                EXPECT_EQ(
                    differingPixels(one, severalOnPixmap.toImage().convertToFormat(QImage::Format_RGB32)), 0);
            }
        }
    }
}
