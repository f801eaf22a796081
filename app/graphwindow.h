#pragma once

// The graph windows `Vitess` ("Vitesse") and `acceleration` ("Acceleration"): the curves of every
// lap against the distance from the reference line, "Affiche tout" and "Affiche sélection" with
// two lap boxes. Not modal; the main window owns them and runs their commands, so that the
// commands see the main window's controls ("Vitesse ODB") as they stand.

#include "commands/context.h"
#include "commands/graphcommands.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;

namespace tarvane {

class GraphCanvas;

class GraphWindow : public QWidget {
    Q_OBJECT

  public:
    using Command = std::function<void(Context&)>;
    using CommandRunner = std::function<void(const Command&)>;

    GraphWindow(GraphKind kind, CommandRunner run, QWidget* parent);

    // Computes the curves afresh and draws every lap, then shows the window; a window already
    // showing only comes to the front.
    void open();

    // Run by the main window after each of its commands while this window is shown: drawn again
    // when another graph window changed the zoom.
    void follow(Context& c);

    const GraphState& state() const { return state_; }
    GraphCanvas* canvas() const { return canvas_; }
    QPushButton* allButton() const { return allButton_; }
    QPushButton* selectionButton() const { return selectionButton_; }
    QComboBox* combo1() const { return combo1_; }
    QComboBox* combo2() const { return combo2_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void runOnState(const std::function<void(Context&, GraphState&)>& command);
    void showState();

    CommandRunner run_;
    GraphState state_;
    GraphCanvas* canvas_;
    QPushButton* allButton_;       // Command1, "Affiche tout"
    QComboBox* combo1_;
    QComboBox* combo2_;
    QPushButton* selectionButton_; // Command10, "Affiche sélection"
};

} // namespace tarvane
