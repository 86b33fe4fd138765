// A user exchange for tests: records every exchange in order (kind, sound code, text,
// message kind, buttons, whether the busy cursor was on) and answers from the queues a test
// fills. A message box, modal dialog or file dialog that the test did not script fails the
// test with its text and is answered as its escape button would answer, so nothing waits for
// a user; an unscripted font or colour dialog is cancelled. The phrase dialog is shown for
// real and typed into; every other dialog is answered without being shown.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/exchange/UserExchange.h"

namespace shs::ui {
class THelpEngine;
class TPhraseDialog;
}  // namespace shs::ui

namespace shs::ui::test {

struct TExchangeRecord {
  enum class TKind {
    Beep,
    Message,
    GeneralError,
    Modal,
    FileDialog,
    FontDialog,
    ColorDialog,
    Help,
    Clipboard,
    Busy,
    Wait
  };
  TKind kind = TKind::Beep;
  int code = 0;  // sound code; help command; busy state (1 on, 0 off)
  QString text;  // message text, general-error message, dialog's objectName or title, help data
  TMsgKind msgKind = TMsgKind::Error;
  unsigned buttons = 0;
  int answer = 0;            // what the exchange answered
  bool busy = false;         // whether the busy cursor was on at that moment
  QPointer<QDialog> dialog;  // a modal dialog, until it is freed
};

// How the user answers one showing of the phrase dialog: what is typed, then OK or Cancel.
// `keys`, when set, presses the keys in place of typing `typed`: for a phrase that the test
// must not hold as a text of its own.
struct TPhraseAnswer {
  QString typed;
  int result = mrOk;
  std::function<void()> keys = nullptr;
};

// What one showing of the phrase dialog looked like when it came up.
struct TPhraseShowing {
  QString prompt;
  QString fieldAtShow;
  int instance = 0;                // the same number for the same dialog object
  bool ownedByMainWindow = false;  // the dialog asked to be shown, a child of the main window
};

// How the user answers a font dialog: what is changed in the font offered (unset: as offered),
// then OK or Cancel. The font is changed before a Cancel too, as a dialog's own font would be.
struct TFontAnswer {
  bool ok = true;
  std::optional<QString> family = std::nullopt;
  std::optional<int> pointSize = std::nullopt;
  std::optional<bool> bold = std::nullopt;
  std::optional<bool> italic = std::nullopt;
};

// How the user answers a colour dialog: the colour picked (invalid: none, the offered colour
// stays), then OK or Cancel.
struct TColorAnswer {
  bool ok = true;
  QColor pick = QColor();
};

// One help request as it came.
struct THelpRequest {
  QWidget* owner = nullptr;
  QString helpFile;
  unsigned command = 0;
  QString data;
};

class TScriptedUserExchange : public TUserExchange {
 public:
  TScriptedUserExchange();
  ~TScriptedUserExchange() override;

  // ---- Scripting ----------------------------------------------------------------------
  // Answers for the next message boxes, in order (mrYes, mrNo, mrOk, mrCancel, mrRetry).
  void AnswerMessages(std::initializer_list<int> answers);
  // Answers for the next showings of the phrase dialog, in order: each showing is real, the
  // answer is typed into the field key by key and the dialog closed with OK or Cancel.
  void AnswerPhrases(const std::vector<TPhraseAnswer>& answers);
  // Results for the next modal dialogs other than the phrase dialog, in order.
  void AnswerModals(std::initializer_list<int> results);
  // Answers for the next file dialogs, in order.
  std::deque<TFileDialogResult> fileAnswers;
  // Answers for the next font and colour dialogs, in order; once they are used, a dialog is
  // cancelled.
  void AnswerFonts(const std::vector<TFontAnswer>& answers);
  void AnswerColors(const std::vector<TColorAnswer>& answers);
  // Answers for the next help requests, in order. Once they are used, a request goes to
  // helpEngine when it is set, else is answered true and shows nothing.
  void AnswerHelp(const std::vector<bool>& answers);
  THelpEngine* helpEngine = nullptr;
  // Answers for the next waits for work under the progress box, in order: true lets the work
  // finish, false presses Cancel at once. Once they are used, every wait lets the work finish.
  void AnswerWaits(std::initializer_list<bool> answers);
  // When set, each wait shows the program's own progress box for real, and what the test does
  // in it (keys, Escape) answers it; AnswerWaits is not used then.
  bool showProgressBox = false;
  // Whether the clipboard offers text (unset: the real clipboard is asked).
  std::optional<bool> clipboardHasText;
  // Called as each exchange comes, once it is recorded and before it is answered: for
  // reading what the program shows at that moment (a modal dialog through record.dialog).
  std::function<void(const TExchangeRecord&)> onExchange;

  // ---- Reading ------------------------------------------------------------------------
  const std::vector<TExchangeRecord>& Records() const { return fRecords; }
  std::vector<TFileDialogRequest> fileRequests;
  std::vector<THelpRequest> helpRequests;
  // The font and the colour each font and colour dialog started from.
  std::vector<QFont> fontsOffered;
  std::vector<QColor> colorsOffered;
  // Each showing of the phrase dialog, in order.
  std::vector<TPhraseShowing> phraseShowings;
  // One line per exchange, for comparing whole sequences:
  //   "beep 16", "Error [OK] text", "Confirm [Yes No] text", "general text", "modal name",
  //   "file Open File", "font", "color", "help 3 data", "busy on", "busy off",
  //   "wait Checking the phrase..." (a wait for work under the progress box)
  // (the clipboard query is left out; see Records).
  QStringList Trace() const;
  bool BusyNow() const { return fBusy; }
  std::size_t PendingMessageAnswers() const { return fMessageAnswers.size(); }
  // Forgets what was recorded (records, requests, showings, what was offered); the answers still
  // queued stay.
  void Clear();

  // ---- The exchange -------------------------------------------------------------------
  void MessageBeep(int code) override;
  int MessageDlg(const QString& text, TMsgKind kind, unsigned buttons) override;
  void ShowGeneralError(const QString& message) override;
  int ExecModal(QDialog& dialog) override;
  TFileDialogResult ExecFileDialog(QWidget* parent, const TFileDialogRequest& request) override;
  bool ExecFontDialog(QWidget* parent, QFont& font) override;
  bool ExecColorDialog(QWidget* parent, QColor& colour) override;
  bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, const QString& data) override;
  bool ClipboardHasText() override;
  void SetBusyCursor(bool busy) override;
  bool AwaitWork(QWidget* owner, const QString& text, QThread& work) override;

 private:
  TExchangeRecord& Add(TExchangeRecord::TKind kind);
  void Notify(const TExchangeRecord& record);
  int ShowPhraseDialog(TPhraseDialog& dialog);

  std::vector<TExchangeRecord> fRecords;
  std::deque<int> fMessageAnswers;
  std::deque<TPhraseAnswer> fPhraseAnswers;
  std::deque<int> fModalAnswers;
  std::deque<bool> fHelpAnswers;
  std::deque<bool> fWaitAnswers;
  std::deque<TFontAnswer> fFontAnswers;
  std::deque<TColorAnswer> fColorAnswers;
  int fPhraseDialogsSeen = 0;
  bool fBusy = false;
};

// "Yes No", "OK", "Cancel Retry": the buttons of a set, in their order.
QString ButtonNames(unsigned buttons);

}  // namespace shs::ui::test
