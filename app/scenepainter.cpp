#include "app/scenepainter.h"

#include "app/markerpictures.h"

#include <QImage>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tarvane {

namespace {

enum class Pool : std::uint8_t {
    Split,
    Segment,
    GLat,
    Accel,
    Brake,
    Tick,
    Start,
    Finish,
    Rubber,
    Car1,
    Car2,
    Free,
    Text
};

// A visible element, with its rank in pool order.
struct Item {
    std::uint32_t order;
    std::uint32_t seq;
    Pool pool;
    int index;
};

enum class BatchKind : std::uint8_t { Lines, Picture, Square, Text };

struct Batch {
    BatchKind kind;
    std::uint64_t key;
    Rgb colour = 0;
    int widthPixels = 1;
    PictureKind picture = PictureKind::Brake;
    int first = 0; // into lines (Lines), places (Picture, Square) or texts (Text)
    int count = 0;
};

struct DrawList {
    const Scene* owner = nullptr;
    std::uint64_t revision = 0;
    std::uint64_t dotsRevision = 0;
    bool withoutDots = false;
    SegmentMerging merging = SegmentMerging::SameDevicePixel;
    QTransform toDevice; // the painter's, which the merged segments were made for
    std::vector<QLineF> lines;
    std::vector<QPoint> places;
    std::vector<std::pair<QPointF, int>> texts; // top-left corner, index into scene.texts
    std::vector<Batch> batches;
    std::array<QPixmap, 3> pictures;
    std::vector<QImage> layers; // the later parts of a long track, each painted by a thread of its own
};

const SceneLine& lineOf(const Scene& scene, const Item& item) {
    switch (item.pool) {
    case Pool::Split:
        return scene.splitLines[std::size_t(item.index)];
    case Pool::Segment:
        return scene.segments[std::size_t(item.index)];
    case Pool::Tick:
        return scene.glatTicks[std::size_t(item.index)];
    case Pool::Start:
        return scene.startLine;
    case Pool::Finish:
        return scene.finishLine;
    case Pool::Free:
        return scene.lines[std::size_t(item.index)];
    default:
        return scene.rubberBand;
    }
}

const ScenePicture& pictureOf(const Scene& scene, const Item& item) {
    switch (item.pool) {
    case Pool::GLat:
        return scene.glat[std::size_t(item.index)];
    case Pool::Accel:
        return scene.accel[std::size_t(item.index)];
    case Pool::Brake:
        return scene.brake[std::size_t(item.index)];
    case Pool::Car1:
        return scene.car1Dot;
    default:
        return scene.car2Dot;
    }
}

bool isLine(Pool pool) {
    return pool == Pool::Split || pool == Pool::Segment || pool == Pool::Tick || pool == Pool::Start ||
           pool == Pool::Finish || pool == Pool::Rubber || pool == Pool::Free;
}

PictureKind pictureKindOf(Pool pool) {
    return pool == Pool::GLat    ? PictureKind::GLat
           : pool == Pool::Accel ? PictureKind::Accel
                                 : PictureKind::Brake;
}

// A replay dot: its colour with a dark outline one pixel wide, so that it shows on the markers
// and on the pale parts of the track alike.
void paintDot(QPainter& painter, const QRect& place, const QColor& colour) {
    painter.fillRect(place, QColor(40, 40, 40));
    painter.fillRect(place.adjusted(1, 1, -1, -1), colour);
}

Rgb dotColour(Pool pool) {
    return pool == Pool::Car1 ? rgb(0, 255, 255) : rgb(255, 128, 0);
}

// Elements that may be drawn together share a key.
std::uint64_t keyOfLine(const SceneLine& line) {
    return (std::uint64_t(BatchKind::Lines) << 56) | (std::uint64_t(std::uint8_t(line.widthPixels)) << 32) |
           line.colour;
}

std::uint64_t keyOf(const Scene& scene, const Item& item) {
    if (isLine(item.pool))
        return keyOfLine(lineOf(scene, item));
    if (item.pool == Pool::Car1 || item.pool == Pool::Car2)
        return (std::uint64_t(BatchKind::Square) << 56) | dotColour(item.pool);
    if (item.pool == Pool::Text)
        return (std::uint64_t(BatchKind::Text) << 56) | scene.texts[std::size_t(item.index)].colour;
    return (std::uint64_t(BatchKind::Picture) << 56) | std::uint64_t(pictureKindOf(item.pool));
}

class DrawListBuilder {
  public:
    DrawListBuilder(const Scene& scene, DrawList& list, bool withoutDots, SegmentMerging merging,
                    const QTransform& toDevice)
        : scene_(scene), list_(list), withoutDots_(withoutDots), merging_(merging), toDevice_(toDevice),
          pixelsPerUnitX_(scene.twipsPerUnitX / TwipsPerPixel),
          pixelsPerUnitY_(scene.twipsPerUnitY / TwipsPerPixel) {}

