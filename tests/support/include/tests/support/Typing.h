// Typing into a widget as a user does.
#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <vector>

namespace shs::test_support {

// Types each character as a key press and release carrying its text, as a keyboard layout
// does; QTest::keyClicks knows only ASCII keys.
inline void Type(QWidget* widget, const QString& text) {
  for (const char32_t c : text.toUcs4()) {
    const QString one = QString::fromUcs4(&c, 1);
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, one, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, one, Qt::NoModifier);
  }
}

// A key and the modifiers held with it.
struct TKey {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Presses `keys` one after another where the focus is, as a user does (on `window` while
// nothing has the focus).
inline void Press(QWidget* window, const std::vector<TKey>& keys) {
  for (const TKey& key : keys) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : window, key.key, key.modifiers);
  }
}

}  // namespace shs::test_support
