#include "files/firstsplitline.h"

#include "files/commafieldreader.h"
#include "files/numbers.h"
#include "files/textfile.h"

#include <QFile>
#include <QFileInfo>

namespace tarvane {

FirstSplitLine readFirstSplitLine(const QString& path) {
    FirstSplitLine result;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        result.error = describeOpenFailure(path);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error =
            QStringLiteral("le fichier « %1 » ne peut pas être lu : %2").arg(path, file.errorString());
        return result;
    }
    // The fields as the split-line file is read; only the name and the first line are needed.
    CommaFieldReader reader(fromAnsi(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    const auto name = reader.next();
    if (!name) {
        result.error = QStringLiteral("le fichier de partiels « %1 » est vide").arg(path);
        return result;
    }
    result.circuitName = name->text;
    double* values[4] = {&result.x1, &result.y1, &result.x2, &result.y2};
    for (double* value : values) {
        const auto field = reader.atEnd() ? std::nullopt : reader.next();
        if (!field) {
            result.error =
                QStringLiteral("le fichier de partiels « %1 » n'a pas de premier partiel (il faut le nom "
                               "du circuit puis quatre coordonnées)")
                    .arg(path);
            return result;
        }
        const QByteArray latin = field->text.toLatin1();
        const auto number =
            readLocaleNumber(std::string_view(latin.constData(), std::size_t(latin.size())), '.');
        if (!number) {
            result.error =
                QStringLiteral("ligne %1 du fichier de partiels « %2 » : « %3 » n'est pas un nombre")
                    .arg(field->line)
                    .arg(path, field->text);
            return result;
        }
        *value = *number;
    }
    return result;
}

} // namespace tarvane