    void build() {
        list_.lines.clear();
        list_.places.clear();
        list_.texts.clear();
        list_.batches.clear();
        collect();
        // Everything never brought to front comes first, already in pool order.
        emitRun(zero_.data(), zero_.size());
        std::sort(raised_.begin(), raised_.end(), [](const Item& a, const Item& b) {
            return a.order != b.order ? a.order < b.order : a.seq < b.seq;
        });
        for (std::size_t i = 0; i < raised_.size();) {
            std::size_t end = i + 1;
            while (end < raised_.size() && raised_[end].order == raised_[i].order)
                ++end;
            emitRun(raised_.data() + i, end - i);
            i = end;
        }
    }

  private:
    void add(const Item& item) { (item.order == 0 ? zero_ : raised_).push_back(item); }

    void addLine(const SceneLine& line, Pool pool, int index, std::uint32_t seq) {
        if (line.visible)
            add({line.order, seq, pool, index});
    }
    void addPicture(const ScenePicture& picture, Pool pool, int index, std::uint32_t seq) {
        if (picture.visible)
            add({picture.order, seq, pool, index});
    }

    void collect() {
        std::uint32_t seq = 0;
        for (std::size_t i = 0; i < scene_.splitLines.size(); ++i)
            addLine(scene_.splitLines[i], Pool::Split, int(i), seq++);
        seq = std::max<std::uint32_t>(seq, Scene::SplitLines + 1);
        for (std::size_t i = 0; i < scene_.segments.size(); ++i)
            addLine(scene_.segments[i], Pool::Segment, int(i), seq++);
        const std::uint32_t markerSeqBase = seq;
        const std::size_t markers =
            std::max({scene_.glat.size(), scene_.accel.size(), scene_.brake.size(), scene_.glatTicks.size()});
        for (std::size_t i = 0; i < markers; ++i) {
            const std::uint32_t base = markerSeqBase + 4 * std::uint32_t(i);
            if (i < scene_.glat.size())
                addPicture(scene_.glat[i], Pool::GLat, int(i), base);
            if (i < scene_.accel.size())
                addPicture(scene_.accel[i], Pool::Accel, int(i), base + 1);
            if (i < scene_.brake.size())
                addPicture(scene_.brake[i], Pool::Brake, int(i), base + 2);
            if (i < scene_.glatTicks.size())
                addLine(scene_.glatTicks[i], Pool::Tick, int(i), base + 3);
        }
        seq = markerSeqBase + 4 * std::uint32_t(markers);
        addLine(scene_.startLine, Pool::Start, 0, seq++);
        addLine(scene_.finishLine, Pool::Finish, 0, seq++);
        addLine(scene_.rubberBand, Pool::Rubber, 0, seq++);
        if (!withoutDots_) {
            addPicture(scene_.car1Dot, Pool::Car1, 0, seq++);
            addPicture(scene_.car2Dot, Pool::Car2, 0, seq++);
        }
        for (std::size_t i = 0; i < scene_.lines.size(); ++i)
            addLine(scene_.lines[i], Pool::Free, int(i), seq++);
        for (std::size_t i = 0; i < scene_.texts.size(); ++i) {
            const SceneText& text = scene_.texts[i];
            if (text.visible)
                add({text.order, seq, Pool::Text, int(i)});
            ++seq;
        }
    }

