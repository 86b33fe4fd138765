// The help requests and the program's own help engine.
//
// Every help request has the shape owner, help file name, command, data. The window's
// commands and the phrase dialog send them through the user exchange; the Qt user exchange
// passes them to its THelpEngine, which shows them in one separate top-level help window
// (widgets/HelpWindow.h) built on the Qt Help module; tests script the exchange.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include "ui/exchange/UserExchange.h"

class QWidget;

namespace shs::ui {

class THelpWindow;

// Opens `helpFile` at its contents, then, when that was accepted, jumps to the topic whose
// context string is `topic` (the macro JumpID("","<topic>"), cut to 255 characters, sent as
// HELP_COMMAND). Returns the result of the jump; true when the contents request was refused
// and no jump was sent.
bool ShowHelpTopic(TUserExchange& exchange, QWidget* owner, const QString& helpFile, const QString& topic);

// The folders where a bare help file name is looked up, in order: "help" beside the
// executable, the installed data folder (<exe dir>/../share/shroudscript/help), then
// "shroudscript/help" in each of the desktop's data folders.
QStringList HelpSearchFolders();

// The collection file for a help file name, or an empty string when there is none. A name
// ending in ".hlp" (any case) stands for the collection of the same base name in lower
// case with ".qhc" ("SHS.HLP" -> "shs.qhc"). A name without a folder is looked up in
// `folders`; a name with a folder is taken where it points.
QString FindHelpCollection(const QString& helpFile, const QStringList& folders);

// The parts of a jump macro JumpID("<file>","<context string>") (also JI(...)); the file is
// empty for the help file already open. False when `macro` is no such macro.
struct TJumpMacro {
  QString file;
  QString contextString;
};
bool ParseJumpMacro(const QString& macro, TJumpMacro& jump);

// The help engine: serves the help requests in its one help window, which it opens on the
// first request and frees when it goes, when CloseWindow is called, or when the application
// is about to quit.
class THelpEngine {
 public:
  THelpEngine();
  ~THelpEngine();
  THelpEngine(const THelpEngine&) = delete;
  THelpEngine& operator=(const THelpEngine&) = delete;

  // Serves one request. HELP_CONTENTS shows the contents page, HELP_PARTIALKEY with empty
  // data the keyword search with an empty entry, HELP_HELPONHELP the page on using help,
  // HELP_COMMAND with JumpID("<file>","<id>") the topic with that context string (in <file>
  // when it names one). `helpFile` is looked up with FindHelpCollection in
  // HelpSearchFolders(). Returns false when the request cannot be served (no help file,
  // unknown command or macro, unknown topic); the help window then shows its own short
  // complaint. `owner` is not made the help window's parent: the help window belongs to no
  // window of ours.
  bool Request(QWidget* owner, const QString& helpFile, unsigned command, const QString& data);

  // The help window now open, or null.
  THelpWindow* Window() const;

  // Closes and frees the help window, if there is one.
  void CloseWindow();

 private:
  // The help window for `helpFile`: the open one when it shows the same collection, else a
  // new one in its place (at the same position and size).
  THelpWindow& WindowFor(const QString& helpFile);

  // The help window has no parent, so a QPointer notices when it goes.
  QPointer<THelpWindow> fWindow;
  QMetaObject::Connection fQuitConnection;
};

}  // namespace shs::ui
