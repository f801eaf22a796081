#include "platform/qt/gearboxdialog.h"

namespace tarvane {

std::optional<UserInterface::GearboxTexts> GearboxDialog::ask(QWidget*) {
    return std::nullopt; // the window comes with the gearbox work
}

} // namespace tarvane
