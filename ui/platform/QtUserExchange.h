// The user exchange of the running program: real message boxes, sounds, dialogs,
// clipboard and cursor.
#pragma once

#include "ui/platform/UserExchange.h"

namespace shs::ui {

class TQtUserExchange : public TUserExchange {
 public:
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

 private:
  bool fBusy = false;
};

// Whether the clipboard offers text that can be pasted.
bool ClipboardOffersText();

}  // namespace shs::ui
