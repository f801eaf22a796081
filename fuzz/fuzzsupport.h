#pragma once

// What the fuzz targets share: the fuzz input written to a file of this process's own, since
// the readers read files by name.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace tarvane::fuzz {

// Writes the bytes to NAME in a folder of this process's own and returns the file's path.
QString writeInput(const char* name, const std::uint8_t* data, std::size_t size);
// That folder.
QString inputFolder();

// Stops the run with a message when a checked property does not hold.
void require(bool condition, const char* what);

} // namespace tarvane::fuzz
