// The About box: the program's name, version and platform, a picture, credit lines and two
// contact lines. The form holds the fixed captions; About2Click (main window) fills in the
// rest each time it opens a fresh box.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace shs::ui {

class Tfrm_About : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrm_About(QWidget* owner = nullptr);

  // Controls, named as their objectName. Label2 lies beneath Label1, one pixel to the right
  // and one below, so the title shows a thin white edge: the engraved look.
  QPushButton* OKButton = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QFrame* Bevel1 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;

 protected:
  // The box has no cancel button: Escape does nothing. Enter presses OKButton.
  void keyPressEvent(QKeyEvent* event) override;
  // Centred on the screen, OKButton focused, the platform labels placed for their texts.
  void showEvent(QShowEvent* event) override;

 private:
  void PlacePlatformLabels();
};

// The box while About2Click shows it (null otherwise).
extern Tfrm_About* frm_About;

}  // namespace shs::ui
