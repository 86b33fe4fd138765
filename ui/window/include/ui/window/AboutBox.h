// The About box: the program's name, version and platform, a picture, credit lines and two
// contact lines. The form holds the fixed captions; ShowProgramTexts the rest, which
// AboutClick (main window) asks for each time it opens a fresh box.
#pragma once

#include <QDialog>
#include <string>
#include <string_view>

class QFrame;
class QLabel;
class QPushButton;

namespace shs::ui {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* owner = nullptr);

  // Fills in the version line, the notice line, the platform, the toolkit's version and the
  // two contact lines with their tooltips.
  void ShowProgramTexts();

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
  // Enter presses OKButton; Escape closes the box as every other dialog's Escape does.
  // Centred on the screen, OKButton focused, the platform labels placed for their texts.
  void showEvent(QShowEvent* event) override;

 private:
  void PlacePlatformLabels();
};

// Each byte replaced by its bitwise complement (255 minus its code); the same length.
// Applied twice it gives back the text it was first given. The About box's contact lines
// are stored in this form and turned back when the box opens.
std::string ComplementText(std::string_view text);

}  // namespace shs::ui
