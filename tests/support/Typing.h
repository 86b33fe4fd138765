// Typing into a widget as a user does.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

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

}  // namespace shs::test_support
