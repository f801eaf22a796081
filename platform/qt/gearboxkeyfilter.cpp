#include "platform/qt/gearboxkeyfilter.h"

#include "platform/decimalmark.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tarvane {

bool GearboxKeyFilter::accepts(QChar typed, const QString& boxText, QChar separator) {
    if (typed >= QLatin1Char('0') && typed <= QLatin1Char('9'))
        return true;
    return typed == separator && !boxText.contains(separator);
}

QChar GearboxKeyFilter::written(QChar typed, QChar separator) {
    return typed == QLatin1Char('.') || typed == QLatin1Char(',') ? separator : typed;
}

bool GearboxKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Backspace, Delete and focus moves edit or move without typing, whatever text a platform
    // attaches to them.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    const QString typed = key->text();
    if (typed.isEmpty())
        return false;
    const QChar separator = separateur_decimal();
    // What the box will hold besides the typed text: a selection is replaced by it.
    QString text = box->text();
    if (box->hasSelectedText())
        text.remove(box->selectionStart(), box->selectedText().size());
    QString writing;
    for (const QChar c : typed) {
        const QChar w = written(c, separator);
        if (!accepts(w, text + writing, separator))
            return true;
        writing += w;
    }
    if (writing == typed)
        return false;
    box->insert(writing); // a mark typed the other way, written the user's way
    return true;
}

} // namespace tarvane
