#pragma once

// The main window answered by a scripted user, and the context its commands run in, for the
// window tests that drive commands directly as well as through the controls.

#include "app/mainwindow.h"
#include "platform/scripteduserinterface.h"

namespace tarvane::test {

struct WindowBench {
    ScriptedUserInterface ui;
    MainWindow window{&ui};
    Context context() { return Context{window.store(), window.view(), window.scene(), ui}; }
};

} // namespace tarvane::test
