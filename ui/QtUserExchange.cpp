/*
 * Carries out the user exchange with Qt widgets: message boxes through TMessageDialog, the
 * toolkit's own file, font and colour dialogs, help requests through the fHelp handler, the
 * clipboard text check and the application-wide busy cursor. Only SetBusyCursor keeps state
 * between calls, the flag fBusy, which keeps override and restore calls paired.
 */
#include "ui/QtUserExchange.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMimeData>

#include "ui/Application.h"
#include "ui/MessageDlg.h"
#include "ui/Sounds.h"

namespace shs::ui {

void TQtUserExchange::MessageBeep(int code) { PlayMessageSound(code); }

int TQtUserExchange::MessageDlg(const QString& text, TMsgKind kind, unsigned buttons) {
  TMessageDialog box(text, kind, buttons);
  return box.Run();
}

void TQtUserExchange::ShowGeneralError(const QString& message) {
  const TApplication* app = TApplication::Instance();
  // With no TApplication instance, as before the application object is built, the title falls back
  // to kApplicationTitle.
  TMessageDialog box(app != nullptr ? app->Title() : QString::fromLatin1(kApplicationTitle),
                     QStyle::SP_MessageBoxCritical, GeneralErrorText(message), mbOK);
  box.Run();
}

int TQtUserExchange::ExecModal(QDialog& dialog) { return dialog.exec(); }

TFileDialogResult TQtUserExchange::ExecFileDialog(QWidget* parent, const TFileDialogRequest& request) {
  QFileDialog dialog(parent, request.title);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::ReadOnly, false);
  const bool save = request.mode == TFileDialogRequest::TMode::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Save accepts a name that does not exist yet; Open takes only an existing file.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(request.filters);
  // An index out of range, such as -1, or 3 with three filters, leaves the dialog's own first
  // filter selected.
  if (request.filterIndex >= 0 && request.filterIndex < request.filters.size()) {
    dialog.selectNameFilter(request.filters.at(request.filterIndex));
  }
  dialog.setDefaultSuffix(request.defaultSuffix);
  TFileDialogResult result;
  // A cancel or an empty selection returns the default result: not accepted, empty name, filter
  // index 0.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
  result.accepted = true;
  result.fileName = dialog.selectedFiles().constFirst();
  result.filterIndex = static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter()));
  // When the chosen filter text is not in the request's list, indexOf gives -1 and the request's
  // starting index is reported instead.
  if (result.filterIndex < 0) result.filterIndex = request.filterIndex;
  return result;
}

bool TQtUserExchange::ExecFontDialog(QWidget* parent, QFont& font) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, parent, QString(), QFontDialog::DontUseNativeDialog);
  // The font is replaced only on OK, so a cancel leaves the caller's font untouched.
  if (ok) font = chosen;
  return ok;
}

bool TQtUserExchange::ExecColorDialog(QWidget* parent, QColor& colour) {
  const QColor chosen = QColorDialog::getColor(colour, parent, QString(), QColorDialog::DontUseNativeDialog);
  // getColor returns an invalid colour when cancelled, which is how a cancel is told apart from a
  // choice.
  if (!chosen.isValid()) return false;
  colour = chosen;
  return true;
}

bool TQtUserExchange::WinHelp(QWidget* owner, const QString& helpFile, unsigned command, const QString& data) {
  // With no help handler set, no request is made and the answer is false.
  return fHelp ? fHelp(owner, helpFile, command, data) : false;
}

bool ClipboardOffersText() {
  // The clipboard may have no MIME data at all, hence the null check before hasText.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  return data != nullptr && data->hasText();
}

bool TQtUserExchange::ClipboardHasText() { return ClipboardOffersText(); }

void TQtUserExchange::SetBusyCursor(bool busy) {
  // Repeated calls with the same value do nothing, since Qt stacks override cursors and each set
  // must meet exactly one restore.
  if (busy == fBusy) return;
  fBusy = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace shs::ui
