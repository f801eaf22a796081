#pragma once

// The check that the GPX reader's quick scan and pugixml read a file alike: the same error, the
// same warnings (with their lines and counts), the same fixes to the bit.

#include "files/gpxreader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace tarvane::test {

inline void expectSameGpxRead(std::string_view bytes, bool quickScanTakes) {
    EXPECT_EQ(gpxQuickScanTakes(bytes), quickScanTakes);
    const PositionRead quick = readGpx(bytes), tree = readGpxWithXmlParser(bytes);
    EXPECT_EQ(quick.error, tree.error);
    EXPECT_EQ(quick.file.warnings, tree.file.warnings);
    ASSERT_EQ(quick.file.fixes.size(), tree.file.fixes.size());
    static_assert(sizeof(GeoFix) == 8 * sizeof(double), "a fix of doubles alone, without padding");
    for (std::size_t i = 0; i < quick.file.fixes.size(); ++i)
        ASSERT_EQ(std::memcmp(&quick.file.fixes[i], &tree.file.fixes[i], sizeof(GeoFix)), 0) << "fix " << i;
}

} // namespace tarvane::test
