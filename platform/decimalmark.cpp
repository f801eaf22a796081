/*
 * Finds the user's decimal mark from the locale variables and keeps it in one atomic value, so
 * that the first call reads the environment and later calls reuse it unless setDecimalSeparator
 * replaces it.
 */
#include "platform/decimalmark.h"

#include <QLocale>

#include <atomic>
#include <cstdlib>

namespace tarvane {

namespace {

// 0 until read or set.
std::atomic<char16_t> chosenSeparator{0};

} // namespace

QChar decimalSeparatorOfLocale(const QString& localeName) {
    // "fr_FR.UTF-8@euro" -> "fr_FR"
    const QString name = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QLatin1Char('.');
    const QString point = QLocale(name).decimalPoint();
    // A locale with no decimal point falls back to ".".
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QChar decimalSeparatorFromEnvironment() {
    // The first variable that is set and not empty decides, even when its locale gives ".".
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return decimalSeparatorOfLocale(QString::fromLocal8Bit(value));
    }
    return QLatin1Char('.');
}

void setDecimalSeparator(QChar separator) {
    chosenSeparator.store(separator.unicode());
}

QChar separateur_decimal() {
    char16_t separator = chosenSeparator.load();
    // 0 marks "not chosen yet", so setting the null character makes the next call read the
    // environment again.
    if (separator == 0) {
        separator = decimalSeparatorFromEnvironment().unicode();
        char16_t unset = 0;
        // A mark set meanwhile stays.
        if (!chosenSeparator.compare_exchange_strong(unset, separator))
            separator = unset;
    }
    return QChar(separator);
}

} // namespace tarvane
