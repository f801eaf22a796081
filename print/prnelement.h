#pragma once

// One drawing element of a print document, placed in millimetres on the page (origin top left,
// Y downwards). Fields that a kind does not use stay zero or empty.

#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

namespace tarvane {

enum class PrnKind : std::int32_t {
    Text = 1,
    Box = 2,
    Circle = 3,
    Picture = 4,
    Point = 5,
    Line = 6,
    PageBreak = 7,
    Portrait = 8,
    Landscape = 9,
    // A run of joined lines of one colour (the steps of a track map): Points in mm, X and Y its
    // first point, W and H the offset of its last point from the first, as for a line.
    Polyline = 10,
};

// Colours are red + 256 × green + 65536 × blue.
namespace prncolour {
inline constexpr std::uint32_t Black = 0;
inline constexpr std::uint32_t Red = 255;
inline constexpr std::uint32_t Green = 65280;
inline constexpr std::uint32_t Blue = 16711680;
inline constexpr std::uint32_t White = 16777215;
inline constexpr std::uint32_t rgb(int red, int green, int blue) {
    return std::uint32_t(red) + 256u * std::uint32_t(green) + 65536u * std::uint32_t(blue);
}
inline constexpr std::uint32_t LightGrey = rgb(245, 245, 245);
inline constexpr std::uint32_t MidGrey = rgb(230, 230, 230);
} // namespace prncolour

struct PrnElement {
    PrnKind Kind = PrnKind::Text;
    QString Text; // a text, or the file name of a picture
    double X = 0, Y = 0;
    double W = 0, H = 0; // box size, circle radius (W), line end offset, picture size
    std::uint8_t FontSize = 0;
    bool UnderLine = false, Italic = false, Bold = false;
    std::int32_t CentreH = 0; // 1 left edge at X, 2 centred, 3 right edge; other values act as 1
    std::int32_t CentreV = 0; // 1 top at Y, 2 centred, 3 bottom; other values act as 1
    std::uint32_t ForeColor = 0;
    std::uint32_t BackColor = 0;
    std::vector<QPointF> Points; // a polyline's points, mm
};

// One number for a text's face: its size in points and its bold, italic and underline bits.
inline int faceKey(std::uint8_t pointSize, bool bold, bool italic, bool underline) {
    return pointSize * 8 + int(bold) * 4 + int(italic) * 2 + int(underline);
}

} // namespace tarvane
