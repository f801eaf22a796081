#pragma once

#include <optional>
#include <string_view>

namespace tarvane {

// A time of day written hh:mm:ss, optionally followed by :cc (hundredths), in seconds since
// midnight. Hours are characters 1-2, minutes 4-5, seconds 7-8; when character 9 is ":",
// characters 10-11 are hundredths. Anything else after character 8 is ignored (a "." of
// decimal seconds and its fraction included). nullopt when a part is not a whole number.
std::optional<double> parseTimeOfDay(std::string_view text);

} // namespace tarvane
