// Answering a modal dialog from a test: the answer runs once the dialog is up, inside its
// own event loop, so a test never waits for a user.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

namespace shs::test_support {

// Runs `answer` on the next modal dialog of type T, once it is up; fails the test, and
// closes whatever modal dialog is up instead, when none comes within five seconds.
template <class T>
void WhenModal(std::function<void(T*)> answer) {
  QTimer::singleShot(0, [answer] {
    T* dialog = nullptr;
    (void)QTest::qWaitFor(
        [&] {
          dialog = qobject_cast<T*>(QApplication::activeModalWidget());
          return dialog != nullptr;
        },
        5000);
    if (!dialog) {
      ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    answer(dialog);
  });
}

// Confirms a dialog as its OK button does (QFileDialog::accept is protected; QDialog's is not).
inline void Accept(QDialog* dialog) { dialog->accept(); }

}  // namespace shs::test_support
