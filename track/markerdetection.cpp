#include "track/markerdetection.h"

#include "files/numbers.h"
#include "geometry/geometry.h"
#include "geometry/onesecondspan.h"
#include "track/laplookup.h"
#include "track/trackdrawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvane {

namespace {

// One marker table of the store seen as table 1..count, the last one open. The table grows with
// every slot opened; Store::sizeMarkerTables then cuts it to its slots.
class Slots {
  public:
    Slots(std::vector<double>& value, std::vector<double>& x, std::vector<double>& y,
          std::vector<std::int16_t>& lap, std::vector<std::uint8_t>& placed,
          std::vector<std::uint8_t>& hasLap, double startValue)
        : value_(value), x_(x), y_(y), lap_(lap), placed_(placed), hasLap_(hasLap), startValue_(startValue) {}

    int count() const { return count_; }
    double& value() { return value_[std::size_t(count_)]; }

    // Goes on after the slots already in the table, the last of them open.
    void resume(int count) { count_ = count; }

    // Slot 1, at the seed point.
    void reset(double value, double x, double y) {
        count_ = 1;
        clearSlot(value);
        place(x, y);
    }

    void place(double x, double y) {
        x_[std::size_t(count_)] = x;
        y_[std::size_t(count_)] = y;
        placed_[std::size_t(count_)] = 1;
    }

    // Confirms the open slot in `lap` and opens the next one with the start value.
    void close(int lap) {
        lap_[std::size_t(count_)] = std::int16_t(lap);
        hasLap_[std::size_t(count_)] = 1;
        open(startValue_);
    }

    // Leaves the open slot as it is and opens the next one with `value`, no position, no lap.
    void open(double value) {
        ++count_;
        clearSlot(value);
    }

  private:
    void clearSlot(double value) {
        slotOf(value_, count_) = value;
        slotOf(x_, count_) = 0;
        slotOf(y_, count_) = 0;
        slotOf(lap_, count_) = 0;
        slotOf(placed_, count_) = 0;
        slotOf(hasLap_, count_) = 0;
    }

    std::vector<double>& value_;
    std::vector<double>& x_;
    std::vector<double>& y_;
    std::vector<std::int16_t>& lap_;
    std::vector<std::uint8_t>& placed_;
    std::vector<std::uint8_t>& hasLap_;
    double startValue_;
    int count_ = 0;
};

// The 5 km/h rule of one braking (peak) or acceleration table along one log's speeds v[1..last].
// A slot whose look-ahead found nothing beyond it closes only when the speed, from that point on,
// moves MarkerHysteresisKmh away from its extreme before going beyond it; after a close, the next
// slot takes no extreme until the speed has come back that far from the farthest it went since.
class Hysteresis {
  public:
    Hysteresis(const std::vector<double>& v, int last, bool peak) : v_(v), last_(last), peak_(peak) {}

    // Whether the slot of extreme `extreme`, left at point `from`, closes. The answer holds for
    // every later attempt on the same extreme up to the point that decided it, so that a speed
    // hovering just under a peak is read once.
    bool closes(int from, double extreme) {
        if (!(known_ && extreme == extreme_ && from >= from_ && from <= decidedAt_)) {
            int j = from;
            while (j <= last_ && !movedAway(v_[std::size_t(j)], extreme) &&
                   !beyond(v_[std::size_t(j)], extreme))
                ++j;
            known_ = true;
            extreme_ = extreme;
            from_ = from;
            decidedAt_ = j;
            closes_ = j <= last_ && movedAway(v_[std::size_t(j)], extreme);
        }
        return closes_;
    }

    // The slot has been closed at point i.
    void closedAt(int i) {
        armed_ = false;
        farthest_ = v_[std::size_t(i)];
        known_ = false;
    }

    // Whether the open slot may take point i's speed as its extreme.
    bool armedAt(int i) {
        if (!armed_) {
            const double here = v_[std::size_t(i)];
            if (beyond(farthest_, here))
                farthest_ = here;
            armed_ = movedAway(farthest_, here);
        }
        return armed_;
    }

  private:
    // b lies MarkerHysteresisKmh or more short of a (below a peak, above a low).
    bool movedAway(double b, double a) const {
        return (peak_ ? a - b : b - a) >= MarkerHysteresisKmh - SpeedMarginKmh;
    }
    bool beyond(double a, double b) const { return peak_ ? a > b : a < b; }