    QPointF toPixels(double xUnits, double yUnits) const {
        return {xUnits * pixelsPerUnitX_, yUnits * pixelsPerUnitY_};
    }

    // Items of one order: grouped by key, groups in order of first appearance. The items are
    // read once, in pool order, each turned into what it draws (and consecutive segments merged);
    // then what they draw is placed group by group.
    void emitRun(const Item* items, std::size_t count) {
        if (count == 1) { // as is each element brought to the front on its own
            startBatch(items[0], keyOf(scene_, items[0]));
            Batch& batch = list_.batches.back();
            grow(batch.kind, 1);
            place(items[0], items[0], std::size_t(batch.first + batch.count++));
            return;
        }
        drawn_.clear();
        groupKeys_.clear();
        groupFirst_.clear();
        groupOf_.clear();
        std::uint64_t lastKey = 0;
        std::uint32_t group = 0;
        int lastSegment = -2; // the segment read last
        const SceneLine* lastLine = nullptr;
        for (std::size_t i = 0; i < count; ++i) {
            const Item& item = items[i];
            const bool segment = item.pool == Pool::Segment;
            const SceneLine* line = segment ? &scene_.segments[std::size_t(item.index)] : nullptr;
            const std::uint64_t key = segment ? keyOfLine(*line) : keyOf(scene_, item);
            // Neighbours mostly share their pen: the group found last is tried first.
            if (groupKeys_.empty() || key != lastKey) {
                const auto [it, inserted] = groupOf_.try_emplace(key, std::uint32_t(groupKeys_.size()));
                if (inserted) {
                    groupKeys_.push_back(key);
                    groupFirst_.push_back(std::uint32_t(i));
                }
                lastKey = key;
                group = it->second;
            }
            if (!segment) {
                lastSegment = -2;
                drawn_.push_back({std::uint32_t(i), std::uint32_t(i), group});
                continue;
            }
            // A segment that lies within one device pixel and follows, in the same pen, the
            // segment before it extends that segment's line instead of adding its own: the painted
            // picture stays the same to within that pixel, and a long log paints no more lines
            // than its track crosses pixels.
            if (merging_ == SegmentMerging::SameDevicePixel && item.index == lastSegment + 1 &&
                drawn_.back().group == group) {
                const QPointF to = toPixels(line->x2, line->y2);
                if (toPixels(lastLine->x2, lastLine->y2) == toPixels(line->x1, line->y1) &&
                    std::isfinite(to.x()) && std::isfinite(to.y()) &&
                    devicePixel(toPixels(line->x1, line->y1)) == devicePixel(to)) {
                    drawn_.back().last = std::uint32_t(i);
                    lastSegment = item.index;
                    lastLine = line;
                    continue;
                }
            }
            lastSegment = item.index;
            lastLine = line;
            drawn_.push_back({std::uint32_t(i), std::uint32_t(i), group});
        }
        // The groups follow one another, in order of first appearance, each in its kind's table.
        groupNext_.assign(groupKeys_.size(), 0);
        for (const Drawn& d : drawn_)
            ++groupNext_[d.group];
        for (std::size_t g = 0; g < groupKeys_.size(); ++g) {
            const std::uint32_t members = groupNext_[g];
            startBatch(items[groupFirst_[g]], groupKeys_[g]);
            Batch& batch = list_.batches.back();
            groupNext_[g] = std::uint32_t(batch.first + batch.count);
            batch.count += int(members);
            grow(batch.kind, members);
        }
        for (const Drawn& d : drawn_)
            place(items[d.first], items[d.last], groupNext_[d.group]++);
    }

