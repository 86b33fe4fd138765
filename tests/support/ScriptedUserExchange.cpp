/*
 * Stands in for the user in GUI tests. Each call the program makes to ask or tell the user appends
 * a TExchangeRecord through Add, passes it to onExchange through Notify, and takes its answer from
 * the front of a queue that the test filled beforehand with the Answer methods. Phrase dialogs are
 * really shown and typed into. Help requests and waits can be passed on to the real help engine or
 * progress box. The destructor reports leftover answers, and Trace turns the records into text
 * lines that a test can compare.
 */
#include "tests/support/ScriptedUserExchange.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QWidget>
#include <deque>

#include "tests/support/ModalAnswers.h"
#include "tests/support/Typing.h"
#include "ui/platform/Help.h"
#include "ui/platform/QtUserExchange.h"
#include "ui/widgets/MessageDlg.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PhraseDialog.h"

namespace shs::ui::test {

namespace {

// The kind as the box's title names it.
QString KindName(TMsgKind kind) { return TMessageDialog::TitleFor(kind); }

// Takes the first of `queue` into `first`; false, and `first` unchanged, when it is empty.
template <class T>
bool TakeFirst(std::deque<T>& queue, T& first) {
  // On an empty queue `first` keeps the caller's default, which each caller relies on for its
  // fallback answer.
  if (queue.empty()) return false;
  first = std::move(queue.front());
  queue.pop_front();
  return true;
}

// The answer of the box's escape button, as the real box gives it.
int EscapeAnswer(unsigned buttons) {
  // Cancel wins over No, and No over OK: mbYes|mbNo gives mrNo, mbOK|mbCancel gives mrCancel, and
  // a set with none of the three, such as mbYes|mbRetry, falls through to mrCancel.
  if ((buttons & mbCancel) != 0) return mrCancel;
  if ((buttons & mbNo) != 0) return mrNo;
  if ((buttons & mbOK) != 0) return mrOk;
  return mrCancel;
}

}  // namespace

// Names come out in this fixed order whatever the bit order, so mbCancel|mbOK gives "OK Cancel";
// bits not in the table are left out.
QString ButtonNames(unsigned buttons) {
  QStringList names;
  const std::pair<unsigned, const char*> order[] = {
      {mbYes, "Yes"}, {mbNo, "No"}, {mbOK, "OK"}, {mbCancel, "Cancel"}, {mbRetry, "Retry"}};
  for (const auto& [button, name] : order) {
    if ((buttons & button) != 0) names << QString::fromLatin1(name);
  }
  return names.join(u' ');
}

TScriptedUserExchange::TScriptedUserExchange() = default;

// Each leftover queue is a failure with its count: the code asked fewer times than scripted.
// fWaitAnswers and fileAnswers are not checked here, so leftovers there pass silently.
TScriptedUserExchange::~TScriptedUserExchange() {
  EXPECT_TRUE(fMessageAnswers.empty()) << fMessageAnswers.size() << " scripted message answers were not used";
  EXPECT_TRUE(fPhraseAnswers.empty()) << fPhraseAnswers.size() << " phrase answers were not used";
  EXPECT_TRUE(fModalAnswers.empty()) << fModalAnswers.size() << " modal answers were not used";
  EXPECT_TRUE(fHelpAnswers.empty()) << fHelpAnswers.size() << " help answers were not used";
  EXPECT_TRUE(fFontAnswers.empty()) << fFontAnswers.size() << " font answers were not used";
  EXPECT_TRUE(fColorAnswers.empty()) << fColorAnswers.size() << " colour answers were not used";
}

// The Answer methods append, so several calls build one script that is consumed in order.
void TScriptedUserExchange::AnswerMessages(std::initializer_list<int> answers) {
  fMessageAnswers.insert(fMessageAnswers.end(), answers.begin(), answers.end());
}

void TScriptedUserExchange::AnswerPhrases(const std::vector<TPhraseAnswer>& answers) {
  fPhraseAnswers.insert(fPhraseAnswers.end(), answers.begin(), answers.end());
}

void TScriptedUserExchange::AnswerModals(std::initializer_list<int> results) {
  fModalAnswers.insert(fModalAnswers.end(), results.begin(), results.end());
}

void TScriptedUserExchange::AnswerWaits(std::initializer_list<bool> answers) {
  fWaitAnswers.insert(fWaitAnswers.end(), answers.begin(), answers.end());
}

void TScriptedUserExchange::AnswerFonts(const std::vector<TFontAnswer>& answers) {
  fFontAnswers.insert(fFontAnswers.end(), answers.begin(), answers.end());
}

void TScriptedUserExchange::AnswerColors(const std::vector<TColorAnswer>& answers) {
  fColorAnswers.insert(fColorAnswers.end(), answers.begin(), answers.end());
}

void TScriptedUserExchange::AnswerHelp(const std::vector<bool>& answers) {
  fHelpAnswers.insert(fHelpAnswers.end(), answers.begin(), answers.end());
}

// busy copies the cursor state at the moment of the call, so the trace shows which exchanges
// happened under the busy cursor.
TExchangeRecord& TScriptedUserExchange::Add(TExchangeRecord::TKind kind) {
  TExchangeRecord& record = fRecords.emplace_back();
  record.kind = kind;
  record.busy = fBusy;
  return record;
}

void TScriptedUserExchange::Notify(const TExchangeRecord& record) {
  if (onExchange) onExchange(record);
}

// The queued answers are kept, so a script set before Clear still applies after it.
void TScriptedUserExchange::Clear() {
  fRecords.clear();
  fileRequests.clear();
  helpRequests.clear();
  phraseShowings.clear();
  fontsOffered.clear();
  colorsOffered.clear();
}

// Gives one line per record except Clipboard records, which leave no line; a SetBusyCursor(true)
// record gives "busy on".
QStringList TScriptedUserExchange::Trace() const {
  QStringList lines;
  using K = TExchangeRecord::TKind;
  for (const TExchangeRecord& r : fRecords) {
    switch (r.kind) {
      case K::Beep:
        lines << QStringLiteral("beep %1").arg(r.code);
        break;
      case K::Message:
        lines << QStringLiteral("%1 [%2] %3").arg(KindName(r.msgKind), ButtonNames(r.buttons), r.text);
        break;
      case K::GeneralError:
        lines << QStringLiteral("general ") + r.text;
        break;
      case K::Modal:
        lines << QStringLiteral("modal ") + r.text;
        break;
      case K::FileDialog:
        lines << QStringLiteral("file ") + r.text;
        break;
      case K::FontDialog:
        lines << QStringLiteral("font");
        break;
      case K::ColorDialog:
        lines << QStringLiteral("color");
        break;
      case K::Help:
        lines << QStringLiteral("help %1 %2").arg(r.code).arg(r.text);
        break;
      case K::Clipboard:
        break;
      case K::Busy:
        lines << (r.code != 0 ? QStringLiteral("busy on") : QStringLiteral("busy off"));
        break;
      case K::Wait:
        lines << QStringLiteral("wait ") + r.text;
        break;
    }
  }
  return lines;
}

void TScriptedUserExchange::MessageBeep(int code) {
  TExchangeRecord& record = Add(TExchangeRecord::TKind::Beep);
  record.code = code;
  Notify(record);
}

int TScriptedUserExchange::MessageDlg(const QString& text, TMsgKind kind, unsigned buttons) {
  TExchangeRecord& record = Add(TExchangeRecord::TKind::Message);
  record.text = text;
  record.msgKind = kind;
  record.buttons = buttons;
  // The scripted answer goes straight into the record; without one the test fails but the run goes
  // on with the escape button's answer.
  if (!TakeFirst(fMessageAnswers, record.answer)) {
    ADD_FAILURE() << "Unscripted message box (" << KindName(kind).toStdString() << ", "
                  << ButtonNames(buttons).toStdString() << "): " << text.toStdString();
    record.answer = EscapeAnswer(buttons);
  }
  Notify(record);
  return record.answer;
}

void TScriptedUserExchange::ShowGeneralError(const QString& message) {
  TExchangeRecord& record = Add(TExchangeRecord::TKind::GeneralError);
  record.text = message;
  Notify(record);
}

int TScriptedUserExchange::ExecModal(QDialog& dialog) {
  // The index is taken before Add, and the answer is written through it after the dialog returns,
  // because the observer sees the record before any answer exists.
  const std::size_t at = fRecords.size();
  TExchangeRecord& record = Add(TExchangeRecord::TKind::Modal);
  record.text = dialog.objectName();
  record.dialog = &dialog;
  Notify(record);
  int answer = mrCancel;
  // Phrase dialogs draw on fPhraseAnswers, never on fModalAnswers.
  if (auto* phraseDialog = qobject_cast<TPhraseDialog*>(&dialog)) {
    answer = ShowPhraseDialog(*phraseDialog);
  } else if (!TakeFirst(fModalAnswers, answer)) {
    ADD_FAILURE() << "Unscripted modal dialog: " << dialog.objectName().toStdString();
  }
  fRecords[at].answer = answer;  // by index: showing the dialog may have added records
  return answer;
}

// Shows the real dialog modally, types the scripted answer once it is up and closes it as
// scripted.
int TScriptedUserExchange::ShowPhraseDialog(TPhraseDialog& dialog) {
  TPhraseAnswer answer;
  if (!TakeFirst(fPhraseAnswers, answer)) {
    ADD_FAILURE() << "Unscripted phrase dialog: " << dialog.lab_PWord->text().toStdString();
    return mrCancel;
  }
  // The number is set only once per dialog object, so a dialog shown again keeps the number of its
  // first showing.
  if (!dialog.property("testNumber").isValid()) dialog.setProperty("testNumber", ++fPhraseDialogsSeen);
  // The handler must be registered before exec, which blocks. The recorded field text is what the
  // dialog showed before any typing. Any result other than mrOk clicks Cancel.
  test_support::WhenModal<TPhraseDialog>([this, answer, &dialog](TPhraseDialog* shown) {
    const bool ownedByMainWindow =
        shown == &dialog && qobject_cast<TMainWindow*>(shown->parentWidget()) != nullptr;
    phraseShowings.push_back({shown->lab_PWord->text(), shown->txt_PWord->text(),
                              shown->property("testNumber").toInt(), ownedByMainWindow});
    if (answer.keys)
      answer.keys();
    else
      test_support::Type(shown->txt_PWord, answer.typed);
    (answer.result == mrOk ? shown->cmd_OK : shown->cmd_Cancel)->click();
  });
  // The answer returned is what the clicked button made exec return, not answer.result itself.
  return dialog.exec();
}

TFileDialogResult TScriptedUserExchange::ExecFileDialog(QWidget* /*parent*/,
                                                        const TFileDialogRequest& request) {
  TExchangeRecord& record = Add(TExchangeRecord::TKind::FileDialog);
  record.text = request.title;
  fileRequests.push_back(request);
  Notify(record);
  TFileDialogResult answer;
  // Without a scripted answer the test fails and a default-constructed result is returned.
  if (!TakeFirst(fileAnswers, answer))
    ADD_FAILURE() << "Unscripted file dialog: " << request.title.toStdString();
  return answer;
}

bool TScriptedUserExchange::ExecFontDialog(QWidget* /*parent*/, QFont& font) {
  Notify(Add(TExchangeRecord::TKind::FontDialog));
  // The font is recorded as offered, before any scripted change. Each field that is set changes
  // only that attribute, and a changed font is kept even when ok is false. With no answer left it
  // returns false with no failure.
  fontsOffered.push_back(font);
  TFontAnswer answer;
  if (!TakeFirst(fFontAnswers, answer)) return false;
  if (answer.family) font.setFamily(*answer.family);
  if (answer.pointSize) font.setPointSize(*answer.pointSize);
  if (answer.bold) font.setBold(*answer.bold);
  if (answer.italic) font.setItalic(*answer.italic);
  return answer.ok;
}

bool TScriptedUserExchange::ExecColorDialog(QWidget* /*parent*/, QColor& colour) {
  Notify(Add(TExchangeRecord::TKind::ColorDialog));
  colorsOffered.push_back(colour);
  TColorAnswer answer;
  if (!TakeFirst(fColorAnswers, answer)) return false;
  // An invalid pick leaves the offered colour as it was.
  if (answer.pick.isValid()) colour = answer.pick;
  return answer.ok;
}

bool TScriptedUserExchange::WinHelp(QWidget* owner, const QString& helpFile, unsigned command,
                                    const QString& data) {
  const std::size_t at = fRecords.size();
  TExchangeRecord& record = Add(TExchangeRecord::TKind::Help);
  record.code = static_cast<int>(command);
  record.text = data;
  helpRequests.push_back({owner, helpFile, command, data});
  Notify(record);
  bool answer = true;
  // A scripted answer wins. Without one, the request goes to helpEngine when it is set, and
  // otherwise counts as shown (true) with no failure.
  if (!TakeFirst(fHelpAnswers, answer) && helpEngine != nullptr) {
    answer = helpEngine->Request(owner, helpFile, command, data);
  }
  fRecords[at].answer = answer ? 1 : 0;  // by index: the engine may have added records
  return answer;
}

bool TScriptedUserExchange::ClipboardHasText() {
  // A test's clipboardHasText setting overrides what ClipboardOffersText reports.
  const bool answer = clipboardHasText.has_value() ? *clipboardHasText : ClipboardOffersText();
  TExchangeRecord& record = Add(TExchangeRecord::TKind::Clipboard);
  record.answer = answer ? 1 : 0;
  Notify(record);
  return answer;
}

void TScriptedUserExchange::SetBusyCursor(bool busy) {
  // Set before Add, so the Busy record itself carries the new state in its busy flag.
  fBusy = busy;
  TExchangeRecord& record = Add(TExchangeRecord::TKind::Busy);
  record.code = busy ? 1 : 0;
  Notify(record);
}

bool TScriptedUserExchange::AwaitWork(QWidget* owner, const QString& text, QThread& work) {
  const std::size_t at = fRecords.size();
  TExchangeRecord& record = Add(TExchangeRecord::TKind::Wait);
  record.text = text;
  Notify(record);
  bool finish = true;
  // With showProgressBox the real progress box decides. Otherwise an empty script means finish,
  // which waits for the thread to end; a scripted false returns at once without waiting.
  if (showProgressBox) {
    finish = TQtUserExchange().AwaitWork(owner, text, work);
  } else {
    TakeFirst(fWaitAnswers, finish);
    if (finish) work.wait();
  }
  // Written through the saved index because the real box may have added records in the meantime.
  fRecords[at].answer = finish ? mrOk : mrCancel;
  return finish;
}

}  // namespace shs::ui::test
