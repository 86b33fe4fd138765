// The role a screen reader announces for a plain widget whose own role would mislead: a QFrame
// used as a toolbar, a panel or a group is otherwise announced as a window frame.
#pragma once

#include <QAccessible>

class QWidget;

namespace shs::ui {

// From now on `widget` is announced with `role`, with its name, states and children as for
// any widget. Only for frames and plain containers: a widget with an interface of its own (a
// button, a field, a list) would lose its states and actions.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

}  // namespace shs::ui
