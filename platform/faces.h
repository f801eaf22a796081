#pragma once

// Every face the program writes with, chosen here: the windows' captions, the main window's
// title, the texts drawn in scenes (graph labels, split-line numbers) and the printed pages.

#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tarvane {

// The face the windows' captions were designed for (an 8-point sans serif), or the nearest one
// installed.
QFont designedControlFont();

// The first of the wanted families that is installed, as it is wanted; empty when none is.
// `installed` is the font database's list, where a family of several foundries is listed once
// for each ("Z003 [UKWN]", "Z003 [urw]"): a wanted name without a foundry matches any of them.
QString firstInstalledFamily(const QStringList& wanted, const QStringList& installed);

// The main window's title, "Tarvane": the designed script face or the nearest one installed.
QFont titleFont();

// Height of the scene's texts (about an 8-point face), logical pixels.
inline constexpr int SceneTextPixels = 11;
// The texts of scenes, drawn alike in the windows and in the command-line tool's pictures.
QFont sceneTextFont();

// The one face of every printed text, for measuring, preview and print alike: Arial when it is
// installed, else Liberation Sans, which has Arial's metrics (as fontconfig lists the fonts; no
// graphical application object is needed).
QString reportFontFamily();
QFont reportFont(std::uint8_t pointSize, bool bold, bool italic, bool underline);

} // namespace tarvane
