#include "analysis/curvegraph.h"

#include "analysis/graphdrawing.h"
#include "store/carpoints.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvane {

namespace {

constexpr double LeftX = 400;         // distance 0 and the vertical axis
constexpr double WidthTwips = 10000;  // distance maxD lies at LeftX + WidthTwips
constexpr double FrameBottomY = 6000; // the vertical axis runs from 0 to here
constexpr double TickHalf = 50;
constexpr double LegendLineX1 = 10500, LegendLineX2 = 10800, LegendTextX = 10900, LegendStep = 200;
constexpr double ValueTickX1 = 350, ValueTickX2 = 450, ValueLabelX = 50, UnitOffsetX = 80,
                 UnitLineTwips = 200;

const std::array<Rgb, 16> Palette = {
    rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
    rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
    rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255),
};

class GraphPainter {
  public:
    GraphPainter(const Store& store, const GraphSettings& settings, Scene& scene, double maxD)
        : store_(store), settings_(settings), scene_(scene), maxD_(maxD) {}

    double x(double distance) const { return maxD_ > 0 ? LeftX + WidthTwips * distance / maxD_ : LeftX; }
    double y(double value) const { return settings_.axisY - settings_.twipsPerValue * value; }

    void line(double x1, double y1, double x2, double y2, Rgb colour) {
        ajoute_ligne(scene_, x1, y1, x2, y2, colour);
    }
    void text(double left, double top, const QString& text) {
        ajoute_texte(scene_, left, top, text, GraphTextColour);
    }

    // One lap's curve and, when it has a sample, its legend entry; true when it got one.
    bool lap(int car, int q, const CurveLap& curve) {
        const Rgb colour = couleur_tour(car, q);
        const int count = curve.sampleCount();
        for (int k = 2; k <= count; ++k) {
            line(x(curve.distance[std::size_t(k - 1)]), y(settings_.value(curve, k - 1)),
                 x(curve.distance[std::size_t(k)]), y(settings_.value(curve, k)), colour);
            lastCurveColour_ = colour;
        }
        if (count == 0)
            return false;
        ++legendEntries_;
        const double legendY = LegendStep * legendEntries_;
        // The swatch of a lap that drew no line takes the colour of the last curve drawn.
        line(LegendLineX1, legendY, LegendLineX2, legendY, lastCurveColour_);
        text(LegendTextX, legendY - 100, legende_tour(store_, car, q));
        return true;
    }

    void frame() {
        line(LeftX, settings_.axisY, LeftX + WidthTwips, settings_.axisY, GraphTextColour);
        line(LeftX, 0, LeftX, FrameBottomY, GraphTextColour);
        if (maxD_ > 0) {
            const double step = pas_distance(maxD_);
            double last = 0;
            for (int i = 0; i <= MostDistanceTicks + 1 && i * step <= maxD_; ++i) {
                const double d = i * step;
                line(x(d), settings_.axisY - TickHalf, x(d), settings_.axisY + TickHalf, GraphTextColour);
                text(x(d), settings_.axisY + TickHalf, QString::number(d, 'g', 15));
                last = d;
            }
            // The distances' unit, under the last of them.
            text(x(last), settings_.axisY + TickHalf + UnitLineTwips, QStringLiteral("m"));
        }
        // The values' unit, right of the top of their axis.
        text(LeftX + UnitOffsetX, 0, settings_.unit);
        for (int v = settings_.firstValue; v <= settings_.lastValue; v += settings_.valueStep) {
            line(ValueTickX1, y(v), ValueTickX2, y(v), GraphTextColour);
            text(ValueLabelX, y(v), QString::number(v));
        }
    }

  private:
    const Store& store_;
    const GraphSettings& settings_;
    Scene& scene_;
    double maxD_;
    int legendEntries_ = 0;
    Rgb lastCurveColour_ = GraphTextColour;
};

int carsOf(const Store& s) {
    return s.Point2Count > 0 ? 2 : 1;
}

} // namespace

