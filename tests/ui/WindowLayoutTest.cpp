// The main window's toolbar and menus as the user sees them, the menu shortcuts typed in the
// editor, the editor's context menu and the clipboard query.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "WindowFixture.h"
#include "ui/platform/QtUserExchange.h"

namespace shs::ui {
namespace {

using namespace test;

// ---- Toolbar and menus ---------------------------------------------------------------------

TEST_F(WindowTest, ToolbarShowsFourGroupsOfButtonsThatLeaveTheFocusInTheEditor) {
  // Left to right, as the user reads them: the tooltips of the small picture buttons and the
  // captions of the two wide ones, in four groups side by side with 13 pixels between groups.
  const std::vector<QStringList> groups = {{"New", "Open", "Save"},
                                           {"Cut", "Copy", "Paste", "Select All", "Delete"},
                                           {"Undo"},
                                           {"Encrypt", "Decrypt"}};
  // Sorted by x, so the index order matches what the user reads, whatever order the children were
  // created in.
  QList<QPushButton*> buttons = Named<QWidget>(W(), "pan_Toolbar")->findChildren<QPushButton*>();
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  // The first button sits at x 4 and each next one starts where the previous one ends, with 13
  // more after each group: New at 4, Open at 29, Save at 54, Cut at 92.
  int left = 4;
  qsizetype at = 0;
  for (const QStringList& group : groups) {
    for (const QString& name : group) {
      ASSERT_LT(at, buttons.size()) << name.toStdString();
      const QPushButton& button = *buttons[at++];
      // The two wide buttons carry a caption and no tooltip; the picture buttons carry a tooltip
      // and no caption.
      const bool wide = name == "Encrypt" || name == "Decrypt";
      EXPECT_EQ(wide ? button.text() : button.toolTip(), name);
      EXPECT_EQ(wide ? button.toolTip() : button.text(), "") << name.toStdString();
      EXPECT_EQ(button.geometry(), QRect(left, 4, wide ? 69 : 25, 25)) << name.toStdString();
      EXPECT_FALSE(button.icon().isNull()) << name.toStdString();
      // With no focus of their own, a click leaves the focus in the editor, which the end of this
      // test checks.
      EXPECT_EQ(button.focusPolicy(), Qt::NoFocus) << name.toStdString();
      left += button.width();
    }
    left += 13;
  }
  EXPECT_EQ(at, buttons.size()) << "no other button";
  EXPECT_EQ(EnabledButtons(), QStringList({"New", "Open", "Paste"}));

  W().show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Named<QWidget>(W(), "pan_Toolbar")->height(), 33);
  EXPECT_EQ(Named<QWidget>(W(), "pan_Status")->height(), 18);
  // 88 pixels, or what the desktop's font needs for the whole caption.
  const QLabel& type = *Named<QLabel>(W(), "pan_TextType");
  const int captionWidth = type.fontMetrics().horizontalAdvance(" Encrypted Text") + 2 * type.frameWidth();
  // The panel is at least 88 pixels and at least the caption's width, and at most 8 beyond the
  // larger of 88 and the caption's width minus 8. A caption of 100 allows 100..108; one of 70
  // allows exactly 88.
  EXPECT_GE(type.width(), 88);
  EXPECT_GE(type.width(), captionWidth);
  EXPECT_LE(type.width(), std::max(88, captionWidth + 8));
  // The text-type panel is flush with the status bar's right edge, and the bytes panel fills the
  // rest of the 560-pixel width from 0.
  EXPECT_EQ(type.geometry().right(), Named<QWidget>(W(), "pan_Status")->width() - 1);
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->geometry().left(), 0);
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->width(), 560 - type.width());
  EXPECT_EQ(W().centralWidget()->width(), 560);
  EXPECT_EQ(W().centralWidget()->height(), 352);
  EXPECT_EQ(QApplication::focusWidget(), &Editor());

  // A button runs its menu item's command, refusal included, and leaves the focus and the
  // selection in the editor.
  ShowActive();
  QTest::keyClicks(&Editor(), "hello");
  // Shift+Home selects from the caret back to the start of the line, which is the whole "hello".
  QTest::keyClick(&Editor(), Qt::Key_Home, Qt::ShiftModifier);
  QTest::mouseClick(Named<QPushButton>(W(), "btn_Copy"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");
  EXPECT_EQ(QApplication::focusWidget(), &Editor());
  EXPECT_EQ(Editor().textCursor().selectedText(), "hello");
  // The real clipboard still holds "hello", yet the expected trace below shows the refusal: the
  // scripted exchange's answer is what decides whether Paste has text.
  exchange.clipboardHasText = false;
  // Queues the OK that answers the refusal's message box.
  exchange.AnswerMessages({mrOk});
  QTest::mouseClick(Named<QPushButton>(W(), "btn_Paste"), Qt::LeftButton);
  EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", kPasteMessage}));
  EXPECT_EQ(QApplication::focusWidget(), &Editor());
  EXPECT_EQ(Text(), "hello");
}

TEST_F(WindowTest, StatusPanelsHoldTheirCaptionsWithRoomToSpare) {
  W().show();
  QCoreApplication::processEvents();
  struct Row {
    const char* panel;
    QString caption;
  };
  const Row rows[] = {
      {"pan_TextType", " Encrypted Text"},
      {"pan_TextType", " Normal Text"},
      {"pan_Bytes", " 22528 bytes, 22528 bytes selected"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption.toStdString());
    const QLabel& panel = *Named<QLabel>(W(), row.panel);
    // In the panel's own font: the caption starts half an "x" inside the frame, and at least as
    // much room stays free on its right; the line's whole height fits.
    const QFontMetrics metrics = panel.fontMetrics();
    // Half the advance of "x" in the panel's font, required both before and after the caption.
    const int margin = metrics.horizontalAdvance(QLatin1Char('x')) / 2;
    const QRect room = panel.contentsRect();
    EXPECT_GE(room.width(), margin + metrics.horizontalAdvance(row.caption) + margin)
        << "panel " << panel.width() << ", frame " << panel.frameWidth();
    EXPECT_GE(room.height(), metrics.height());
  }
}

TEST_F(WindowTest, MenusCarryEveryCaptionAndShortcutAndAreNeverDisabled) {
  struct Row {
    const char* menu;
    QStringList items;  // caption, or caption + "\t" + shortcut
  };
  const Row rows[] = {
      {"&Action",
       {"&New\tCtrl+N", "&Open File...\tCtrl+O", "&Save File As...\tCtrl+S", "Save as &Page...", "-",
        "&Encrypt\tCtrl+E", "Encrypt Stron&gly\tCtrl+Shift+E", "&Decrypt\tCtrl+D", "-", "E&xit"}},
      {"&Edit",
       {"&Undo\tCtrl+Z", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Delete\tCtrl+Del",
        "Se&lect All"}},
      {"&Options", {"&Font...", "&Text Color...", "&Background Color...", "&Word Wrap"}},
      {"&Help", {"&Contents\tF1", "&Search for Help On...", "&How to Use Help", "-", "&About..."}},
  };
  const QList<QAction*> menus = W().menuBar()->actions();
  // ASSERT, because the loop below indexes rows by the menu's position.
  ASSERT_EQ(menus.size(), std::size(rows));
  for (int m = 0; m < menus.size(); ++m) {
    EXPECT_EQ(menus[m]->text(), rows[m].menu);
    QStringList items;
    for (QAction* item : menus[m]->menu()->actions()) {
      if (item->isSeparator()) {
        items << "-";
        continue;
      }
      // PortableText gives the same shortcut spelling on every platform, so the expected strings
      // can be compared directly.
      const QString shortcut = item->shortcut().toString(QKeySequence::PortableText);
      items << (shortcut.isEmpty() ? item->text() : item->text() + u'\t' + shortcut);
    }
    EXPECT_EQ(items, rows[m].items) << rows[m].menu;
  }
  // Word Wrap is a checkable item and starts unchecked.
  EXPECT_TRUE(Item("WordWrap1")->isCheckable());
  EXPECT_FALSE(Item("WordWrap1")->isChecked());

  // Whatever the state, no menu item is disabled.
  W().SetEditorBytes("some text");
  // With text present and all of it selected, the refusal conditions no longer hold, yet the check
  // below still expects every item enabled.
  Item("SelectAll1")->trigger();
  for (QAction* item : W().findChildren<QAction*>()) {
    // Actions without an object name are skipped; the check covers only the named ones.
    if (!item->objectName().isEmpty()) {
      EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    }
  }
}

// Every menu item has an access key, and no two items of one menu share one.
TEST_F(WindowTest, EveryMenuItemHasAnAccessKeyOfItsOwnInItsMenu) {
  for (QAction* menu : W().menuBar()->actions()) {
    SCOPED_TRACE(menu->text().toStdString());
    QSet<QChar> keys;
    for (QAction* item : menu->menu()->actions()) {
      if (item->isSeparator()) continue;
      const QString text = item->text();
      // The first "&" marks the key: "Encrypt Stron&gly" gives "g". The ASSERT ends this menu's
      // check on an item that has none.
      const qsizetype amp = text.indexOf(u'&');
      ASSERT_TRUE(amp >= 0 && amp + 1 < text.size())
          << item->objectName().toStdString() << " has no access key";
      // Lowercased so that "N" and "n" in one menu count as the same key.
      const QChar key = text.at(amp + 1).toLower();
      EXPECT_FALSE(keys.contains(key)) << item->objectName().toStdString() << " shares its access key";
      keys.insert(key);
    }
  }
}

// ---- Shortcuts --------------------------------------------------------------------------------

TEST_F(WindowTest, MenuShortcutsReachTheCommandsBeforeTheEditor) {
  // The window must be active with the focus in the editor, or the shortcuts would not reach its
  // commands.
  ShowActive();
  exchange.clipboardHasText = false;
  struct Row {
    const char* name;
    QKeyCombination key;
    QString message;
  };
  const Row rows[] = {
      {"Ctrl+C", Qt::CTRL | Qt::Key_C, kCopyMessage},
      {"Ctrl+X", Qt::CTRL | Qt::Key_X, kCutMessage},
      {"Ctrl+Del", Qt::CTRL | Qt::Key_Delete, kDeleteMessage},
      {"Ctrl+V", Qt::CTRL | Qt::Key_V, kPasteMessage},
      {"Ctrl+Z", Qt::CTRL | Qt::Key_Z, kUndoMessage},
      // The buttons of these are disabled; their shortcuts are not.
      {"Ctrl+E", Qt::CTRL | Qt::Key_E, "Error [OK] There is no text to encrypt."},
      {"Ctrl+D", Qt::CTRL | Qt::Key_D, "Error [OK] There is no text to decrypt."},
      {"Ctrl+S", Qt::CTRL | Qt::Key_S, "Error [OK] There is no text that can be saved."},
  };
  for (const Row& row : rows) {
    exchange.Clear();
    exchange.AnswerMessages({mrOk});
    // Each key is sent to the editor with the editor empty, so every command refuses with its
    // message.
    QTest::keyClick(&Editor(), row.key.key(), row.key.keyboardModifiers());
    EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", row.message})) << row.name;
  }
  exchange.Clear();

  // With text and a selection the same keys act.
  QTest::keyClicks(&Editor(), "abc");
  // Shift+Left selects only the last character, "c".
  QTest::keyClick(&Editor(), Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(&Editor(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "c");
  QTest::keyClick(&Editor(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Text(), "ab");
  // The first Undo brings back the deleted "c"; the second takes that Undo back, leaving "ab"
  // again.
  QTest::keyClick(&Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), "abc");
  QTest::keyClick(&Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), "ab");
  // No redo keys.
  QTest::keyClick(&Editor(), Qt::Key_Y, Qt::ControlModifier);
  // Neither redo combination is bound, so the text stays "ab" and nothing is asked.
  QTest::keyClick(&Editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Text(), "ab");
  ExpectNothingAsked();
}

TEST_F(WindowTest, TheEditorsContextMenuRunsTheWindowsCommandsAndHasNoRedo) {
  W().show();
  W().SetEditorBytes("abc");
  exchange.clipboardHasText = false;
  QStringList items;
  bool shown = false;
  // Runs while the context menu is open: it records each item with "(off)" when disabled, then
  // drives Paste through the menu.
  auto inspect = [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    shown = true;
    for (QAction* action : menu->actions()) {
      items << (action->isSeparator() ? QStringLiteral("-")
                                      : action->text() + (action->isEnabled() ? "" : " (off)"));
    }
    exchange.AnswerMessages({mrOk});
    menu->findChild<QAction*>(QStringLiteral("ctxPaste"))->trigger();
    // Closing the menu ends its loop and lets sendEvent return.
    menu->close();
  };
  // Sending the event blocks while the popup runs, so the inspection is queued to run from inside
  // the menu's loop.
  QTimer::singleShot(0, inspect);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          Editor().viewport()->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(Editor().viewport(), &event);
  // If the popup never opened, inspect did not run and the item list would be empty.
  ASSERT_TRUE(shown);
  // With no selection and no undo step, only Paste and Select All are enabled; Paste stays enabled
  // even though the exchange reports no text.
  EXPECT_EQ(items, QStringList({"&Undo (off)", "-", "Cu&t (off)", "&Copy (off)", "&Paste", "&Delete (off)",
                                "-", "Select &All"}));
  // Paste went through the window's command, refusal included.
  EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", kPasteMessage}));
}

// A picture-only clipboard, an emptied one and an empty string all count as no text; only
// non-empty text does.
TEST(ClipboardQuery, OnlyTextCounts) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  struct Row {
    const char* name;
    std::function<void()> fill;
    bool hasText;
  };
  const Row rows[] = {
      {"text", [&] { clipboard.setText(QStringLiteral("words")); }, true},
      {"a picture only",
       [&] {
         QImage picture(4, 4, QImage::Format_RGB32);
         picture.fill(Qt::red);
         clipboard.setImage(picture);
       },
       false},
      {"emptied", [&] { clipboard.clear(); }, false},
      {"an empty text", [&] { clipboard.setText(QString()); }, false},
  };
  for (const Row& row : rows) {
    row.fill();
    EXPECT_EQ(ClipboardOffersText(), row.hasText) << row.name;
  }
}

}  // namespace
}  // namespace shs::ui
