#pragma once

// What the grip-circle verbs share: the logs loaded as the windows load them and the grip circle
// drawn by the "Cercle d'adhérence" window's own command, with "--lap" in the main window's first
// lap selector.

#include "cli/session.h"
#include "commands/gripcommands.h"

namespace tarvane::cli {

QStringList ggValueOptions();
QStringList ggSwitches();

// Loads `logPath` (and "--second LOG2"), answers "--obd" and "--keep-far", and runs affiche_cercle.
// Returns the exit status to end with on failure (errors printed), or 0.
int prepareGrip(Session& session, const Arguments& args, const QString& logPath, GripState& grip);

} // namespace tarvane::cli
