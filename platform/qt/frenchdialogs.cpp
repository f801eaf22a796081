/*
 * Loads Qt's French qtbase translation from Qt's translations directory and installs it for the
 * whole application.
 */
#include "platform/qt/frenchdialogs.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarvane {

// The translator is installed by address, so it has to outlive its installation.
bool installFrenchDialogs(QTranslator& translator) {
    if (!translator.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

} // namespace tarvane
