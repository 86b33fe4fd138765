// The Edit menu: Undo, Cut, Copy, Paste, Delete, Select All. Each command that cannot act
// beeps and says why; the toolbar buttons are disabled in those states anyway.
#include <QTextCursor>
#include <QTextDocument>

#include "MessageBoxes.h"
#include "ui/widgets/CTextEdit.h"
#include "ui/window/MainWindow.h"

namespace shs::ui {

namespace {

const QString kCannotUndo = QStringLiteral("No action can be undone at this time.");
const QString kSelectToCut = QStringLiteral("You must select some text to cut to the clipboard.");
const QString kSelectToCopy = QStringLiteral("You must select some text to copy to the clipboard.");
const QString kSelectToDelete = QStringLiteral("You must select some text to delete.");
const QString kNoTextToPaste = QStringLiteral("The clipboard contains no text that can be pasted.");

}  // namespace

void TMainWindow::btn_UndoClick() {
  if (!CanUndo()) {
    Refuse(fExchange, kCannotUndo);
    return;
  }
  // One step: Undo after our own Undo takes it back, so two Undos leave the text as it was.
  const bool takeBack = fLastCommandWasUndo && txt_CText->document()->isRedoAvailable();
  fInOwnUndo = true;
  try {
    if (takeBack) {
      txt_CText->redo();
    } else {
      txt_CText->undo();
    }
  } catch (...) {
    fInOwnUndo = false;
    throw;
  }
  fInOwnUndo = false;
  fLastCommandWasUndo = !takeBack;
  RefreshStatus();
}

void TMainWindow::btn_CutClick() {
  if (!txt_CText->textCursor().hasSelection()) {
    Refuse(fExchange, kSelectToCut);
    return;
  }
  txt_CText->cut();
}

void TMainWindow::btn_CopyClick() {
  if (!txt_CText->textCursor().hasSelection()) {
    Refuse(fExchange, kSelectToCopy);
    return;
  }
  txt_CText->copy();
}

void TMainWindow::btn_PasteClick() {
  if (!fExchange.ClipboardHasText()) {
    Refuse(fExchange, kNoTextToPaste);
    return;
  }
  txt_CText->paste();
}

void TMainWindow::btn_DeleteClick() {
  QTextCursor cursor = txt_CText->textCursor();
  if (!cursor.hasSelection()) {
    Refuse(fExchange, kSelectToDelete);
    return;
  }
  cursor.removeSelectedText();
  txt_CText->setTextCursor(cursor);
}

void TMainWindow::btn_SelectAllClick() {
  txt_CText->selectAll();
  RefreshStatus();
}

}  // namespace shs::ui
