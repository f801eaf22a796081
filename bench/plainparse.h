#pragma once

// The plain C++ of the parse floors, shared by the benchmarks and the floor programs (which use
// no Qt): a file read whole into a buffer of its size, and every field of a log parsed with
// std::from_chars.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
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

// X and Y (fields 5 and 6) of each data line of a log (a line holding "ligne" is none), parsed
// with std::from_chars; a field that is no number reads 0.
inline std::vector<std::pair<double, double>> trackPoints(const std::vector<char>& bytes) {
    std::vector<std::pair<double, double>> points;
    std::string_view rest(bytes.data(), bytes.size());
    while (!rest.empty()) {
        const std::size_t lineEnd = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, lineEnd);
        rest.remove_prefix(std::min(lineEnd + 1, rest.size()));
        if (line.find("ligne") != std::string_view::npos)
            continue;
        double field[6] = {};
        int n = 0;
        while (n < 6 && !line.empty()) {
            const std::size_t fieldEnd = std::min(line.find(';'), line.size());
            if (std::from_chars(line.data(), line.data() + fieldEnd, field[n]).ec != std::errc())
                field[n] = 0;
            line.remove_prefix(std::min(fieldEnd + 1, line.size()));
            ++n;
        }
        if (n == 6)
            points.emplace_back(field[4], field[5]);
    }
    return points;
}

} // namespace tarvane::bench
