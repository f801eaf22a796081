#pragma once

// The gearbox file (*.bvini): the road speed at 1000 rpm of gears 1 to 6, one number per line.

#include <QString>

#include <array>
#include <optional>

namespace tarvane {

// Speeds at 1000 rpm in km/h, gears 1 to 6 at indexes 0 to 5.
using GearSpeedsKmh = std::array<float, 6>;

inline const QString GearboxFileExtension = QStringLiteral("bvini");

struct GearboxFileResult {
    GearSpeedsKmh speedsKmh{};
    QString error; // empty on success; a French description otherwise
};

// Takes the first six numbers of the file, one per line ("." or the user's decimal separator as
// decimal point; blank lines are passed over, lines after the sixth number are not read).
// A missing file, fewer than six numbers or a line that is no number is an error.
GearboxFileResult readGearboxFile(const QString& path);

// Writes the six speeds, one per line, in their shortest form with up to 7 significant digits
// and "." as decimal point, CR LF. The file is written whole or not at all, replacing any file
// of that name. Returns a French description of the failure, or nullopt.
std::optional<QString> writeGearboxFile(const QString& path, const GearSpeedsKmh& speedsKmh);

} // namespace tarvane
