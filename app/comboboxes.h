#pragma once

// The lap selectors of the windows: shown from the view state without re-entering the commands.

#include <QComboBox>
#include <QRect>
#include <QStringList>

namespace tarvane {

QStringList itemsOf(const QComboBox& box);

// An editable lap box named `name` at `place` (logical pixels) whose typed text is never added to
// its list.
QComboBox* lapBox(QWidget* parent, const char* name, QRect place);

// Shows `items` and `text` in an editable combo box, changing only what differs and without
// emitting its signals.
void showCombo(QComboBox& box, const QStringList& items, const QString& text);

} // namespace tarvane
