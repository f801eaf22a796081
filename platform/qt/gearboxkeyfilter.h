#pragma once

// The key filter of the gearbox boxes: digits, and the user's decimal separator once per box.

#include <QObject>

namespace tarvane {

class GearboxKeyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether `typed` may go into a box holding `boxText`: a digit "0" to "9", or `separator`
    // when the box does not hold it yet.
    static bool accepts(QChar typed, const QString& boxText, QChar separator);

protected:
    // On a QLineEdit: a key that produces characters passes only if each of them is accepted;
    // Backspace is discarded too. Keys that produce no character (Delete, arrows, Tab) pass.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarvane
