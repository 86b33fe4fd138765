// Lists and trees show the keyboard focus only faintly in most styles, and their selected row
// looks the same with the focus or without it: in a dialog of three lists, nothing tells which
// one the arrow keys move. A frame in the text colour around the focused list or tree shows the
// focus plainly, and it never looks like the selection.
#pragma once

class QApplication;

namespace shs::ui {

// From now on, whichever list or tree (any item view) of any window has the focus wears a frame
// two pixels wide just outside it, a QFocusFrame named "focusRing"; the frame goes when the
// focus leaves it. Each window has at most one.
void ShowFocusAroundItemViews(QApplication& app);

}  // namespace shs::ui
