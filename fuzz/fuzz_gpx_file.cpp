// The reader of GPX, and the load of what it reads as "Charge" loads it. Whenever the quick scan
// takes the input by itself, its read must be pugixml's to the bit: same error, same warnings, same
// fixes.

#include "files/gpxreader.h"
#include "fuzzrecording.h"
#include "fuzzsupport.h"

#include <cstring>

namespace {

bool sameFixes(const std::vector<tarvane::GeoFix>& a, const std::vector<tarvane::GeoFix>& b) {
    static_assert(sizeof(tarvane::GeoFix) == 8 * sizeof(double), "a fix of doubles alone, without padding");
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(tarvane::GeoFix)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (gpxQuickScanTakes(bytes)) {
        const PositionRead quick = readGpx(bytes), tree = readGpxWithXmlParser(bytes);
        fuzz::require(quick.error == tree.error, "the quick scan and pugixml differ in their error");
        fuzz::require(quick.file.warnings == tree.file.warnings,
                      "the quick scan and pugixml differ in their warnings");
        fuzz::require(sameFixes(quick.file.fixes, tree.file.fixes),
                      "the quick scan and pugixml differ in their fixes");
    }
    return fuzz::fuzzRecording(PositionFormat::Gpx, data, size);
}
