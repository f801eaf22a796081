#include "platform/qt/gearboxkeyfilter.h"

#include "files/numbers.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tarvane {

bool GearboxKeyFilter::accepts(QChar typed, const QString& boxText, QChar separator) {
    if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9'))
        return true;
    return typed == separator && !boxText.contains(separator);
}

bool GearboxKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Backspace types a character of its own, which the filter refuses like any other.
    if (key->key() == Qt::Key_Backspace)
        return true;
    // Delete and focus moves edit or move without typing, whatever text a platform attaches.
    if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    const QString typed = key->text();
    if (typed.isEmpty())
        return false;
    const QChar separator = separateur_decimal();
    QString text = box->text();
    for (const QChar c : typed) {
        if (!accepts(c, text, separator))
            return true;
        text += c;
    }
    return false;
}

} // namespace tarvane
