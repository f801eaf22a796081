#pragma once

// What a command works on: the data store, the main window's control values, the scene it
// shows, and the user to ask.

#include "platform/scene.h"
#include "platform/userinterface.h"
#include "platform/viewstate.h"
#include "store/store.h"

#include <QString>

namespace tarvane {

struct Context {
    Store& store;
    ViewState& view;
    Scene& scene;
    UserInterface& ui;
};

// Prefix of every message of a failed file-reading command.
inline const QString LoadErrorPrefix = QStringLiteral("Erreur dans charge_fichier : ");

// The folder of the program file, where file dialogs start.
QString programFolder();

} // namespace tarvane
