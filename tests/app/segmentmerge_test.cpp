// Merging track segments that fall within one device pixel: the painted picture of a real 25 Hz
// recording stays the same, and the merge follows the painter's device.

#include "app/scenepainter.h"
#include "commands/chargefichier.h"
#include "commands/tracecircuit.h"
#include "tests/testsupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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
