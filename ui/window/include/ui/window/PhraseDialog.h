// The phrase dialog: one prompt, one masked field for the phrase, OK, Cancel and Help.
//
// The caller creates it owned by the main window, sets the prompt in lab_PWord, shows it
// through the user exchange and, on mrOk, takes the phrase with Phrase(), made at the engine's
// door straight from the field's text. The same instance may be shown again; the field is
// empty at every showing.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <string>

#include "engine/Phrase.h"
#include "ui/exchange/ProgramInfo.h"

class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

namespace shs::ui {

class TUserExchange;

// The phrase an edit leaves in the field: `before` is the field's text until now (already
// within the phrase rules), `after` the text the edit would give. Every character becomes
// its phrase capital, and what the edit inserted is cut to the longest start that keeps the
// whole phrase within the limits, so a 46th character is refused and a long paste is cut.
// `cursor` (UTF-16 position in `after`) is moved to the end of the kept insertion.
// An insertion that holds a character no phrase may hold (IsRefusedPhraseCharacter: a control
// character, a tab or line break included, or a byte-order mark) is refused whole: the field
// keeps `before`, `cursor` goes where the insertion began, and `refused` is set.
QString FitPhraseEdit(const QString& before, const QString& after, int& cursor, bool& refused);

// One-line field for a phrase: capitals as they are entered, the phrase limits, every
// character shown as "*".
class TPhraseEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TPhraseEdit(QWidget* parent = nullptr);

  // The text before the edit that the validator is judging.
  const QString& AcceptedText() const { return fAccepted; }

 signals:
  // An edit was refused whole for a character no phrase may hold; raised once the edit is over.
  void RefusedCharacter();

 private:
  QString fAccepted;
};

// The phrase dialog's window: a title and a fixed border, no minimise or maximise button.
// The close box stays, answering Cancel (Qt adds the window-menu hint to it): without it, an
// X11 window manager is told of no restriction at all (Qt then allows every window function)
// and shows all three buttons.
inline constexpr Qt::WindowFlags kPhraseDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

class TPhraseDialog : public QDialog {
  Q_OBJECT
 public:
  // The Help button opens the topic of the prompt in `helpFile`.
  TPhraseDialog(TUserExchange& exchange, QWidget* owner,
                const QString& helpFile = QString::fromLatin1(kHelpFileName));

  QLabel* lab_PWord = nullptr;
  TPhraseEdit* txt_PWord = nullptr;
  QPushButton* cmd_OK = nullptr;
  QPushButton* cmd_Cancel = nullptr;
  QFrame* Bevel1 = nullptr;
  QPushButton* HelpBtn = nullptr;

  // The phrase in the field, read from its UTF-16 text into guarded memory.
  TPhrase Phrase() const;

  // The help topic for a prompt: "This text" -> Help_Password2, else "Re-enter" ->
  // Help_Password3, else Help_Password1 (case-sensitive, in that order).
  static QString HelpTopicForPrompt(const QString& prompt);

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void HelpBtnClick();
  void CentreOnScreen();
  void FitPrompt();
  // Says why a paste or drop was refused, as shs says it of the same phrase.
  void ShowRefusedCharacter();

  TUserExchange& fExchange;
  const QString fHelpFile;
};

}  // namespace shs::ui
