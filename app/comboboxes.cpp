#include "app/comboboxes.h"

#include <QSignalBlocker>

namespace tarvane {

QStringList itemsOf(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

QComboBox* lapBox(QWidget* parent, const char* name, QRect place) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(place);
    return box;
}

void showCombo(QComboBox& box, const QStringList& items, const QString& text) {
    const QSignalBlocker blocker(box);
    if (itemsOf(box) != items) {
        box.clear();
        box.addItems(items);
    }
    if (box.currentText() != text)
        box.setEditText(text);
}

} // namespace tarvane