    const std::vector<double>& v_;
    int last_;
    bool peak_;
    bool armed_ = true;
    double farthest_ = 0; // the lowest speed since the close (the highest, for a low)
    bool known_ = false;
    double extreme_ = 0;
    int from_ = 0, decidedAt_ = 0;
    bool closes_ = false;
};

double numberOrZero(double v) {
    return std::isnan(v) ? 0.0 : v;
}

std::vector<double> markerSpeeds(const Store& s, bool obdSpeed) {
    std::vector<double> v(std::size_t(s.PointCount) + 1, 0.0);
    for (int i = 1; i <= s.PointCount; ++i)
        v[std::size_t(i)] = vitesse_marqueur(s, i, obdSpeed);
    return v;
}

std::vector<double> markerSpeeds2(const Store& s, bool obdSpeed) {
    std::vector<double> v(std::size_t(s.Point2Count) + 1, 0.0);
    for (int i = 1; i <= s.Point2Count; ++i)
        v[std::size_t(i)] = vitesse_marqueur2(s, i, obdSpeed);
    return v;
}

void lateralPass(Store& s, const std::vector<double>& a, const LapLookup& laps, Slots& g) {
    const int n = s.PointCount;
    const auto& t = s.PointTime;
    bool armed = true; // false from a close until a(i) comes back to the start value
    for (int i = 2; i <= n - 1; ++i) {
        armed = armed || a[std::size_t(i)] <= GLatStartMs2;
        if (!armed)
            continue;
        if (a[std::size_t(i)] > g.value()) {
            g.value() = a[std::size_t(i)];
            g.place(s.PointX[std::size_t(i)], s.PointY[std::size_t(i)]);
        } else if (a[std::size_t(i)] < g.value()) {
            // Each later point is judged by its own lateral acceleration; a higher one takes
            // over the slot and restarts the three-second window from itself.
            bool superseded = false;
            for (int j = i + 1;
                 j < n && t[std::size_t(j)] <= t[std::size_t(i)] + GLatLookAheadSeconds + TimeMarginSeconds;
                 ++j) {
                if (a[std::size_t(j)] > g.value()) {
                    g.value() = a[std::size_t(j)];
                    g.place(s.PointX[std::size_t(j)], s.PointY[std::size_t(j)]);
                    i = j;
                    superseded = true;
                }
            }
            if (!superseded) {
                g.close(laps.lapAt(t[std::size_t(i)]));
                armed = a[std::size_t(i)] <= GLatStartMs2;
            }
        }
    }
}

// The braking pass (peak = true) or its mirror, the acceleration pass, over the first log.
void speedPass(Store& s, const std::vector<double>& v, const LapLookup& laps, Slots& table, bool peak) {
    const int n = s.PointCount;
    const auto& t = s.PointTime;
    const auto beyond = [peak](double a, double b) { return peak ? a > b : a < b; };
    Hysteresis hysteresis(v, n, peak);
    for (int i = 2; i <= n - 1; ++i) {
        const double here = v[std::size_t(i)];
        if (hysteresis.armedAt(i) && beyond(here, v[std::size_t(i - 1)]) && beyond(here, table.value())) {
            table.value() = here;
            table.place(s.PointX[std::size_t(i)], s.PointY[std::size_t(i)]);
        }
        // The speed has just left the running extreme: confirm it unless it is beaten soon.
        if (v[std::size_t(i - 1)] == table.value() && beyond(table.value(), v[std::size_t(i)])) {
            bool superseded = false;
            for (int j = i + 1;
                 j <= n &&
                 t[std::size_t(j)] < t[std::size_t(i)] + SpeedLookAheadSeconds - TimeMarginSeconds &&
                 !superseded;
                 ++j) {
                if (beyond(v[std::size_t(j)], table.value())) {
                    table.value() = v[std::size_t(j)];
                    table.place(s.PointX[std::size_t(j)], s.PointY[std::size_t(j)]);
                    i = j;
                    superseded = true;
                }
            }
            if (!superseded && hysteresis.closes(i, table.value())) {
                table.close(laps.lapAt(t[std::size_t(i)]));
                hysteresis.closedAt(i);
            }
        }
    }
}

// The second log's braking and acceleration slots together, point by point along its speeds
// u[1..Point2Count], its last point included, going on after the slots already in the tables.
// With a look-ahead, a peak beaten within it takes the higher value but keeps its place; without
// one, a slot closes where the speed turns, once it has moved away far enough.
void secondLogPass(Store& s, const std::vector<double>& u, std::optional<double> lookAheadSeconds, Slots& brake,
                   Slots& accel) {
    const int n = s.Point2Count;
    const auto& t = s.Point2Time;
    const LapLookup laps(s, s.LapCount1 + 1, s.LapCount);
    brake.open(u[1]);
    brake.place(s.Point2X[1], s.Point2Y[1]);
    accel.open(u[1]);
    accel.place(s.Point2X[1], s.Point2Y[1]);

    Hysteresis brakeHysteresis(u, n, true), accelHysteresis(u, n, false);
    const auto confirm = [&](Slots& table, Hysteresis& hysteresis, int i, bool peak) {
        bool superseded = false;
        for (int j = i + 1; lookAheadSeconds && j <= n &&
                            t[std::size_t(j)] < t[std::size_t(i)] + *lookAheadSeconds - TimeMarginSeconds &&
                            !superseded;
             ++j) {
            const double later = u[std::size_t(j)];
            if (peak ? later > table.value() : later < table.value()) {
                table.value() = later;
                superseded = true;
            }
        }
        if (!superseded && hysteresis.closes(i, table.value())) {
            table.close(laps.lapAt(t[std::size_t(i)]));
            hysteresis.closedAt(i);
        }
    };

    for (int i = 2; i <= n; ++i) {
        const double here = u[std::size_t(i)];
        const double before = u[std::size_t(i - 1)];
        if (brakeHysteresis.armedAt(i) && here > before && here > brake.value()) {
            brake.value() = here;
            brake.place(s.Point2X[std::size_t(i)], s.Point2Y[std::size_t(i)]);
        }
        if (accelHysteresis.armedAt(i) && here < before && here < accel.value()) {
            accel.value() = here;
            accel.place(s.Point2X[std::size_t(i)], s.Point2Y[std::size_t(i)]);
        }
        if (brake.value() > here && before == brake.value())
            confirm(brake, brakeHysteresis, i, true);
        if (accel.value() == before && here > accel.value())
            confirm(accel, accelHysteresis, i, false);
    }
}

} // namespace

