#pragma once

// What the curve verbs share: the log (and split lines) loaded as the windows load them, and the
// curves computed as a graph window's opening computes them, answering the reference-line
// question from "--reference start|split1".

#include "cli/session.h"

#include <QByteArray>

namespace tarvane::cli {

// Options every curve verb takes, besides its own.
QStringList curveValueOptions();
QStringList curveSwitches();

// Loads the log, "--splits FILE.ini" when given, and runs calcul_courbes ("--obd": OBD speeds).
// Returns the exit status to end with on failure (errors printed), or 0.
int prepareCurves(Session& session, const Arguments& args, const QString& logPath);

} // namespace tarvane::cli
