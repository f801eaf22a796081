#include "files/firstsplitline.h"

#include "files/commafieldreader.h"
#include "files/textfile.h"

namespace tarvane {

FirstSplitLine readFirstSplitLine(const QString& path) {
    FirstSplitLine result;
    QByteArray bytes;
    if (auto error = readFileBytes(path, bytes)) {
        result.error = std::move(*error);
        return result;
    }
    // The fields as the split-line file is read; only the name and the first line are needed.
    CommaFieldReader reader(fromAnsi(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    const auto name = reader.next();
    if (!name) {
        result.error = QStringLiteral("le fichier de partiels «\u00a0%1\u00a0» est vide").arg(path);
        return result;
    }
    result.circuitName = name->text;
    double* values[4] = {&result.x1, &result.y1, &result.x2, &result.y2};
    for (double* value : values) {
        const auto field = reader.atEnd() ? std::nullopt : reader.next();
        if (!field) {
            result.error =
                QStringLiteral("le fichier de partiels «\u00a0%1\u00a0» n'a pas de premier partiel (il faut le nom "
                               "du circuit puis quatre coordonnées)")
                    .arg(path);
            return result;
        }
        const auto number = readPointNumber(field->text);
        if (!number) {
            result.error =
                QStringLiteral("ligne %1 du fichier de partiels «\u00a0%2\u00a0» : «\u00a0%3\u00a0» n'est pas un nombre")
                    .arg(field->line)
                    .arg(path, field->text);
            return result;
        }
        *value = *number;
    }
    return result;
}

} // namespace tarvane
