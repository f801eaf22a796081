#pragma once

// Where the program's folder lies. Run from its build folder, the program works in its own
// folder, beside the sample recording. Once installed, its own folder cannot be written: the
// user's folder "Tarvane" in the documents folder takes that place, created at the first start
// with a copy of the sample recording.

#include <QString>

#include <optional>

namespace tarvane {

// The folder of the files an installed program ships (the sample recording), found from the
// folder of the program file: PREFIX/share/tarvane/samples beside PREFIX/bin. nullopt when
// the program does not run from an installed tree.
std::optional<QString> installedSamplesFolder(const QString& programFileFolder);

// The user's folder of an installed program inside `documentsFolder`.
QString userFolderIn(const QString& documentsFolder);

// The program's folder for a program file in `programFileFolder`: that folder itself when the
// program is not installed, else the user's folder inside `documentsFolder`.
QString programFolderFor(const QString& programFileFolder, const QString& documentsFolder);

// The user's documents folder (the home folder when the system names none).
QString documentsFolder();

// Creates `userFolder` when it does not exist yet and copies every file of `samplesFolder`
// into it. An existing folder is left as it is, so that files the user removed do not come
// back. Returns a French description of what failed, or nullopt.
std::optional<QString> prepareUserFolder(const QString& userFolder, const QString& samplesFolder);

} // namespace tarvane
