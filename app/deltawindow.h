#pragma once

// The window "Écart de temps": the delta of a compared lap against a reference lap, against the
// distance along the reference lap, with the value under the mouse; while it is open the main
// window draws the compared lap over the circuit in the colours of its gains and losses. Not
// modal; the main window owns it and runs its commands, so that they see the main window's
// controls ("Vitesse ODB", the orientation, the lap selectors) as they stand.

#include "commands/context.h"
#include "commands/deltacommands.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace tarvane {

class GraphCanvas;

class DeltaWindow : public QWidget {
    Q_OBJECT

  public:
    using Command = std::function<void(Context&)>;
    using CommandRunner = std::function<void(const Command&)>;

    DeltaWindow(CommandRunner run, QWidget* parent);

    // Fills the lap lists and, when both boxes hold a lap (its own, or else the main window's
    // selectors), draws the delta; then shows the window. A window already showing only comes to
    // the front.
    void open();

    // Run by the main window after each of its commands while this window is shown.
    void follow(Context& c);

    const DeltaState& state() const { return state_; }
    GraphCanvas* canvas() const { return canvas_; }
    QComboBox* combo1() const { return combo1_; }
    QComboBox* combo2() const { return combo2_; }
    QPushButton* showButton() const { return showButton_; }
    QLabel* readout() const { return readout_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void runOnState(const std::function<void(Context&, DeltaState&)>& command);
    void showState();

    CommandRunner run_;
    DeltaState state_;
    GraphCanvas* canvas_;
    QComboBox* combo1_;
    QComboBox* combo2_;
    QPushButton* showButton_; // Command1, "Affiche"
    QLabel* readout_;
};

} // namespace tarvane
