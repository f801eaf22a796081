// Merging track segments that fall within one device pixel: the painted picture of a real 25 Hz
// recording stays the same, and the merge follows the painter's device.

#include "app/scenepainter.h"
#include "commands/chargefichier.h"
#include "commands/tracecircuit.h"
#include "tests/testsupport.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

using namespace tarvane;

namespace {

const QColor Background(255, 255, 255);

QImage paint(const Scene& scene, SegmentMerging merging, double devicePixelRatio = 1.0) {
    QImage image(int(783 * devicePixelRatio), int(533 * devicePixelRatio), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Background);
    QPainter painter(&image);
    paintScene(painter, scene, false, merging);
    return image;
}

struct Difference {
    int covered = 0; // pixels that the unmerged track covers
    int differing = 0;
};

Difference compare(const QImage& unmerged, const QImage& merged) {
    Difference d;
    for (int y = 0; y < unmerged.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(unmerged.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(merged.constScanLine(y));
        for (int x = 0; x < unmerged.width(); ++x) {
            d.covered += a[x] != Background.rgb();
            d.differing += a[x] != b[x];
        }
    }
    return d;
}

} // namespace

TEST(SegmentMerging, KeepsThePictureOfA25HzRecordingInEachOrientation) {
    for (const Orientation o : {Orientation::Deg0, Orientation::Deg90}) {
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << "orientation " << int(o) << ", device pixel ratio " << ratio);
            test::Bench b;
            b.view.orientation = o;
            Context c = b.context();
            ASSERT_EQ(loadLog(c, test::realData(QStringLiteral("roadamerica.log.txt"))).outcome,
                      LoadOutcome::Loaded);
            trace_circuit(c);
            const Difference d = compare(paint(*b.scene, SegmentMerging::None, ratio),
                                         paint(*b.scene, SegmentMerging::SameDevicePixel, ratio));
            ASSERT_GT(d.covered, 5000);
            std::printf("roadamerica at %d degrees, ratio %.0f: %d of %d track pixels differ\n",
                        o == Orientation::Deg0 ? 0 : 90, ratio, d.differing, d.covered);
            EXPECT_LE(d.differing, d.covered * 0.005) << d.differing << " of " << d.covered;
        }
    }
}

// A hundred tenth-of-a-pixel steps of one shade and their neighbours of another: merged, the
// picture is the same to the pixel, whether the steps run within a pixel or across pixels.
TEST(SegmentMerging, ShortStepsOfOneShadeDrawTheSameLine) {
    Scene scene;
    scene.startLine.visible = scene.finishLine.visible = false;
    sizePool(scene.segments, 401);
    const auto at = [](int i) {
        return std::pair{float((100 + 0.1 * i) / PixelsPerUnitX), float((200 + 0.03 * i) / PixelsPerUnitY)};
    };
    for (int i = 2; i <= 401; ++i) {
        SceneLine& line = scene.segments[std::size_t(i)];
        std::tie(line.x1, line.y1) = at(i - 1);
        std::tie(line.x2, line.y2) = at(i);
        line.colour = i <= 200 ? rgb(40, 40, 40) : rgb(90, 90, 90);
        line.widthPixels = 3;
        line.visible = i != 300; // a gap: the line after it starts afresh
    }
    scene.touch();
    const QImage unmerged = paint(scene, SegmentMerging::None);
    const QImage merged = paint(scene, SegmentMerging::SameDevicePixel);
    const Difference d = compare(unmerged, merged);
    EXPECT_GT(d.covered, 100);
    EXPECT_LE(d.differing, 2) << d.differing << " of " << d.covered;
}

// A long track is painted by several threads, the later parts of its lines on layers laid over
// the first: the picture is the one a single thread paints, to the pixel, on an image and on a
// pixmap, at either device pixel ratio and under a world transform, with the markers over it.
TEST(SeveralThreadPainting, PaintsTheSamePictureAsOneThread) {
    Scene scene;
    const int segments = 90001;
    sizePool(scene.segments, segments);
    sizePool(scene.brake, 200);
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    float x = 4000, y = 3000;
    for (int i = 2; i <= segments; ++i) {
        SceneLine& segment = scene.segments[std::size_t(i)];
        segment.x1 = x, segment.y1 = y;
        x = std::clamp(x + float(int(next() % 201) - 100), 100.0f, 8000.0f);
        y = std::clamp(y + float(int(next() % 201) - 100), 100.0f, 7500.0f);
        segment.x2 = x, segment.y2 = y;
        const int shade = int(next() % 8) * 32;
        segment.colour = rgb(shade, shade, shade);
        segment.widthPixels = 3;
        segment.visible = next() % 50 != 0;
    }
    for (std::size_t i = 1; i < scene.brake.size(); ++i) {
        scene.brake[i].x = float(next() % 8000), scene.brake[i].y = float(next() % 7500);
        scene.brake[i].visible = true;
    }
    scene.touch();

    for (const double ratio : {1.0, 2.0}) {
        for (const bool transformed : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "device pixel ratio " << ratio << ", transformed " << transformed);
            const auto paintWith = [&](int threads, auto& device) {
                device.setDevicePixelRatio(ratio);
                device.fill(Background);
                QPainter painter(&device);
                if (transformed)
                    painter.setWorldTransform(QTransform::fromTranslate(13, -7).scale(0.75, 1.25));
                paintScene(painter, scene, false, SegmentMerging::SameDevicePixel, threads);
            };
            QImage one(int(783 * ratio), int(533 * ratio), QImage::Format_RGB32);
            paintWith(1, one);
            for (const int threads : {2, 4}) {
                SCOPED_TRACE(testing::Message() << threads << " threads");
                QImage several = one.copy();
                QPixmap severalOnPixmap(one.size());
                paintWith(threads, several);
                paintWith(threads, severalOnPixmap);
                EXPECT_EQ(compare(one, several).differing, 0);
                EXPECT_EQ(
                    compare(one, severalOnPixmap.toImage().convertToFormat(QImage::Format_RGB32)).differing,
                    0);
            }
            EXPECT_GT(compare(one, one).covered, 100000);
        }
    }
}
