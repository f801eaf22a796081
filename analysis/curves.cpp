#include "analysis/curves.h"
#include "store/carpoints.h"

#include "geometry/finite.h"
#include "geometry/geometry.h"
#include "geometry/onesecondspan.h"

#include <cmath>

namespace tarvane {

namespace {

constexpr double GapSeconds = 2.0;

std::vector<CurveLap> curvesOf(Store& s, const CarPoints& car, bool obdSpeed) {
    std::vector<CurveLap> laps(1); // lap 0 is unused
    if (car.count < 2)
        return laps;

    std::vector<double> obd;
    const double* speed = car.speedKmh;
    if (obdSpeed) {
        obd.resize(std::size_t(car.count) + 1);
        for (int j = 1; j <= car.count; ++j)
            obd[std::size_t(j)] = car.speedAt(j, true);
        speed = obd.data();
    }
    const int span = pas_une_seconde(car.timeSeconds, car.count);

    bool inLap = false;
    for (int j = 2; j <= car.count; ++j) {
        const double length = pointDistance(car.x[j - 1], car.y[j - 1], car.x[j], car.y[j]);

        double fromX = car.x[j]; // the car's positions are passed as copies
        if (coupe_segments(fromX, car.y[j], car.x[j - 1], car.y[j - 1], s.CurveStartX1, s.CurveStartY1,
                           s.CurveStartX2, s.CurveStartY2)) {
            double stepX = car.x[j - 1];
            // Equal speeds give the share of the step's length before the line.
            const double f = instant_passage(stepX, car.y[j - 1], car.x[j], car.y[j], s.CurveStartX1,
                                             s.CurveStartY1, s.CurveStartX2, s.CurveStartY2, 1, 1);
            laps.emplace_back();
            laps.back().distance[0] = -f * length;
            laps.back().point[0] = j - 1;
            inLap = true;
        }
        if (!inLap)
            continue;
        if (car.timeSeconds[j] - car.timeSeconds[j - 1] > GapSeconds) {
            laps.pop_back(); // the next crossing takes its number
            inLap = false;
            continue;
        }
        CurveLap& lap = laps.back();
        double loss = 0;
        if (!perte_vitesse_par_seconde(speed, car.timeSeconds, j, span, loss))
            loss = 0;
        lap.distance.push_back(saturated(lap.distance.back() + length));
        lap.speed.push_back(speed[j]);
        lap.decel.push_back(loss);
        lap.point.push_back(j);
    }
    return laps;
}

} // namespace

void calcul_courbes(Store& s, bool obdSpeed, CurveReference reference) {
    if (reference == CurveReference::SplitLine1 && s.SplitCount > 0) {
        s.CurveStartX1 = s.SplitX1[1];
        s.CurveStartY1 = s.SplitY1[1];
        s.CurveStartX2 = s.SplitX2[1];
        s.CurveStartY2 = s.SplitY2[1];
    } else {
        s.CurveStartX1 = s.StartX1;
        s.CurveStartY1 = s.StartY1;
        s.CurveStartX2 = s.StartX2;
        s.CurveStartY2 = s.StartY2;
    }

    for (auto& laps : s.Curves)
        laps.assign(1, CurveLap{});
    s.Curves[1] = curvesOf(s, carPoints(s, 1), obdSpeed);
    if (s.Point2Count > 0)
        s.Curves[2] = curvesOf(s, carPoints(s, 2), obdSpeed);
}

} // namespace tarvane
