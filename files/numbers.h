#pragma once

// Numbers as the user reads and writes them: the decimal separator of the user's locale, the
// "." of file numbers turned into it, reading a number by the locale's rules, rounding halves to
// even, and the shortest decimal forms used when numbers are written back.

#include "platform/decimalmark.h"

#include <QChar>
#include <QString>

#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace tarvane {

// text with every "." replaced by separateur_decimal().
QString point_en_virgule(const QString& text);

// Reads a number written with `separator` as its decimal point: optional blanks around it,
// an optional sign, digits with at most one separator, an optional exponent. nullopt when the
// text is no number.
std::optional<double> readLocaleNumber(std::string_view text, char separator);

// Reads a number from a file field: "." and the locale's separator both serve as the decimal
// point, exactly as replacing "." by the separator and reading by the locale's rules does.
std::optional<double> readFileNumber(std::string_view text, char separator);

// Reads a number from a field of a laps file or a split-line file, where no number holds a
// thousands separator: "." or "," is its decimal mark, whatever the user's locale, so that a file
// written under a comma locale loads under a point locale and the other way round.
std::optional<double> readAnyDecimalNumber(std::string_view text);

// Rounds to the nearest whole number, exact halves to the even one.
double roundHalfEven(double value);

// `value` truncated towards zero as an Int, when it is finite and an Int can hold it; nullopt
// otherwise. Converting a real that does not fit is undefined, so every conversion goes here.
template <typename Int> std::optional<Int> checkedWhole(double value) {
    static_assert(std::is_integral_v<Int> && std::is_signed_v<Int>);
    constexpr double lowest = double(std::numeric_limits<Int>::min()); // -2^(bits-1), exact
    if (!(value >= lowest && value < -lowest))
        return std::nullopt;
    return static_cast<Int>(value);
}

// The whole number nearest to `value` (halves to even) in decimal digits. Every finite value is
// written exactly, however large; a value that is not finite, which no reader lets in, gives "0".
QString wholeNumberText(double value);

// The shortest general decimal form with up to 15 significant digits ("." as decimal point,
// exponent as E+nn beyond the fixed range).
QString formatGeneral(double value, int significantDigits = 15);

// The shortest form of a 32-bit float with up to 7 significant digits ("." as decimal point).
QString formatFloat(float value);

// A whole number written with at least two digits ("07"), as in times of day.
QString twoDigits(long long value);

// The same forms with the user's decimal separator.
QString formatGeneralLocale(double value, int significantDigits = 15);

} // namespace tarvane
