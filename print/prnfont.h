#pragma once

// The one face of every printed text, for measuring, preview and print alike: Arial when it is
// installed, else Liberation Sans, which has Arial's metrics.

#include <QFont>
#include <QString>

#include <cstdint>

namespace tarvane {

QString reportFontFamily();
QFont reportFont(std::uint8_t pointSize, bool bold, bool italic, bool underline);

} // namespace tarvane
