#pragma once

// The gearbox window "Rapport de boîte": six boxes for the speed at 1000 rpm of gears 1 to 6.

#include "platform/userinterface.h"

class QWidget;

namespace tarvane {

class GearboxDialog {
public:
    // Shows the window modally; the six texts when "OK" is pressed, nullopt otherwise.
    static std::optional<UserInterface::GearboxTexts> ask(QWidget* parent);
};

} // namespace tarvane
