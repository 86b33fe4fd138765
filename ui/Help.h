// The help requests and the program's own help engine.
//
// Every help request has the shape owner, help file name, command, data. The window's Qt
// user exchange passes its WinHelp calls to HelpEngineRequest, which shows them in one
// separate top-level help window built on the Qt Help module; tests script the exchange.
#pragma once

#include <QString>

#include "ui/platform/UserExchange.h"

class QWidget;

namespace shs::ui {

// Opens the application's help file (TApplication::HelpFile(), "SHS.HLP") at its contents, then, when that
// was accepted, jumps to the topic whose context string is `topic` (the macro JumpID("","<topic>"), cut to
// 255 characters, sent as HELP_COMMAND). Returns the result of the jump; true when the contents request was
// refused and no jump was sent.
bool ShowHelpTopic(TUserExchange& exchange, QWidget* owner, const QString& topic);

// The help engine: serves one request in the help window. HELP_CONTENTS shows the contents
// page, HELP_PARTIALKEY with empty data the keyword search with an empty entry,
// HELP_HELPONHELP the page on using help, HELP_COMMAND with JumpID("","<id>") the topic
// with that context string. `helpFile` is looked up by the engine's own rules (a bare name
// is searched beside the executable and in the installed data folder). Returns false when
// the request cannot be served (no help file, unknown command or macro, unknown topic); the
// help window then shows its own short complaint. `owner` is not made the help window's
// parent: the help window belongs to no window of ours.
bool HelpEngineRequest(QWidget* owner, const QString& helpFile, unsigned command, const QString& data);

// Closes and frees the help window, if there is one. Also run when the application is
// about to quit.
void CloseHelpWindow();

}  // namespace shs::ui
