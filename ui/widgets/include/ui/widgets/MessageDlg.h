// The one message box of the program: a small modal dialog, centred on the screen, with
// a kind (title and icon), a word-wrapped text in which "\r" breaks the line, and buttons
// in the fixed order "&Yes", "&No", "OK", "Cancel", "&Retry". Every character of the text is
// shown: sentences wrap at a comfortable width, a longer name widens the box up to two thirds
// of the screen, and a name wider still is broken wherever it must be.
#pragma once

#include <QDialog>
#include <QString>
#include <QStyle>
#include <vector>

#include "ui/exchange/UserExchange.h"

class QPushButton;
class QLabel;

namespace shs::ui {

class TMessageDialog : public QDialog {
  Q_OBJECT

 public:
  // A box of one of the three kinds: "Warning", "Error", "Confirm".
  TMessageDialog(const QString& text, TMsgKind kind, unsigned buttons, QWidget* parent = nullptr);
  // A box with its own title and icon (the application's general error box).
  TMessageDialog(const QString& title, QStyle::StandardPixmap icon, const QString& text, unsigned buttons,
                 QWidget* parent = nullptr);

  // The button answering Enter and the one answering Escape and the close box.
  int DefaultResult() const { return fDefaultResult; }
  int EscapeResult() const { return fEscapeResult; }
  // The buttons shown, left to right.
  const std::vector<QPushButton*>& Buttons() const { return fButtons; }
  QPushButton* ButtonFor(int result) const;
  // The text as given, "\r" turned into a line break (the box may break it further).
  QString Text() const;

  // Shows the box modally and returns the answer.
  int Run();

  static QString TitleFor(TMsgKind kind);
  static QStyle::StandardPixmap IconFor(TMsgKind kind);

 public slots:
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build(const QString& title, QStyle::StandardPixmap icon, const QString& text, unsigned buttons);
  void CentreOnScreen();

  std::vector<QPushButton*> fButtons;
  QLabel* fText = nullptr;
  QString fShownText;
  int fDefaultResult = mrNone;
  int fEscapeResult = mrNone;
};

// The text of the application's general error box: the message followed by ".".
QString GeneralErrorText(const QString& message);

}  // namespace shs::ui
