#pragma once

// Qt's own dialogs (the file dialogs, the buttons of message boxes) speak French, as the rest of
// the application, when Qt's translations are installed (Debian's qt6-translations-l10n).

class QTranslator;

namespace tarvane {

// Loads Qt's French translation into `translator` and installs it in the application; false when
// it is not installed (the dialogs then speak English).
bool installFrenchDialogs(QTranslator& translator);

} // namespace tarvane
