// The user exchange of the running program: real message boxes, sounds, dialogs, the help
// window, clipboard and cursor. It keeps what lasts from one exchange to the next: the
// folder that the file dialogs show next and the one help window.
#pragma once

#include "ui/exchange/ProgramInfo.h"
#include "ui/exchange/UserExchange.h"
#include "ui/platform/Help.h"

namespace shs::ui {

class TQtUserExchange : public TUserExchange {
 public:
  // `program.title` titles the general error box.
  explicit TQtUserExchange(const TProgramInfo& program = {});

  void MessageBeep(int code) override;
  int MessageDlg(const QString& text, TMsgKind kind, unsigned buttons) override;
  void ShowGeneralError(const QString& message) override;
  int ExecModal(QDialog& dialog) override;
  // Starts in the folder of the file last chosen through this exchange.
  TFileDialogResult ExecFileDialog(QWidget* parent, const TFileDialogRequest& request) override;
  bool ExecFontDialog(QWidget* parent, QFont& font) override;
  bool ExecColorDialog(QWidget* parent, QColor& colour) override;
  // Served by this exchange's help engine, in its one help window.
  bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, const QString& data) override;
  bool ClipboardHasText() override;
  void SetBusyCursor(bool busy) override;
  bool AwaitWork(QWidget* owner, const QString& text, QThread& work) override;

 private:
  TProgramInfo fProgram;
  QString fLastFolder;
  THelpEngine fHelp;
  bool fBusy = false;
};

// Whether the clipboard offers text that can be pasted.
bool ClipboardOffersText();

}  // namespace shs::ui