    // An element of the list: the items from `first` to `last` of a run (more than one for merged
    // segments), and the group of their key.
    struct Drawn {
        std::uint32_t first, last;
        std::uint32_t group;
    };

    // Writes at `at` of its kind's table what `first` draws, to the end of `last` for a line.
    void place(const Item& first, const Item& last, std::size_t at) {
        if (isLine(first.pool)) {
            const SceneLine& from = lineOf(scene_, first);
            const SceneLine& to = lineOf(scene_, last);
            list_.lines[at] = QLineF(toPixels(from.x1, from.y1), toPixels(to.x2, to.y2));
        } else if (first.pool == Pool::Text) {
            const SceneText& text = scene_.texts[std::size_t(first.index)];
            list_.texts[at] = {toPixels(text.x, text.y), first.index};
        } else {
            const ScenePicture& picture = pictureOf(scene_, first);
            list_.places[at] = toPixels(picture.x, picture.y).toPoint();
        }
    }

    // Room at the end of a kind's table for `count` more elements.
    void grow(BatchKind kind, std::size_t count) {
        switch (kind) {
        case BatchKind::Lines:
            list_.lines.resize(list_.lines.size() + count);
            break;
        case BatchKind::Text:
            list_.texts.resize(list_.texts.size() + count);
            break;
        default:
            list_.places.resize(list_.places.size() + count);
        }
    }

    // The device pixel under a point in logical pixels (its top-left corner).
    QPointF devicePixel(const QPointF& p) const {
        const QPointF d =
            toDevice_.type() <= QTransform::TxScale
                ? QPointF(toDevice_.m11() * p.x() + toDevice_.dx(), toDevice_.m22() * p.y() + toDevice_.dy())
                : toDevice_.map(p);
        return {std::floor(d.x()), std::floor(d.y())};
    }

    // A batch for the elements that follow, unless they may join the last one.
    void startBatch(const Item& item, std::uint64_t key) {
        if (!list_.batches.empty() && list_.batches.back().key == key)
            return;
        Batch batch;
        batch.key = key;
        if (isLine(item.pool)) {
            const SceneLine& line = lineOf(scene_, item);
            batch.kind = BatchKind::Lines;
            batch.colour = line.colour;
            batch.widthPixels = line.widthPixels;
            batch.first = int(list_.lines.size());
        } else if (item.pool == Pool::Text) {
            batch.kind = BatchKind::Text;
            batch.colour = scene_.texts[std::size_t(item.index)].colour;
            batch.first = int(list_.texts.size());
        } else if (item.pool == Pool::Car1 || item.pool == Pool::Car2) {
            batch.kind = BatchKind::Square;
            batch.colour = dotColour(item.pool);
            batch.first = int(list_.places.size());
        } else {
            batch.kind = BatchKind::Picture;
            batch.picture = pictureKindOf(item.pool);
            batch.first = int(list_.places.size());
        }
        list_.batches.push_back(batch);
    }

    const Scene& scene_;
    DrawList& list_;
    bool withoutDots_;
    SegmentMerging merging_;
    QTransform toDevice_;
    std::vector<Item> zero_, raised_;
    std::unordered_map<std::uint64_t, std::uint32_t> groupOf_;
    std::vector<std::uint64_t> groupKeys_;
    std::vector<std::uint32_t> groupFirst_; // each group's first item in the run
    std::vector<Drawn> drawn_;
    std::vector<std::uint32_t> groupNext_;
    double pixelsPerUnitX_, pixelsPerUnitY_;
};

DrawList& drawListFor(const Scene& scene, bool withoutDots, SegmentMerging merging,
                      const QTransform& toDevice) {
    auto list = std::static_pointer_cast<DrawList>(scene.paintCache);
    if (!list) {
        list = std::make_shared<DrawList>();
        scene.paintCache = list;
    }
    // With the dots in it, the list also follows their moves; merged segments follow the device.
    if (list->owner != &scene || list->revision != scene.revision || list->withoutDots != withoutDots ||
        (!withoutDots && list->dotsRevision != scene.dotsRevision) || list->merging != merging ||
        (merging == SegmentMerging::SameDevicePixel && list->toDevice != toDevice)) {
        DrawListBuilder(scene, *list, withoutDots, merging, toDevice).build();
        list->owner = &scene;
        list->revision = scene.revision;
        list->dotsRevision = scene.dotsRevision;
        list->withoutDots = withoutDots;
        list->merging = merging;
        list->toDevice = toDevice;
    }
    return *list;
}

QFont sceneTextFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(SceneTextPixels);
    return font;
}

