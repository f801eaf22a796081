#pragma once

// A button painted as QPushButton paints itself, but with one palette object for every button
// whose colours are the same. The style keeps a button's face as a picture under a key that holds
// its size, its state and its palette's identity; each widget resolves a palette object of its
// own, so without this every button of a window would draw its face anew, in the same colours.

#include <QPushButton>

namespace tarvane {

class SharedFaceButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarvane
