#include "files/splitlinefile.h"

#include "files/commafieldreader.h"
#include "files/numbers.h"
#include "files/textfile.h"

namespace tarvane {

namespace {

// The name's line: a name that reading would cut at a comma or trim of its blanks is written in
// double quotes, which reading takes whole. A quoted field ends at the next double quote, so the
// double quotes of such a name become apostrophes.
QString nameLine(const QString& name) {
    if (!name.contains(QLatin1Char(',')) && name.trimmed() == name && !name.startsWith(QLatin1Char('"')))
        return name;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QStringList splitLineFileLines(const Store& s) {
    QStringList lines;
    lines.reserve(1 + 4 * s.SplitCount);
    lines << nameLine(s.CircuitName);
    for (int i = 1; i <= s.SplitCount; ++i) {
        for (const double value : {s.SplitX1[i], s.SplitY1[i], s.SplitX2[i], s.SplitY2[i]})
            lines << formatGeneral(value, 15);
    }
    return lines;
}

std::optional<QString> writeSplitLineFile(const QString& path, const Store& store) {
    return writeTextFileAtomically(path, splitLineFileLines(store));
}

std::optional<QString> readSplitLineFile(const QString& path, Store& s, bool* tableFull) {
    if (tableFull != nullptr)
        *tableFull = false;
    QByteArray bytes;
    if (auto error = readFileBytes(path, bytes))
        return error;
    if (bytes.isEmpty())
        return QStringLiteral("le fichier «\u00a0%1\u00a0» est vide : il n'y a pas de nom de circuit").arg(path);

    CommaFieldReader reader(fromAnsi(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    s.CircuitName = reader.next()->text; // a non-empty text holds at least one field
    s.SplitCount = 0;
    while (!reader.atEnd()) {
        if (s.SplitCount == capacity::Splits) {
            if (tableFull != nullptr)
                *tableFull = true;
            return QStringLiteral(
                       "le fichier contient plus de %1 partiels : seuls les %1 premiers sont chargés")
                .arg(capacity::Splits);
        }
        const int i = ++s.SplitCount;
        for (std::vector<double>* table : {&s.SplitX1, &s.SplitY1, &s.SplitX2, &s.SplitY2}) {
            const auto field = reader.next();
            if (!field)
                return QStringLiteral("fin du fichier au milieu du partiel %1 : il manque des coordonnées")
                    .arg(i);
            const auto value = readPointNumber(field->text);
            if (!value)
                return QStringLiteral("ligne %1 : «\u00a0%2\u00a0» n'est pas un nombre (partiel %3)")
                    .arg(field->line)
                    .arg(field->text)
                    .arg(i);
            (*table)[std::size_t(i)] = *value;
        }
    }
    return std::nullopt;
}

} // namespace tarvane
