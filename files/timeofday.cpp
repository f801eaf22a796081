#include "files/timeofday.h"

namespace tarvane {

namespace {
std::optional<int> wholeNumber(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
} // namespace

std::optional<double> parseTimeOfDay(std::string_view text) {
    if (text.size() < 8)
        return std::nullopt;
    const auto hours = wholeNumber(text.substr(0, 2));
    const auto minutes = wholeNumber(text.substr(3, 2));
    const auto seconds = wholeNumber(text.substr(6, 2));
    if (!hours || !minutes || !seconds)
        return std::nullopt;
    double time = *hours * 3600.0 + *minutes * 60.0 + *seconds;
    if (text.size() > 8 && text[8] == ':') {
        const auto hundredths = wholeNumber(text.substr(9, 2));
        if (!hundredths)
            return std::nullopt;
        time += *hundredths / 100.0;
    }
    return time;
}

} // namespace tarvane
