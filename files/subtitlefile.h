#pragma once

// The speed of log 1 as a SubRip subtitle file (*.srt) to lay over an on-board video: one cue
// per whole second counted from the first fix, showing for that second the GPS speed of the
// first fix that falls in it.

#include "store/store.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvane {

// A cue time: hh:mm:ss,00 for a whole number of seconds.
QString subtitleClockText(long long wholeSeconds);

// Every line of the file (four per cue, the last of them empty).
QStringList speedSubtitleLines(const Store& store);

// Why a circuit name cannot name a subtitle file in a folder (it holds a folder separator), in
// French; nullopt when it can. Names that the file system refuses fail when the file is written.
std::optional<QString> subtitleNameProblem(const QString& circuitName);

// Writes CIRCUITNAME.srt in `folder`, replacing any file whole or not at all. The name is not
// checked here (see subtitleNameProblem). A French error or nullopt.
std::optional<QString> writeSpeedSubtitles(const Store& store, const QString& folder,
                                           const QString& circuitName);

} // namespace tarvane