void ajoute_marqueurs_log2(Store& s) {
    if (s.Point2Count < 1)
        return; // no point: nothing to find
    Slots brake(s.BrakeSpeed, s.BrakeX, s.BrakeY, s.BrakeLap, s.BrakePlaced, s.BrakeHasLap, BrakeStartKmh);
    Slots accel(s.AccelSpeed, s.AccelX, s.AccelY, s.AccelLap, s.AccelPlaced, s.AccelHasLap, AccelStartKmh);
    brake.resume(std::max(s.BrakeCount, 0));
    accel.resume(std::max(s.AccelCount, 0));
    // The GPS speeds as read, and no look-ahead.
    secondLogPass(s, s.Point2Speed, std::nullopt, brake, accel);
    s.BrakeCount = brake.count();
    s.AccelCount = accel.count();
    s.sizeMarkerTables();
}

double vitesse_marqueur(const Store& s, int point, bool obdSpeed) {
    const auto i = std::size_t(point);
    return numberOrZero(obdSpeed ? s.PointChannel.value(i, ObdSpeedKey) : s.PointSpeed[i]);
}

double vitesse_marqueur2(const Store& s, int point, bool obdSpeed) {
    const auto i = std::size_t(point);
    return numberOrZero(obdSpeed ? s.Point2Channel.value(i, ObdSpeedKey) : s.Point2Speed[i]);
}

int pas_rayon(const Store& s) {
    return pas_une_seconde(s.PointTime.data(), s.PointCount);
}

double acceleration_laterale(const CarPoints& car, double speedKmh, int i, int k) {
    if (i - k < 1 || i + k > car.count)
        return 0;
    const int p = i - k, r = i + k;
    const double radius = rayon_courbure(car.x[p], car.y[p], car.x[i], car.y[i], car.x[r], car.y[r]);
    if (!(radius > MinimumRadiusM))
        return 0;
    const double speedMs = speedKmh * 1000.0 / 3600.0;
    return speedMs * speedMs / radius;
}

std::vector<double> accelerations_laterales(const Store& s, bool obdSpeed) {
    const int n = s.PointCount;
    std::vector<double> a(std::size_t(std::max(n, 0)) + 1, 0.0);
    const int k = pas_rayon(s);
    const CarPoints car = carPoints(s, 1);
    for (int i = 1 + k; i + k <= n; ++i)
        a[std::size_t(i)] = acceleration_laterale(car, vitesse_marqueur(s, i, obdSpeed), i, k);
    return a;
}

int tour_a(const Store& s, double t, int firstRow, int lastRow) {
    return LapLookup(s, firstRow, lastRow).lapAt(t);
}

void detecte_marqueurs(Store& s, bool obdSpeed) {
    if (s.PointCount < 1)
        return;
    detecte_marqueurs(s, obdSpeed, accelerations_laterales(s, obdSpeed));
}

void detecte_marqueurs(Store& s, bool obdSpeed, const std::vector<double>& lateral) {
    if (s.PointCount < 1 || lateral.size() < std::size_t(s.PointCount) + 1)
        return;
    const std::vector<double> v = markerSpeeds(s, obdSpeed);
    Slots glat(s.GLatValue, s.GLatX, s.GLatY, s.GLatLap, s.GLatPlaced, s.GLatHasLap, GLatStartMs2);
    Slots brake(s.BrakeSpeed, s.BrakeX, s.BrakeY, s.BrakeLap, s.BrakePlaced, s.BrakeHasLap, BrakeStartKmh);
    Slots accel(s.AccelSpeed, s.AccelX, s.AccelY, s.AccelLap, s.AccelPlaced, s.AccelHasLap, AccelStartKmh);
    glat.reset(0.0, s.PointX[1], s.PointY[1]);
    brake.reset(v[1], s.PointX[1], s.PointY[1]);
    accel.reset(v[1], s.PointX[1], s.PointY[1]);

    const LapLookup laps(s, 1, s.LapCount);
    lateralPass(s, lateral, laps, glat);
    speedPass(s, v, laps, brake, true);
    speedPass(s, v, laps, accel, false);
    if (s.Point2Count > 0)
        secondLogPass(s, markerSpeeds2(s, obdSpeed), SpeedLookAheadSeconds2, brake, accel);

    s.GLatCount = glat.count();
    s.BrakeCount = brake.count();
    s.AccelCount = accel.count();
    s.sizeMarkerTables();
}

} // namespace tarvane
