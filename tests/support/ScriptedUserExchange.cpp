#include "tests/support/ScriptedUserExchange.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

#include "ui/platform/QtUserExchange.h"

namespace shs::ui::test {

namespace {

QString KindName(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Warning:
      return QStringLiteral("Warning");
    case TMsgKind::Error:
      return QStringLiteral("Error");
    case TMsgKind::Confirmation:
      return QStringLiteral("Confirm");
  }
  return {};
}

// The answer of the box's escape button, as the real box gives it.
int EscapeAnswer(unsigned buttons) {
  if ((buttons & mbCancel) != 0) return mrCancel;
  if ((buttons & mbNo) != 0) return mrNo;
  if ((buttons & mbOK) != 0) return mrOk;
  return mrCancel;
}

}  // namespace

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

TScriptedUserExchange::~TScriptedUserExchange() {
  EXPECT_TRUE(fMessageAnswers.empty()) << fMessageAnswers.size() << " scripted message answers were not used";
}

void TScriptedUserExchange::AnswerMessages(std::initializer_list<int> answers) {
  fMessageAnswers.insert(fMessageAnswers.end(), answers.begin(), answers.end());
}

TExchangeRecord& TScriptedUserExchange::Add(TExchangeRecord::TKind kind) {
  TExchangeRecord& record = fRecords.emplace_back();
  record.kind = kind;
  record.busy = fBusy;
  return record;
}

void TScriptedUserExchange::Clear() {
  fRecords.clear();
  fileRequests.clear();
}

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
    }
  }
  return lines;
}

void TScriptedUserExchange::MessageBeep(int code) { Add(TExchangeRecord::TKind::Beep).code = code; }

int TScriptedUserExchange::MessageDlg(const QString& text, TMsgKind kind, unsigned buttons) {
  TExchangeRecord& record = Add(TExchangeRecord::TKind::Message);
  record.text = text;
  record.msgKind = kind;
  record.buttons = buttons;
  if (fMessageAnswers.empty()) {
    ADD_FAILURE() << "Unscripted message box (" << KindName(kind).toStdString() << ", "
                  << ButtonNames(buttons).toStdString() << "): " << text.toStdString();
    record.answer = EscapeAnswer(buttons);
  } else {
    record.answer = fMessageAnswers.front();
    fMessageAnswers.pop_front();
  }
  return record.answer;
}

void TScriptedUserExchange::ShowGeneralError(const QString& message) {
  Add(TExchangeRecord::TKind::GeneralError).text = message;
}

int TScriptedUserExchange::ExecModal(QDialog& dialog) {
  const std::size_t at = fRecords.size();
  Add(TExchangeRecord::TKind::Modal).text = dialog.objectName();
  if (!onModal) {
    ADD_FAILURE() << "Unscripted modal dialog: " << dialog.objectName().toStdString();
    fRecords[at].answer = mrCancel;
    return mrCancel;
  }
  const int answer = onModal(dialog);
  fRecords[at].answer = answer;  // by index: the callback may have added records
  return answer;
}

TFileDialogResult TScriptedUserExchange::ExecFileDialog(QWidget* /*parent*/,
                                                        const TFileDialogRequest& request) {
  Add(TExchangeRecord::TKind::FileDialog).text = request.title;
  fileRequests.push_back(request);
  if (fileAnswers.empty()) {
    ADD_FAILURE() << "Unscripted file dialog: " << request.title.toStdString();
    return {};
  }
  TFileDialogResult answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

bool TScriptedUserExchange::ExecFontDialog(QWidget* /*parent*/, QFont& font) {
  Add(TExchangeRecord::TKind::FontDialog);
  return onFont ? onFont(font) : false;
}

bool TScriptedUserExchange::ExecColorDialog(QWidget* /*parent*/, QColor& colour) {
  Add(TExchangeRecord::TKind::ColorDialog);
  return onColor ? onColor(colour) : false;
}

bool TScriptedUserExchange::WinHelp(QWidget* /*owner*/, const QString& /*helpFile*/, unsigned command,
                                    const QString& data) {
  TExchangeRecord& record = Add(TExchangeRecord::TKind::Help);
  record.code = static_cast<int>(command);
  record.text = data;
  record.answer = helpAnswer ? 1 : 0;
  return helpAnswer;
}

bool TScriptedUserExchange::ClipboardHasText() {
  const bool answer = clipboardHasText.has_value() ? *clipboardHasText : ClipboardOffersText();
  Add(TExchangeRecord::TKind::Clipboard).answer = answer ? 1 : 0;
  return answer;
}

void TScriptedUserExchange::SetBusyCursor(bool busy) {
  fBusy = busy;
  Add(TExchangeRecord::TKind::Busy).code = busy ? 1 : 0;
}

}  // namespace shs::ui::test