const GraphSettings& graphSettings(GraphKind kind) {
    static const GraphSettings speed{QStringLiteral("Vitesse"), &CurveLap::speed, 6000, 20, 50, 300, 50,
                                     QStringLiteral("km/h")};
    static const GraphSettings accel{QStringLiteral("Acceleration"), &CurveLap::decel, 3000, 60, -50, 50, 10,
                                     QStringLiteral("km/h par s")};
    return kind == GraphKind::Speed ? speed : accel;
}

Rgb couleur_palette(int n) {
    return Palette[std::size_t(std::clamp(n, 0, 15))];
}

Rgb couleur_tour(int car, int lap) {
    const int r = lap % 14;
    return couleur_palette(lap == car ? r : 15 - r);
}

namespace {

// Seconds between the instant of a row and the span of a step that holds it, 0 inside.
double secondsOutside(double t, double from, double to) {
    return t < from ? from - t : (t > to ? t - to : 0.0);
}

constexpr double RowToleranceSeconds = 1.0;

} // namespace

int rang_tour_courbe(const Store& s, int car, int q) {
    if (q < 1 || q > s.CurveLapCount(car))
        return 0;
    const CurveLap& lap = s.Curves[std::size_t(car)][std::size_t(q)];
    const int n = lap.sampleCount();
    const CarPoints points = carPoints(s, car);
    if (n < 1 || lap.point.size() != lap.distance.size())
        return 0;
    const auto timeOf = [&](int point) { return points.timeSeconds[std::clamp(point, 1, points.count)]; };
    const int before = lap.point[0], first = lap.point[1], last = lap.point[std::size_t(n)];
    if (before < 1 || last > points.count)
        return 0;
    // A lap cut by the end of the log has no closing step.
    const double openFrom = timeOf(before), openTo = timeOf(first);
    const double closeFrom = timeOf(last), closeTo = last < points.count ? timeOf(last + 1) : timeOf(last);
    for (int row = 1; row <= s.LapCount; ++row) {
        const std::size_t r = std::size_t(row);
        if ((s.LapNumber[r] > GraphLaps) != (car == 2))
            continue;
        if (secondsOutside(s.LapStart[r], openFrom, openTo) <= RowToleranceSeconds &&
            secondsOutside(s.LapEnd[r], closeFrom, closeTo) <= RowToleranceSeconds && last < points.count)
            return row;
    }
    return 0;
}

QString legende_tour(const Store& s, int car, int q) {
    QString text = QStringLiteral("V%1 - %2").arg(car).arg(q);
    if (const int row = rang_tour_courbe(s, car, q); row > 0)
        text += QLatin1Char(' ') + s.LapTimeText[std::size_t(row)];
    return text;
}

double distance_maximale(const Store& s) {
    double maxD = 0;
    for (int car = 1; car <= 2; ++car) {
        const int laps = std::min(s.CurveLapCount(car), GraphLaps);
        for (int q = 1; q <= laps; ++q) {
            const CurveLap& lap = s.Curves[std::size_t(car)][std::size_t(q)];
            for (int k = 2; k <= lap.sampleCount(); ++k)
                maxD = std::max(maxD, lap.distance[std::size_t(k)]);
        }
    }
    return maxD;
}

Scene graphScene() {
    Scene scene(ScenePools::None);
    scene.twipsPerUnitX = 1;
    scene.twipsPerUnitY = 1;
    return scene;
}

std::vector<int> dessine_graphique(const Store& s, GraphKind kind, Scene& scene,
                                   const std::function<bool(int code)>& wanted) {
    scene.lines.clear();
    scene.texts.clear();
    GraphPainter painter(s, graphSettings(kind), scene, distance_maximale(s));
    std::vector<int> codes;
    for (int car = 1; car <= carsOf(s); ++car) {
        const int laps = std::min(s.CurveLapCount(car), GraphLaps);
        for (int q = 1; q <= laps; ++q) {
            if (wanted(lapCode(car, q)) && painter.lap(car, q, s.Curves[std::size_t(car)][std::size_t(q)]))
                codes.push_back(lapCode(car, q));
        }
    }
    painter.frame();
    scene.touch();
    return codes;
}

} // namespace tarvane