QColor colourOf(Rgb colour) {
    return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

} // namespace

QRect dotRect(const ScenePicture& dot) {
    return QRect(unitsToPixels(dot.x, dot.y).toPoint(), QSize(ReplayDotPixels, ReplayDotPixels));
}

void paintDots(QPainter& painter, const Scene& scene) {
    if (scene.car1Dot.visible)
        paintDot(painter, dotRect(scene.car1Dot), colourOf(dotColour(Pool::Car1)));
    if (scene.car2Dot.visible)
        paintDot(painter, dotRect(scene.car2Dot), colourOf(dotColour(Pool::Car2)));
}

QRect dotRect(const SceneDot& dot) {
    return QRect(unitsToPixels(dot.x, dot.y).toPoint(), QSize(ReplayDotPixels, ReplayDotPixels));
}

void paintCursorDots(QPainter& painter, const Scene& scene) {
    for (const SceneDot& dot : scene.cursorDots)
        paintDot(painter, dotRect(dot), colourOf(dot.colour));
}

std::size_t paintedElementCount(const Scene& scene, bool dotsApart, double devicePixelRatio) {
    // The device transform of a painter on such a device, so that paintScene keeps this list.
    const DrawList& list =
        drawListFor(scene, dotsApart && scene.dotsInFront(), SegmentMerging::SameDevicePixel,
                    QTransform::fromScale(devicePixelRatio, devicePixelRatio));
    return list.lines.size() + list.places.size() + list.texts.size();
}

