// How the window's commands and the phrase dialog say something to the user: the sound of the
// box's kind, then the box, through the user exchange. Every message box of ui/window but the
// general error box (RunHandler's) comes from here, so that a refusal, a warning and a question
// sound and look the same wherever they are shown.
#pragma once

#include <QString>
#include <string_view>

namespace shs::ui {

class TUserExchange;

// An engine message (UTF-8) as the window shows it.
QString Text(std::string_view utf8);

// Beep 16 and an error box with OK: a command or an edit that cannot act says why.
void Refuse(TUserExchange& exchange, const QString& message);

// Beep 48 and a warning box with OK.
void Warn(TUserExchange& exchange, const QString& message);

// Beep 32 and a question with Yes and No; false only on the answer No.
bool AskYesNo(TUserExchange& exchange, const QString& question);

// Beep 16 and an error box with Cancel and Retry; true only on the answer Retry.
bool AskRetry(TUserExchange& exchange, const QString& message);

}  // namespace shs::ui
