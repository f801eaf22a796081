#pragma once

// The user's decimal mark, as the program shows numbers and reads what the user types. It is read
// once from the environment (LC_ALL, then LC_NUMERIC, then LANG, as the C library does; "C" and
// "POSIX" give "."): when a program starts, or else at its first use; a program or a test may set
// it explicitly.

#include <QChar>
#include <QString>

namespace tarvane {

// The user's decimal mark.
QChar separateur_decimal();

// Sets the mark that separateur_decimal() gives from now on.
void setDecimalSeparator(QChar separator);

// The decimal mark of a locale named as in the environment ("fr_FR.UTF-8", "C", "en_US").
QChar decimalSeparatorOfLocale(const QString& localeName);

// The decimal mark of the user's locale as the environment gives it now.
QChar decimalSeparatorFromEnvironment();

} // namespace tarvane
