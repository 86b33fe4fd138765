/*
 * Carries out the program's user exchange with Qt widgets and sounds. Each call hands off to a
 * dialog, sound or clipboard helper. The object keeps a little state across calls: the program
 * title for error boxes, one folder shared by every file dialog, one help engine for all WinHelp
 * calls, and the busy-cursor flag.
 */
#include "ui/platform/QtUserExchange.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QThread>

#include "ui/platform/Sounds.h"
#include "ui/widgets/CTextEdit.h"
#include "ui/widgets/ColorDialog.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/FontDialog.h"
#include "ui/widgets/MessageDlg.h"
#include "ui/widgets/ProgressBox.h"

namespace shs::ui {

TQtUserExchange::TQtUserExchange(const TProgramInfo& program) : fProgram(program) {}

void TQtUserExchange::MessageBeep(int code) { PlayMessageSound(code); }

int TQtUserExchange::MessageDlg(const QString& text, TMsgKind kind, unsigned buttons) {
  TMessageDialog box(text, kind, buttons);
  return box.Run();
}

void TQtUserExchange::ShowGeneralError(const QString& message) {
  // Uses the program title and a critical icon, with only an OK button.
  TMessageDialog box(fProgram.title, QStyle::SP_MessageBoxCritical, GeneralErrorText(message), mbOK);
  box.Run();
}

int TQtUserExchange::ExecModal(QDialog& dialog) { return dialog.exec(); }

TFileDialogResult TQtUserExchange::ExecFileDialog(QWidget* parent, const TFileDialogRequest& request) {
  // Every file dialog from this exchange gets the same fLastFolder.
  return ExecCommonFileDialog(parent, request, &fLastFolder);
}

bool TQtUserExchange::ExecFontDialog(QWidget* parent, QFont& font) {
  return ExecCommonFontDialog(parent, font);
}

bool TQtUserExchange::ExecColorDialog(QWidget* parent, QColor& colour) {
  return ExecCommonColorDialog(parent, colour);
}

bool TQtUserExchange::WinHelp(QWidget* owner, const QString& helpFile, unsigned command,
                              const QString& data) {
  // All help goes through the one engine, so successive calls share its window.
  return fHelp.Request(owner, helpFile, command, data);
}

bool ClipboardOffersText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  // The clipboard counts as offering text only when PastedText yields something non-empty.
  return !PastedText(data).isEmpty();
}

bool TQtUserExchange::ClipboardHasText() { return ClipboardOffersText(); }

void TQtUserExchange::SetBusyCursor(bool busy) {
  // Qt's override cursors stack, and each restore pops one. Skipping repeated calls with the same
  // value keeps one push for each busy period.
  if (busy == fBusy) return;
  fBusy = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

bool TQtUserExchange::AwaitWork(QWidget* owner, const QString& text, QThread& work) {
  TProgressBox box(text, owner);
  // Connected before the last look, so that an end between the two is never missed.
  QObject::connect(&work, &QThread::finished, &box, &QDialog::accept);
  // The thread has already ended, so no dialog is shown.
  if (work.isFinished()) return true;
  // False when the box closes without the thread's finished signal accepting it.
  return box.exec() == QDialog::Accepted;
}

}  // namespace shs::ui
