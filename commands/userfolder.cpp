#include "commands/userfolder.h"

#include "files/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarvane {

std::optional<QString> installedSamplesFolder(const QString& programFileFolder) {
    const QString samples = QDir::cleanPath(programFileFolder + QStringLiteral("/../share/tarvane/samples"));
    if (QFileInfo(samples).isDir())
        return samples;
    return std::nullopt;
}

QString userFolderIn(const QString& documentsFolder) {
    return QDir(documentsFolder).filePath(QStringLiteral("Tarvane"));
}

QString programFolderFor(const QString& programFileFolder, const QString& documentsFolder) {
    if (installedSamplesFolder(programFileFolder))
        return userFolderIn(documentsFolder);
    return programFileFolder;
}

QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

std::optional<QString> prepareUserFolder(const QString& userFolder, const QString& samplesFolder) {
    if (QFileInfo::exists(userFolder))
        return std::nullopt;
    if (!QDir().mkpath(userFolder))
        return QStringLiteral("impossible de créer le dossier «\u00a0%1\u00a0»")
            .arg(QDir::toNativeSeparators(userFolder));
    const QFileInfoList samples = QDir(samplesFolder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& sample : samples) {
        QByteArray bytes;
        if (const auto error = readFileBytes(sample.filePath(), bytes))
            return error;
        if (const auto error = writeBytesAtomically(QDir(userFolder).filePath(sample.fileName()), bytes))
            return error;
    }
    return std::nullopt;
}

} // namespace tarvane
