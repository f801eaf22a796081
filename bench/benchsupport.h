#pragma once

// Inputs shared by the benchmarks: a synthetic log of the largest size, written once.

#include "commands/context.h"
#include "platform/scripteduserinterface.h"
#include "store/store.h"

#include <QString>

#include <memory>

namespace tarvane::bench {

// Writes (once per process) a log of `points` data lines at 10 fixes a second round an oval
// track, carrying channels 12 (engine speed) and 13 (OBD speed), with its laps file beside it,
// in a temporary folder. Returns the log's path.
QString largeLogPath(int points = 32766);

// A store, view state, scene and scripted user holding the large log, loaded as "Charge" loads
// it (No to every question). The program stops when the log does not load.
struct LoadedLog {
    std::unique_ptr<Store> store = std::make_unique<Store>();
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    ViewState view;
    ScriptedUserInterface ui;
    Context context() { return Context{*store, view, *scene, ui}; }
};
std::unique_ptr<LoadedLog> loadLargeLog();

// The large log loaded as "Charge" loads it, log 2 a copy of it two seconds later, and 20 split
// lines across the oval (600 m by 300 m half-axes, centred on (0, 300)).
std::unique_ptr<Store> twoCarsWithTwentySplitLines();

} // namespace tarvane::bench
