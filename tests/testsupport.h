#pragma once

// Helpers shared by the tests: fixture paths, temporary folders, a locale set for one test.

#include "commands/context.h"
#include "platform/scripteduserinterface.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tarvane::test {

QString fixture(const QString& name); // tests/data/NAME
QString realData(const QString& name); // data/real/NAME of the project
QString importData(const QString& name); // data/import/NAME: recordings of other loggers

// The whole content of a file, or a marker text that no expected content equals.
QByteArray readAll(const QString& path);

// Writes `bytes` to DIR/NAME and returns the full path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// What the command-line tool did, run as a user runs it (exit code -1: it did not finish).
struct CliRun {
    int exitCode = -1;
    QByteArray out, err;
};
// folder: current by default; a run that lasts longer than timeoutMs is stopped and has exit code -1.
CliRun runCli(const QStringList& args, const QString& folder = QString(), int timeoutMs = 60000);

// The user's locale for the lifetime of the object, e.g. "fr_FR.UTF-8" or "C": the program's
// decimal mark is set to the locale's, and the command-line tool is run with it as LC_ALL. The
// process environment is left as it is.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name);
    ~ScopedLocale();

private:
    QByteArray previous_;
    QChar previousSeparator_;
};

// A store, view state, scene and scripted user for one test.
struct Bench {
    std::unique_ptr<Store> store = std::make_unique<Store>();
    ViewState view;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    ScriptedUserInterface ui;
    Context context() { return Context{*store, view, *scene, ui}; }
};

} // namespace tarvane::test
