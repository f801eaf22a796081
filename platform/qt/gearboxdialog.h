#pragma once

// The gearbox window "Rapport de boîte" (rapportBV): six boxes for the speed at 1000 rpm of
// gears 1 to 6, each showing "0" when the window opens, and "OK".

#include "platform/userinterface.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QWidget;

namespace tarvane {

class GearboxDialog : public QDialog {
    Q_OBJECT

public:
    explicit GearboxDialog(QWidget* parent = nullptr);

    // The texts of BV1 to BV6.
    UserInterface::GearboxTexts texts() const;

    // Shows the window modally; the six texts when "OK" is pressed, nullopt otherwise.
    static std::optional<UserInterface::GearboxTexts> ask(QWidget* parent);

private:
    std::array<QLineEdit*, 6> boxes_{};
};

} // namespace tarvane
