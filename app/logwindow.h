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

    QPushButton* concatenateButton() const { return command1_; }
    QPushButton* lapsFileButton() const { return command2_; }
    QPushButton* subtitleButton() const { return command3_; }

  private:
    CommandRunner run_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* command3_;
};

} // namespace tarvane
