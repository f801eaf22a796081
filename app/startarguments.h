#pragma once

// The command line of the program: `tarvane [FICHIER.log.txt]`, `--help`, `--version`.

#include <QString>
#include <QStringList>

namespace tarvane {

struct StartArguments {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString logPath; // Run: the log to load at start, as given (empty: none)
    QString error;   // Error: what is wrong, in French
};

// `arguments` without the program's name, once Qt has taken its own options (-platform ...).
StartArguments parseStartArguments(const QStringList& arguments);

// What `--help` and `--version` print, in French.
QString startHelpText();
QString startVersionText();

} // namespace tarvane
