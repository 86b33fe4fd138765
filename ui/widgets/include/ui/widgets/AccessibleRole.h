// The role a screen reader announces for a plain widget whose own role would mislead: a QFrame
// used as a toolbar, a panel or a group is otherwise announced as a window frame.
#pragma once

#include <QAccessible>

class QComboBox;
class QString;
class QWidget;

namespace shs::ui {

// From now on `widget` is announced with `role`, with its name, states and children as for
// any widget. Only for frames and plain containers: a widget with an interface of its own (a
// button, a field, a list) would lose its states and actions.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// From now on `combo` is announced by `name` (its caption), its current text as its value. The
// toolkit's own interface names a combo box by its current text on this platform, so a screen
// reader would never say what the box is for.
void SetAccessibleComboName(QComboBox* combo, const QString& name);

}  // namespace shs::ui
