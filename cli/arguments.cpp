/*
 * Sorts a command-line word list into positional words, options that take a value, and switches,
 * and stops at the first bad word with a French message; std::nullopt means every word was
 * accepted. Only words starting with "--", or of exactly two characters starting with "-", are
 * read as options.
 */
#include "cli/arguments.h"

namespace tarvane::cli {

std::optional<QString> Arguments::parse(const QStringList& args, const QStringList& valueOptions,
                                        const QStringList& switches) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // "-" alone and "-ab" both fail this test, so they are kept as positional words.
        if (!arg.startsWith(QLatin1String("--")) && !(arg.startsWith(QLatin1Char('-')) && arg.size() == 2)) {
            positional_ << arg;
            continue;
        }
        QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : arg.mid(1);
        QString inlineValue;
        bool hasInline = false;
        // "--splits=a.ini" gives the name "splits" and the inline value "a.ini".
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            inlineValue = name.mid(eq + 1);
            name = name.left(eq);
            hasInline = true;
        }
        if (valueOptions.contains(name)) {
            if (hasInline) {
                values_[name] = inlineValue;
            } else if (i + 1 < args.size()) {
                // The next word is taken as the value even when it starts with "-".
                values_[name] = args[++i];
            } else {
                return QStringLiteral("l'option --%1 attend une valeur").arg(name);
            }
        } else if (switches.contains(name) && !hasInline) {
            switches_ << name;
        } else {
            return QStringLiteral("option inconnue : %1").arg(arg);
        }
    }
    return std::nullopt;
}

} // namespace tarvane::cli
