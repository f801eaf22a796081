#pragma once

// The lap selectors of the windows: shown from the view state without re-entering the commands.

#include <QComboBox>
#include <QStringList>

namespace tarvane {

QStringList itemsOf(const QComboBox& box);

// Shows `items` and `text` in an editable combo box, changing only what differs and without
// emitting its signals.
void showCombo(QComboBox& box, const QStringList& items, const QString& text);

} // namespace tarvane
