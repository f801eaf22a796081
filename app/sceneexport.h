#pragma once

// A scene written to a picture or a PDF, painted by paintScene as the windows paint it: for
// reports and batch work.

#include "platform/scene.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tarvane {

// The scene over `background`, `pixels` logical pixels (15 twips each) at one device pixel each.
QImage sceneImage(const Scene& scene, QSize pixels, Rgb background);

// The same as PNG bytes, and as a one-page PDF of the same size (15 twips a pixel, so the page
// is the window's size in twips); empty when the encoding failed.
QByteArray scenePng(const Scene& scene, QSize pixels, Rgb background);
QByteArray scenePdf(const Scene& scene, QSize pixels, Rgb background);

} // namespace tarvane
