#pragma once

// What the delta verbs share: the logs loaded as the windows load them and the delta computed by
// the "Écart de temps" window's own "Affiche", with "--lap1" in its reference box and "--lap2" in
// its compared box.

#include "cli/session.h"
#include "commands/deltacommands.h"

namespace tarvane::cli {

// Options every delta verb takes, besides its own.
QStringList deltaValueOptions();
QStringList deltaSwitches();

// Loads `logPath` (and "--second LOG2"), answers "--obd" and "--keep-far", and runs affiche_ecart.
// Returns the exit status to end with on failure (errors printed), or 0.
// `zoom`: the stretch the delta is drawn on, set once the logs are loaded (a load shows the whole
// lap, as in the window).
int prepareDelta(Session& session, const Arguments& args, const QString& logPath, DeltaState& delta,
                 const std::optional<DistanceRange>& zoom = std::nullopt);

} // namespace tarvane::cli
