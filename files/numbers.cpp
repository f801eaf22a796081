#include "files/numbers.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tarvane {

namespace {

QString userLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return QString::fromLocal8Bit(value);
    }
    return QStringLiteral("C");
}

} // namespace

QChar separateur_decimal() {
    QString name = userLocaleName();
    // "fr_FR.UTF-8@euro" -> "fr_FR"
    name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QLatin1Char('.');
    const QString point = QLocale(name).decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QString point_en_virgule(const QString& text) {
    QString result = text;
    result.replace(QLatin1Char('.'), separateur_decimal());
    return result;
}

std::optional<double> readLocaleNumber(std::string_view text, char separator) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    char buffer[72];
    std::size_t n = 0;
    std::size_t start = 0;
    if (text[0] == '+')
        start = 1;
    bool digits = false;
    bool decimal = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == separator && !decimal) {
            decimal = true;
            c = '.';
        } else if (c == '-' && i == 0) {
        } else if ((c == 'e' || c == 'E') && digits) {
            // The exponent: from here on from_chars checks the rest.
            buffer[n++] = c;
            for (++i; i < text.size(); ++i)
                buffer[n++] = text[i];
            break;
        } else {
            return std::nullopt;
        }
        buffer[n++] = c;
    }
    if (!digits)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + n, value);
    if (error != std::errc() || end != buffer + n)
        return std::nullopt;
    return value;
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

double roundHalfEven(double value) {
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff < 0.5)
        return down;
    if (diff > 0.5)
        return down + 1.0;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

QString formatGeneral(double value, int significantDigits) {
    if (value == 0.0)
        return QStringLiteral("0");
    // to_chars ignores the C library's locale, so "." stays the decimal point whatever the user's.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                                      significantDigits);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

QString formatFloat(float value) { return formatGeneral(double(value), 7); }

QString formatGeneralLocale(double value, int significantDigits) {
    return point_en_virgule(formatGeneral(value, significantDigits));
}

} // namespace tarvane
