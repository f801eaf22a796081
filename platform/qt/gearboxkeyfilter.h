#pragma once

// The key filter of the gearbox boxes: digits, and a decimal mark once per box: the user's, or
// the other one ("." or ","), which is written as the user's.

#include <QObject>

namespace tarvane {

class GearboxKeyFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether `typed` may go into a box holding `boxText`: a digit "0" to "9", or `separator`
    // when the box does not hold it yet.
    static bool accepts(QChar typed, const QString& boxText, QChar separator);
    // What typing `typed` writes: "." and "," as `separator`, anything else as itself.
    static QChar written(QChar typed, QChar separator);

protected:
    // On a QLineEdit: a key that produces characters passes only if each of them is accepted
    // once written as the user's mark; a mark typed the other way is written the user's way.
    // Keys that produce no character (Backspace, Delete, arrows, Tab) pass.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarvane
