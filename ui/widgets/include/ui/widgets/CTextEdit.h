// The editor control of the main window: a plain-text edit that lets the window's menu
// shortcuts act before its own key handling, has no redo, inserts an ordinary line break
// for Enter with or without Shift, takes pasted text up to its first zero character, gives
// copied text as plain text exactly as it stands, and reports key releases and every mouse
// movement.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>
#include <functional>

class QMimeData;

namespace shs::ui {

// The text that pasting or dropping `source` gives, a byte-order mark at its start included:
// the toolkit drops that mark when it decodes text that comes as bytes (from another program),
// and a pasted character is never left out. Empty when `source` offers no text.
QString PastedText(const QMimeData* source);

class TCTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TCTextEdit(QWidget* parent = nullptr);

  // The key sequences that the window's menu carries; the editor leaves these to the menu.
  void SetMenuShortcuts(QList<QKeySequence> shortcuts) { fMenuShortcuts = std::move(shortcuts); }
  bool IsMenuShortcut(const QKeyEvent& event) const;

  // The items of the editor's context menu and what they run (the window's commands).
  struct TContextCommands {
    std::function<void()> undo, cut, copy, paste, del, selectAll;
    std::function<bool()> canUndo;
  };
  void SetContextCommands(TContextCommands commands) { fContext = std::move(commands); }

 signals:
  void keyReleased();
  void mouseMoved();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Pasted or dropped text (PastedText) ends at its first zero character, as a loaded file does.
  void insertFromMimeData(const QMimeData* source) override;
  // What Copy, Cut, a drag and the selection clipboard carry: exactly the selected characters
  // (a no-break space, a line separator and a byte-order mark included) with each line break
  // as CR LF, as plain text only, so other programs get no formatted copy.
  QMimeData* createMimeDataFromSelection() const override;

 private:
  QList<QKeySequence> fMenuShortcuts;
  TContextCommands fContext;
};

}  // namespace shs::ui
