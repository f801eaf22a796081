#include "analysis/graphdrawing.h"

#include <algorithm>
#include <cmath>

namespace tarvane {

namespace {

constexpr double DistanceTickStep = 500; // m, as long as it gives no more than MostDistanceTicks

} // namespace

float sceneTwips(double twips) {
    constexpr double Far = 1e7;
    return std::isnan(twips) ? 0.0f : float(std::clamp(twips, -Far, Far));
}

void ajoute_ligne(Scene& scene, double x1, double y1, double x2, double y2, Rgb colour, int widthPixels) {
    SceneLine l;
    l.x1 = sceneTwips(x1);
    l.y1 = sceneTwips(y1);
    l.x2 = sceneTwips(x2);
    l.y2 = sceneTwips(y2);
    l.colour = colour;
    l.widthPixels = widthPixels;
    l.visible = true;
    scene.lines.push_back(l);
}

void ajoute_texte(Scene& scene, double left, double top, const QString& text, Rgb colour) {
    SceneText t;
    t.x = sceneTwips(left);
    t.y = sceneTwips(top);
    t.text = text;
    t.colour = colour;
    scene.texts.push_back(std::move(t));
}

double pas_rond(double least) {
    if (!(least > 0) || !std::isfinite(least))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= least)
            return factor * power;
    }
    return 10 * power;
}

double pas_distance(double maxD) {
    const double least = maxD / MostDistanceTicks;
    if (!(least > DistanceTickStep) || !std::isfinite(least))
        return DistanceTickStep;
    return pas_rond(least);
}

} // namespace tarvane
