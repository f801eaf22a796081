#include "commands/context.h"

#include <QCoreApplication>
#include <QDir>

namespace tarvane {

QString programFolder() {
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

} // namespace tarvane
