#include "commands/context.h"

#include "commands/userfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace tarvane {

QString programFolder() {
    if (QCoreApplication::instance() != nullptr)
        return programFolderFor(QCoreApplication::applicationDirPath(), documentsFolder());
    return QDir::currentPath();
}

std::optional<QString> chooseFile(UserInterface& ui, FileDialogKind kind, const QString& filter,
                                  const QString& defaultExtension, const QString& title) {
    FileDialogOptions options;
    options.title = title;
    options.filter = filter;
    options.defaultExtension = defaultExtension;
    options.initialFolder = programFolder();
    auto path = kind == FileDialogKind::Save ? ui.saveFile(options) : ui.openFile(options);
    if (path && path->isEmpty())
        path.reset();
    return path;
}

} // namespace tarvane
