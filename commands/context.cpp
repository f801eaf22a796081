#include "commands/context.h"

#include "commands/userfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvane {

QString programFolder() {
    if (QCoreApplication::instance() != nullptr)
        return programFolderFor(QCoreApplication::applicationDirPath(), documentsFolder());
    return QDir::currentPath();
}

QString dialogFolder(const ViewState& view) {
    return view.lastFolder.isEmpty() ? programFolder() : view.lastFolder;
}

void noteFolder(ViewState& view, const QString& path) {
    view.lastFolder = QFileInfo(path).absolutePath();
}

QString typedNameFolder(const Context& c) {
    if (c.store.PointCount > 0 && !c.view.lastLogPath.isEmpty())
        return QFileInfo(c.view.lastLogPath).absolutePath();
    return dialogFolder(c.view);
}

QString promptWithFolder(const QString& prompt, const QString& folder) {
    return QStringLiteral("%1\n(le fichier sera écrit dans « %2 »)").arg(prompt, QDir::toNativeSeparators(folder));
}

std::optional<QString> chooseFile(Context& c, FileDialogKind kind, const QString& filter,
                                  const QString& defaultExtension, const QString& title) {
    FileDialogOptions options;
    options.title = title;
    options.filter = filter;
    options.defaultExtension = defaultExtension;
    options.initialFolder = dialogFolder(c.view);
    auto path = kind == FileDialogKind::Save ? c.ui.saveFile(options) : c.ui.openFile(options);
    if (path && path->isEmpty())
        path.reset();
    if (path)
        noteFolder(c.view, *path);
    return path;
}

} // namespace tarvane
