// The box shown while long work runs on another thread (a key derived from a phrase): its text,
// an endless bar and Cancel. Modal, so every key and click goes to it while the window behind it
// keeps painting. Escape, a click on Cancel and the close box cancel; the box itself holds the
// focus and takes every other key (Enter, Space, Tab, letters, shortcuts) to do nothing, so that
// keys typed while the work runs neither reach the editor nor end the wait.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

namespace shs::ui {

class TProgressBox : public QDialog {
  Q_OBJECT

 public:
  explicit TProgressBox(const QString& text, QWidget* parent = nullptr);

  QLabel* Label() const { return fLabel; }
  QProgressBar* Bar() const { return fBar; }
  QPushButton* CancelButton() const { return fCancel; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QLabel* fLabel;
  QProgressBar* fBar;
  QPushButton* fCancel;
};

}  // namespace shs::ui
