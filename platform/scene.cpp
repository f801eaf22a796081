#include "platform/scene.h"

namespace tarvane {

namespace {
// Designed places of the template elements are in twips; the scene holds window units.
SceneLine lineFromTwips(double x1, double y1, double x2, double y2, Rgb colour, int width) {
    SceneLine line;
    line.x1 = float(x1 / TwipsPerUnitX);
    line.y1 = float(y1 / TwipsPerUnitY);
    line.x2 = float(x2 / TwipsPerUnitX);
    line.y2 = float(y2 / TwipsPerUnitY);
    line.colour = colour;
    line.widthPixels = std::uint8_t(width);
    return line;
}
} // namespace

Scene::Scene(ScenePools pools) {
    if (pools == ScenePools::None)
        return; // no start or finish line either
    const SceneLine splitTemplate = lineFromTwips(215, 1080, 754, 1080, rgb(0, 0, 0), 1);
    const SceneLine segmentTemplate = lineFromTwips(108, 120, 646, 120, rgb(0, 0, 0), 3);
    const SceneLine tickTemplate = lineFromTwips(840, 120, 1320, 120, rgb(192, 0, 192), 3);
    splitLines.assign(SplitLines + 1, splitTemplate);
    segments.assign(1, segmentTemplate);
    glatTicks.assign(1, tickTemplate);

    ScenePicture pictureTemplate;
    pictureTemplate.x = float(9360 / TwipsPerUnitX);
    pictureTemplate.y = float(4800 / TwipsPerUnitY);
    brake.assign(1, pictureTemplate);
    pictureTemplate.y = float(5040 / TwipsPerUnitY);
    accel.assign(1, pictureTemplate);
    pictureTemplate.y = float(5280 / TwipsPerUnitY);
    glat.assign(1, pictureTemplate);

    startLine = lineFromTwips(108, 240, 754, 240, rgb(255, 0, 0), 6);
    startLine.visible = true;
    finishLine = lineFromTwips(108, 360, 754, 360, rgb(0, 0, 255), 6);
    finishLine.visible = true;
    rubberBand = splitTemplate;
}

bool Scene::dotsInFront() const {
    const std::uint32_t visible = std::uint32_t(car1Dot.visible) + std::uint32_t(car2Dot.visible);
    const auto inFront = [&](const ScenePicture& dot) {
        return !dot.visible || (dot.order > 0 && dot.order + visible > frontCounter_);
    };
    return inFront(car1Dot) && inFront(car2Dot);
}

} // namespace tarvane
