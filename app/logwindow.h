#pragma once

// The log-tools window "Fichier Log": three buttons, one per log tool. Not modal; the main
// window owns it and runs each command for it, so that the commands see the main window's
// controls as they stand.

#include "commands/context.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace tarvane {

class LogWindow : public QWidget {
    Q_OBJECT

  public:
    using Command = std::function<void(Context&)>;
    // Runs a command over the main window's context.
    using CommandRunner = std::function<void(const Command&)>;

    explicit LogWindow(CommandRunner run, QWidget* parent = nullptr);

    QPushButton* concatenateButton() const { return concatenateButton_; }
    QPushButton* lapsFileButton() const { return lapsFileButton_; }
    QPushButton* subtitleButton() const { return subtitleButton_; }

  private:
    CommandRunner run_;
    QPushButton* concatenateButton_; // Command1
    QPushButton* lapsFileButton_;    // Command2
    QPushButton* subtitleButton_;    // Command3
};

} // namespace tarvane
