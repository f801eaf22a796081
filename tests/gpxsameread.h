#pragma once

// The check that the GPX reader's quick scan and pugixml read a file alike: the same error, the
// same warnings (with their lines and counts), the same fixes to the bit.

#include "files/gpxreader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string_view>

namespace tarvane::test {

inline void expectSameGpxRead(std::string_view bytes, bool quickScanTakes) {
    EXPECT_EQ(gpxQuickScanTakes(bytes), quickScanTakes);
    const PositionRead quick = readGpx(bytes), tree = readGpxWithXmlParser(bytes);
    EXPECT_EQ(quick.error, tree.error);
    EXPECT_EQ(quick.file.warnings, tree.file.warnings);
    ASSERT_EQ(quick.file.fixes.size(), tree.file.fixes.size());
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (std::size_t i = 0; i < quick.file.fixes.size(); ++i) {
        const GeoFix &a = quick.file.fixes[i], &b = tree.file.fixes[i];
        const std::uint64_t left[] = {
            bits(a.timeSeconds), bits(a.position.latitudeDeg), bits(a.position.longitudeDeg),
            bits(a.speedKmh),    bits(a.headingDeg),           bits(a.satellites),
            bits(a.engineRpm),   bits(a.obdSpeedKmh)};
        const std::uint64_t right[] = {
            bits(b.timeSeconds), bits(b.position.latitudeDeg), bits(b.position.longitudeDeg),
            bits(b.speedKmh),    bits(b.headingDeg),           bits(b.satellites),
            bits(b.engineRpm),   bits(b.obdSpeedKmh)};
        ASSERT_TRUE(std::equal(std::begin(left), std::end(left), std::begin(right))) << "fix " << i;
    }
}

} // namespace tarvane::test
