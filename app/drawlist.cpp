#include "app/drawlist.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tarvane {

Rgb replayDotColour(int car) {
    return car == 1 ? rgb(0, 255, 255) : rgb(255, 128, 0);
}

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

Rgb dotColour(Pool pool) {
    return replayDotColour(pool == Pool::Car1 ? 1 : 2);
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
          pixelsPerUnitX_(pixelsPerUnitX(scene)), pixelsPerUnitY_(pixelsPerUnitY(scene)) {}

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
            const bool dot = first.pool == Pool::Car1 || first.pool == Pool::Car2;
            list_.places[at] = picturePlace(scene_, picture.x, picture.y, dot ? ReplayDotPixels : MarkerPicturePixels);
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

} // namespace

DrawList& drawListFor(const Scene& scene, bool withoutDots, SegmentMerging merging,
                      const QTransform& toDevice) {
    if (!scene.paintCache)
        scene.paintCache = std::make_shared<DrawList>();
    const std::shared_ptr<DrawList>& list = scene.paintCache;
    // With the dots in it, the list also follows their moves; merged segments follow the device.
    if (list->owner != &scene || list->revision != scene.revision || list->withoutDots != withoutDots ||
        (!withoutDots && list->dotsRevision != scene.dotsRevision) || list->merging != merging ||
        (merging == SegmentMerging::SameDevicePixel && list->toDevice != toDevice) ||
        list->pixelsPerUnitX != pixelsPerUnitX(scene) || list->pixelsPerUnitY != pixelsPerUnitY(scene)) {
        DrawListBuilder(scene, *list, withoutDots, merging, toDevice).build();
        list->owner = &scene;
        list->revision = scene.revision;
        list->dotsRevision = scene.dotsRevision;
        list->withoutDots = withoutDots;
        list->merging = merging;
        list->toDevice = toDevice;
        list->pixelsPerUnitX = pixelsPerUnitX(scene);
        list->pixelsPerUnitY = pixelsPerUnitY(scene);
    }
    return *list;
}

} // namespace tarvane
