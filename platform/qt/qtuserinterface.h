#pragma once

// The questions of the commands asked with Qt's message boxes, input box and file dialogs.

#include "platform/userinterface.h"

class QWidget;

namespace tarvane {

class QtUserInterface : public UserInterface {
  public:
    // `parent`: the window the dialogs are modal to (may be null).
    explicit QtUserInterface(QWidget* parent = nullptr) : parent_(parent) {}

    void message(const QString& text) override;
    Answer askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> openFile(const FileDialogOptions& options) override;
    std::optional<QString> saveFile(const FileDialogOptions& options) override;
    std::optional<GearboxTexts> gearboxWindow() override;

  private:
    QWidget* parent_;
};

// "Description (*.ext)|*.ext|..." as Qt's name filters ("Description (*.ext)").
QStringList qtNameFilters(const QString& pairedFilter);

// `path` with ".`extension`" appended when its file name has no extension of its own.
QString withDefaultExtension(const QString& path, const QString& extension);

} // namespace tarvane
