#pragma once

// What a command works on: the data store, the main window's control values, the scene it
// shows, and the user to ask.

#include "platform/scene.h"
#include "platform/userinterface.h"
#include "platform/viewstate.h"
#include "store/store.h"

#include <QString>

#include <optional>

namespace tarvane {

struct Context {
    Store& store;
    ViewState& view;
    Scene& scene;
    UserInterface& ui;
};

// Prefix of every message of a failed file-reading command.
inline const QString LoadErrorPrefix = QStringLiteral("Erreur dans charge_fichier : ");

// The program's folder, where file dialogs start: the folder of the program file, or the user's
// folder once the program is installed (commands/userfolder.h).
QString programFolder();

enum class FileDialogKind { Open, Save };

// Shows the open or save dialog with an empty name, starting in the program's folder.
// nullopt when the user cancels or chooses no name.
// `title` says which file the dialog asks for, where a command asks for several.
std::optional<QString> chooseFile(UserInterface& ui, FileDialogKind kind, const QString& filter,
                                  const QString& defaultExtension, const QString& title = QString());

} // namespace tarvane
