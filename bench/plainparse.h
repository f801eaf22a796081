#pragma once

// The plain C++ of the parse floors, shared by the benchmarks and the floor programs (which use
// no Qt): a file read whole into a buffer of its size, and every field of a log parsed with
// std::from_chars.

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace tarvane::bench {

inline std::optional<std::vector<char>> readWholeFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return std::nullopt;
    std::vector<char> bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        std::rewind(file);
        bytes.resize(std::size_t(size > 0 ? size : 0));
    }
    const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!read)
        return std::nullopt;
    return bytes;
}

// Every field between ";", ":" and line ends parsed as a number (a time of day as its four
// numbers); returns the sum of those that are numbers.
inline double sumOfFields(const char* p, const char* end) {
    double sum = 0;
    while (p < end) {
        const char* fieldEnd = p;
        while (fieldEnd < end && *fieldEnd != ';' && *fieldEnd != ':' && *fieldEnd != '\r' &&
               *fieldEnd != '\n')
            ++fieldEnd;
        double v = 0;
        if (std::from_chars(p, fieldEnd, v).ec == std::errc())
            sum += v;
        p = fieldEnd + 1;
    }
    return sum;
}

} // namespace tarvane::bench
