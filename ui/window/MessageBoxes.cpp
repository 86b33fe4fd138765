/*
 * Pairs a beep with a modal box through the user exchange, and Text turns UTF-8 bytes into the
 * QString these boxes show.
 */
#include "MessageBoxes.h"

#include "ui/exchange/UserExchange.h"

namespace shs::ui {

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void Refuse(TUserExchange& exchange, const QString& message) {
  exchange.MessageBeep(beepStop);
  exchange.MessageDlg(message, TMsgKind::Error, mbOK);
}

void Warn(TUserExchange& exchange, const QString& message) {
  exchange.MessageBeep(beepExclamation);
  exchange.MessageDlg(message, TMsgKind::Warning, mbOK);
}

bool AskYesNo(TUserExchange& exchange, const QString& question) {
  exchange.MessageBeep(beepQuestion);
  // Any result but mrNo counts as yes, so the caller goes on unless No is the answer.
  return exchange.MessageDlg(question, TMsgKind::Confirmation, mbYes | mbNo) != mrNo;
}

bool AskRetry(TUserExchange& exchange, const QString& message) {
  exchange.MessageBeep(beepStop);
  // Only Retry returns true; Cancel or any other result stops the caller.
  return exchange.MessageDlg(message, TMsgKind::Error, mbCancel | mbRetry) == mrRetry;
}

}  // namespace shs::ui
