#include "files/numbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace tarvane {

QString point_en_virgule(const QString& text) {
    QString result = text;
    result.replace(QLatin1Char('.'), separateur_decimal());
    return result;
}

namespace {

// Reads text already checked to be [sign] digits [separator digits] [exponent].
std::optional<double> readChecked(std::string_view text, char separator) {
    char buffer[72];
    std::size_t n = 0;
    for (char c : text)
        buffer[n++] = c == separator ? '.' : c;
    const char* begin = buffer[0] == '+' ? buffer + 1 : buffer;
    double value = 0;
    const auto [end, error] = std::from_chars(begin, buffer + n, value);
    if (error != std::errc() || end != buffer + n)
        return std::nullopt;
    return value;
}

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads trimmed text of 1 to 64 bytes in full: [sign] digits with at most one separator, then an
// optional exponent.
[[gnu::noinline]] std::optional<double> readGeneral(std::string_view text, char separator) {
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative || text[0] == '+')
        i = 1;
    std::uint64_t mantissa = 0;
    int decimals = 0;
    bool digits = false;
    bool decimal = false;
    bool exact = true; // the mantissa still holds every digit exactly
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (mantissa < (std::uint64_t(1) << 53) / 10) {
                mantissa = mantissa * 10 + std::uint64_t(c - '0');
                decimals += decimal ? 1 : 0;
            } else {
                exact = false;
            }
        } else if (c == separator && !decimal) {
            decimal = true;
        } else if ((c == 'e' || c == 'E') && digits) {
            // An exponent: an optional sign and at least one digit, read by the general path.
            std::size_t j = i + 1;
            if (j < text.size() && (text[j] == '+' || text[j] == '-'))
                ++j;
            if (j == text.size())
                return std::nullopt;
            for (; j < text.size(); ++j) {
                if (text[j] < '0' || text[j] > '9')
                    return std::nullopt;
            }
            return readChecked(text, separator);
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    if (!exact || decimals > 22)
        return readChecked(text, separator);
    // Both operands are exact doubles, so one division rounds correctly, as a full parse does.
    const double value = double(mantissa) / PowersOfTen[decimals];
    return negative ? -value : value;
}

} // namespace

std::optional<double> readLocaleNumber(std::string_view text, char separator) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty() || text.size() > 64)
        return std::nullopt;

    // The common shape first, [sign] digits [separator digits] with at most 15 digits in all: the
    // digits, each read once, give the very mantissa and count of decimals that the general loop
    // below gives it (whose mantissa holds 15 digits exactly, and which reads up to 22 decimals
    // this way), so that the value is the same. Any other text goes the general way.
    {
        const char* p = text.data();
        const char* const end = p + text.size();
        const bool negative = *p == '-';
        p += negative || *p == '+' ? 1 : 0;
        const char* const first = p;
        std::uint64_t mantissa = 0;
        for (; p != end && unsigned(*p - '0') < 10; ++p)
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
        std::ptrdiff_t digits = p - first;
        int decimals = 0;
        if (p != end && *p == separator) {
            const char* const fraction = ++p;
            for (; p != end && unsigned(*p - '0') < 10; ++p)
                mantissa = mantissa * 10 + std::uint64_t(*p - '0');
            decimals = int(p - fraction);
            digits += decimals;
        }
        if (p == end && digits > 0 && digits <= 15) {
            const double value = double(mantissa) / PowersOfTen[decimals];
            return negative ? -value : value;
        }
    }

    return readGeneral(text, separator);
}

std::optional<double> readFileNumber(std::string_view text, char separator) {
    if (separator == '.' || text.find('.') == std::string_view::npos)
        return readLocaleNumber(text, separator);
    char buffer[72];
    if (text.size() > 64)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i)
        buffer[i] = text[i] == '.' ? separator : text[i];
    return readLocaleNumber(std::string_view(buffer, text.size()), separator);
}

std::optional<double> readAnyDecimalNumber(std::string_view text) {
    // A text with both marks, or with two of either, is no number.
    return readLocaleNumber(text, text.find(',') == std::string_view::npos ? '.' : ',');
}

double roundHalfEven(double value) {
    // Ties to even is the processor's own rounding (nothing here ever changes the rounding mode).
    const double rounded = std::rint(value);
    // A negative fraction that rounds to zero gives +0, as adding one to its floor does; a zero
    // keeps its sign.
    if (rounded == 0.0 && value != 0.0)
        return 0.0;
    return rounded;
}

QString wholeNumberText(double value) {
    const double rounded = roundHalfEven(value);
    if (const auto whole = checkedWhole<long long>(rounded))
        return QString::number(*whole);
    if (!std::isfinite(rounded))
        return QStringLiteral("0");
    return QString::number(rounded, 'f', 0);
}

QString formatGeneral(double value, int significantDigits) {
    if (value == 0.0)
        return QStringLiteral("0");
    // to_chars ignores the C library's locale, so "." stays the decimal point whatever the user's.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

QString twoDigits(long long value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString formatFloat(float value) {
    return formatGeneral(double(value), 7);
}

QString formatGeneralLocale(double value, int significantDigits) {
    return point_en_virgule(formatGeneral(value, significantDigits));
}

} // namespace tarvane
