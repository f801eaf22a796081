#pragma once

// The window "Cercle d'adhérence": the grip circle of the lap in the main window's first lap
// selector, drawn again when the selector, "Vitesse ODB" or the logs change. Not modal; the main
// window owns it and runs its commands, so that they see the main window's controls as they stand.

#include "commands/context.h"
#include "commands/gripcommands.h"

#include <QWidget>

#include <functional>

namespace tarvane {

class GraphCanvas;

class GripWindow : public QWidget {
    Q_OBJECT

  public:
    using Command = std::function<void(Context&)>;
    using CommandRunner = std::function<void(const Command&)>;

    GripWindow(CommandRunner run, QWidget* parent);

    // Draws the lap of the first selector and shows the window; a window already showing only
    // comes to the front.
    void open();

    // Run by the main window after each of its commands while this window is shown.
    void follow(Context& c);

    const GripState& state() const { return state_; }
    GraphCanvas* canvas() const { return canvas_; }

  private:
    CommandRunner run_;
    GripState state_;
    GraphCanvas* canvas_;
};

} // namespace tarvane
