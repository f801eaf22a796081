// The number and time readers. A number read by the fast path must equal the full parse of the
// same text (std::from_chars, correctly rounded), and be finite; a number read with either
// decimal mark is the one its mark's reading gives; a time of day stays in range; a lap time read
// is shown in a form that reads back to it.

#include "files/numbers.h"
#include "files/timeofday.h"
#include "files/timetext.h"
#include "fuzzsupport.h"

#include <charconv>
#include <cmath>
#include <string>

using namespace tarvane;

namespace {

// The full parse: blanks trimmed, the separator turned into ".", a leading "+" dropped.
std::optional<double> fullParse(std::string_view text, char separator) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string normal(text);
    for (char& c : normal) {
        if (c == separator)
            c = '.';
    }
    if (!normal.empty() && normal.front() == '+')
        normal.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (error != std::errc() || end != normal.data() + normal.size())
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (char separator : {'.', ','}) {
        const auto value = readLocaleNumber(text, separator);
        if (value) {
            fuzz::require(std::isfinite(*value), "a number read as non-finite");
            const auto full = fullParse(text, separator);
            fuzz::require(full.has_value(), "a number that the full parse refuses");
            fuzz::require(*full == *value && std::signbit(*full) == std::signbit(*value),
                          "the fast path and the full parse disagree");
            fuzz::require(!wholeNumberText(*value).contains(QLatin1String("n")),
                          "a whole number text holds letters");
            if (const auto whole = checkedWhole<long long>(std::trunc(*value)))
                fuzz::require(double(*whole) == std::trunc(*value), "a checked conversion changed the value");
        }
        const auto fileValue = readFileNumber(text, separator);
        if (fileValue)
            fuzz::require(std::isfinite(*fileValue), "a file number read as non-finite");
    }
    if (const auto any = readAnyDecimalNumber(text)) {
        const auto point = readLocaleNumber(text, '.'), comma = readLocaleNumber(text, ',');
        fuzz::require((point && *point == *any) || (comma && *comma == *any),
                      "a number read with either mark that neither mark's reading gives");
    }
    if (const auto lap = readLapTime(QString::fromLatin1(text.data(), qsizetype(text.size())))) {
        const auto again = readLapTime(timeText(*lap));
        fuzz::require(again && again->minutes == lap->minutes && again->seconds == lap->seconds &&
                          again->hundredths == lap->hundredths,
                      "a lap time shown that does not read back");
    }
    if (const auto time = parseTimeOfDay(text))
        fuzz::require(*time >= 0 && *time < 99 * 3600 + 99 * 60 + 100, "a time of day beyond 99:99:99:99");
    return 0;
}