namespace {

// Lines [from, to) of the list's line batches [batchBegin, batchEnd), each in its batch's pen.
void drawLines(QPainter& painter, const DrawList& list, std::size_t batchBegin, std::size_t batchEnd,
               int from, int to) {
    for (std::size_t b = batchBegin; b < batchEnd; ++b) {
        const Batch& batch = list.batches[b];
        const int first = std::max(from, batch.first), end = std::min(to, batch.first + batch.count);
        if (first >= end)
            continue;
        painter.setPen(QPen(colourOf(batch.colour), std::max(1, batch.widthPixels), Qt::SolidLine,
                            Qt::SquareCap, Qt::MiterJoin));
        painter.drawLines(list.lines.data() + first, end - first);
    }
}

// Each thread that paints a long track is given at least this many lines.
constexpr int LinesPerThread = 10000;

// A long log's track is most of the painting. When the list starts with many lines, they are cut
// into consecutive parts: this thread paints the first on the device, and each other part is
// painted by a thread of its own on a clear layer of the device's size; the layers are then laid
// over the device in order. The lines are opaque and not antialiased, so each pixel ends as the
// last line over it leaves it, exactly as when one thread paints them all in order. Returns how
// many batches were painted so (none when this thread is to paint the list alone).
std::size_t paintLeadingLinesOnThreads(QPainter& painter, DrawList& list, int maxThreads) {
    std::size_t batchEnd = 0;
    while (batchEnd < list.batches.size() && list.batches[batchEnd].kind == BatchKind::Lines)
        ++batchEnd;
    const int lines = batchEnd == 0 ? 0 : list.batches[batchEnd - 1].first + list.batches[batchEnd - 1].count;
    const unsigned threads = unsigned(std::clamp(lines / LinesPerThread, 1, std::max(1, maxThreads)));
    QPaintDevice* device = painter.device();
    // Lines laid at less than full opacity blend with those under them, which a layer cannot show.
    if (threads < 2 || painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || device == nullptr ||
        (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap) ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return 0;
    // Images and pixmaps measure themselves in device pixels.
    const QSize pixels(device->width(), device->height());
    list.layers.resize(threads - 1);
    for (QImage& layer : list.layers) {
        if (layer.size() != pixels)
            layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull())
            return 0;
        layer.setDevicePixelRatio(device->devicePixelRatioF());
        layer.fill(Qt::transparent);
    }
    const auto partStart = [lines, threads](unsigned part) {
        return int(std::int64_t(lines) * part / threads);
    };
    // The layers' painters map the lines as this one does: its world transform and its window
    // and viewport, each as enabled.
    const QTransform world = painter.worldTransform();
    const bool worldEnabled = painter.worldMatrixEnabled();
    const QRect window = painter.window(), viewport = painter.viewport();
    const bool viewEnabled = painter.viewTransformEnabled();
    std::vector<std::thread> others;
    const auto joinOthers = [&others] {
        for (std::thread& other : others)
            other.join();
    };
    try {
        for (unsigned part = 1; part < threads; ++part)
            others.emplace_back([&, batchEnd, part] {
                QPainter layerPainter(&list.layers[part - 1]);
                layerPainter.setWindow(window);
                layerPainter.setViewport(viewport);
                layerPainter.setViewTransformEnabled(viewEnabled);
                layerPainter.setWorldTransform(world);
                layerPainter.setWorldMatrixEnabled(worldEnabled);
                layerPainter.setRenderHint(QPainter::Antialiasing, false);
                layerPainter.setBrush(Qt::NoBrush);
                drawLines(layerPainter, list, 0, batchEnd, partStart(part), partStart(part + 1));
            });
    } catch (const std::system_error&) {
        joinOthers();
        return 0; // no more threads to be had: this one paints it all
    }
    drawLines(painter, list, 0, batchEnd, 0, partStart(1));
    joinOthers();
    painter.save();
    painter.resetTransform();
    for (const QImage& layer : list.layers)
        painter.drawImage(QPointF(0, 0), layer);
    painter.restore();
    return batchEnd;
}

} // namespace

int defaultPaintThreads() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

void paintScene(QPainter& painter, const Scene& scene, bool dotsApart, SegmentMerging merging, int threads) {
    DrawList& list = drawListFor(scene, dotsApart && scene.dotsInFront(), merging, painter.deviceTransform());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const std::size_t painted = paintLeadingLinesOnThreads(painter, list, threads);
    for (std::size_t b = painted; b < list.batches.size(); ++b) {
        const Batch& batch = list.batches[b];
        switch (batch.kind) {
        case BatchKind::Lines:
            drawLines(painter, list, b, b + 1, batch.first, batch.first + batch.count);
            break;
        case BatchKind::Picture: {
            QPixmap& picture = list.pictures[std::size_t(batch.picture)];
            if (picture.isNull())
                picture = markerPicture(batch.picture);
            for (int i = batch.first; i < batch.first + batch.count; ++i)
                painter.drawPixmap(list.places[std::size_t(i)], picture);
            break;
        }
        case BatchKind::Square:
            for (int i = batch.first; i < batch.first + batch.count; ++i)
                paintDot(painter, QRect(list.places[std::size_t(i)], QSize(ReplayDotPixels, ReplayDotPixels)),
                         colourOf(batch.colour));
            break;
        case BatchKind::Text: {
            painter.setFont(sceneTextFont());
            painter.setPen(colourOf(batch.colour));
            const double ascent = painter.fontMetrics().ascent();
            for (int i = batch.first; i < batch.first + batch.count; ++i) {
                const auto& [place, index] = list.texts[std::size_t(i)];
                painter.drawText(place + QPointF(0, ascent), scene.texts[std::size_t(index)].text);
            }
            break;
        }
        }
    }
    painter.restore();
}

} // namespace tarvane
