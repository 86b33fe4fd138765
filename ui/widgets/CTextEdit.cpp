#include "ui/widgets/CTextEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>

namespace shs::ui {

TCTextEdit::TCTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(false);
  viewport()->setMouseTracking(true);
  setMouseTracking(true);
}

bool TCTextEdit::IsMenuShortcut(const QKeyEvent& event) const {
  const QKeySequence pressed(event.keyCombination());
  for (const QKeySequence& shortcut : fMenuShortcuts) {
    if (shortcut.matches(pressed) == QKeySequence::ExactMatch) return true;
  }
  return false;
}

bool TCTextEdit::event(QEvent* event) {
  // The edit control claims Ctrl+C, Ctrl+V and the like for itself; leaving the override
  // unanswered lets the window's shortcut of the same key run the menu command instead.
  if (event->type() == QEvent::ShortcutOverride && IsMenuShortcut(*static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return false;
  }
  return QPlainTextEdit::event(event);
}

void TCTextEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Redo) || event->matches(QKeySequence::Undo)) {
    // Undo belongs to the Edit menu; there is no redo.
    event->accept();
    return;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const Qt::KeyboardModifiers other = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (enter && other == Qt::NoModifier && !isReadOnly()) {
    // Shift+Enter would insert a line separator inside the paragraph; here every Enter is a
    // line break of the text.
    QTextCursor cursor = textCursor();
    cursor.insertBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TCTextEdit::keyReleaseEvent(QKeyEvent* event) {
  QPlainTextEdit::keyReleaseEvent(event);
  emit keyReleased();
}

void TCTextEdit::mouseMoveEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseMoveEvent(event);
  emit mouseMoved();
}

QString PastedText(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return {};
  QString text = source->text();
  // Text from another program comes as UTF-8 bytes, and the toolkit's decoding drops a mark
  // at their start; text set within the program keeps it already.
  static const QByteArray mark = QByteArrayLiteral("\xEF\xBB\xBF");
  static const QChar markCharacter(0xFEFF);
  for (const QString& format : {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")}) {
    if (!source->hasFormat(format)) continue;
    if (source->data(format).startsWith(mark) && !text.startsWith(markCharacter)) text.prepend(markCharacter);
    break;
  }
  return text;
}

void TCTextEdit::insertFromMimeData(const QMimeData* source) {
  // The toolkit keeps a zero character in pasted text; the editor's text never holds one,
  // so that the byte count, Encrypt and Save agree with what a load would give.
  if (source == nullptr || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  QString text = PastedText(source);
  if (const qsizetype zero = text.indexOf(QChar(u'\0')); zero >= 0) text.truncate(zero);
  QMimeData plain;
  plain.setText(text);
  QPlainTextEdit::insertFromMimeData(&plain);
}

QMimeData* TCTextEdit::createMimeDataFromSelection() const {
  // The toolkit's own copy turns a no-break space into a blank and a line separator into a
  // line feed, and adds HTML, Markdown and ODF copies.
  QString text = textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  auto* data = new QMimeData;
  data->setText(text);
  return data;
}

void TCTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  // The standard menu offers Redo and runs the clipboard operations without the window's
  // checks; this one runs the window's commands.
  QMenu menu(this);
  const bool hasSelection = textCursor().hasSelection();
  const bool hasText = !document()->isEmpty();
  auto add = [&](const QString& caption, const std::function<void()>& run, bool enabled, const char* name) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled && bool(run));
    if (run) connect(action, &QAction::triggered, this, run);
  };
  add(tr("&Undo"), fContext.undo, fContext.canUndo ? fContext.canUndo() : false, "ctxUndo");
  menu.addSeparator();
  add(tr("Cu&t"), fContext.cut, hasSelection, "ctxCut");
  add(tr("&Copy"), fContext.copy, hasSelection, "ctxCopy");
  add(tr("&Paste"), fContext.paste, !isReadOnly(), "ctxPaste");
  add(tr("&Delete"), fContext.del, hasSelection, "ctxDelete");
  menu.addSeparator();
  add(tr("Select &All"), fContext.selectAll, hasText, "ctxSelectAll");
  menu.exec(event->globalPos());
}

}  // namespace shs::ui
