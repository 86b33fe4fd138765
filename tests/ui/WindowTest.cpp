// The main window driven as a user drives it: layout and menus, status panels and button
// states, editing commands with their refusals, undo, shortcuts, word wrap, the editor's
// bytes, start-up arguments and the general error box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "tests/support/Named.h"
#include "tests/support/ScriptedUserExchange.h"
#include "ui/Unit1.h"
#include "ui/platform/Application.h"
#include "ui/platform/QtUserExchange.h"
#include "ui/platform/Settings.h"
#include "ui/widgets/CTextEdit.h"
#include "ui/widgets/MessageDlg.h"

namespace shs::ui {
namespace {

using test_support::Named;

using test::TScriptedUserExchange;

// Each refusal as the scripted exchange traces it: the kind, the buttons in brackets, then the
// text. A refused command traces "beep 16" first and then one of these.
const QString kCutMessage = QStringLiteral("Error [OK] You must select some text to cut to the clipboard.");
const QString kCopyMessage = QStringLiteral("Error [OK] You must select some text to copy to the clipboard.");
const QString kDeleteMessage = QStringLiteral("Error [OK] You must select some text to delete.");
const QString kPasteMessage = QStringLiteral("Error [OK] The clipboard contains no text that can be pasted.");
const QString kUndoMessage = QStringLiteral("Error [OK] No action can be undone at this time.");

// Gives each test a fresh main window on a scripted exchange, with helpers that reach the editor,
// set a selection and list the enabled buttons.
class WindowTest : public ::testing::Test {
 public:
  WindowTest() {
    // Settings that an earlier window of this run wrote must not reach this one.
    QFile::remove(DefaultSettingsPath());
    // The window is built on exchange. exchange is declared before window, so it is destroyed
    // after the window.
    window = std::make_unique<Tfrm_CText>(exchange);
  }

  Tfrm_CText& W() { return *window; }
  // Looked up by object name at each call, so it follows window when a test replaces it.
  TCTextEdit& Editor() { return *Named<TCTextEdit>(*window, "txt_CText"); }

  // Key shortcuts reach the menu only with the window active and the focus in the editor, so tests
  // that press them call this first.
  void ShowActive() {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Editor().setFocus();
  }

  // Setting the anchor first and then the position with KeepAnchor gives a selection from anchor
  // to position; Select(2, 2) leaves just the caret at 2. No mouse or key event comes with the
  // change.
  void Select(int anchor, int position) {
    QTextCursor cursor = Editor().textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    Editor().setTextCursor(cursor);
  }

  QString Text() { return QString::fromStdString(window->EditorBytes()); }

  // Names come in the fixed order of this list, each cut by mid(4), so "btn_SelectAll" gives
  // "SelectAll".
  QStringList EnabledButtons() {
    QStringList names;
    for (const char* name : {"btn_New", "btn_Open", "btn_Save", "btn_Cut", "btn_Copy", "btn_Paste",
                             "btn_SelectAll", "btn_Delete", "btn_Undo", "btn_Encrypt", "btn_Decrypt"}) {
      if (Named<QPushButton>(W(), name)->isEnabled()) names << QString::fromLatin1(name).mid(4);
    }
    return names;
  }

  // Members are destroyed in reverse order, so the window goes before the exchange it was built
  // on.
  TScriptedUserExchange exchange;
  std::unique_ptr<Tfrm_CText> window;
};

// ---- Layout and menus -----------------------------------------------------------------------

TEST_F(WindowTest, ToolbarButtonsSitWhereTheDesignPutsThem) {
  struct Row {
    const char* name;
    int left;
    int width;
    const char* tooltip;
    const char* caption;
    bool enabled;
  };
  // Buttons are 25 wide and touch within a group, and the groups sit 13 pixels apart. Save ends at
  // 79 and Cut starts at 92; Delete ends at 217 and Undo starts at 230; Undo ends at 255 and
  // Encrypt starts at 268. Only Encrypt and Decrypt are 69 wide and carry a caption.
  const Row rows[] = {
      {"btn_New", 4, 25, "New", "", true},
      {"btn_Open", 29, 25, "Open", "", true},
      {"btn_Save", 54, 25, "Save", "", false},
      {"btn_Cut", 92, 25, "Cut", "", false},
      {"btn_Copy", 117, 25, "Copy", "", false},
      {"btn_Paste", 142, 25, "Paste", "", true},
      {"btn_SelectAll", 167, 25, "Select All", "", false},
      {"btn_Delete", 192, 25, "Delete", "", false},
      {"btn_Undo", 230, 25, "Undo", "", false},
      {"btn_Encrypt", 268, 69, "", "Encrypt", false},
      {"btn_Decrypt", 337, 69, "", "Decrypt", false},
  };
  for (const Row& row : rows) {
    auto* button = W().findChild<QPushButton*>(QString::fromLatin1(row.name));
    ASSERT_NE(button, nullptr) << row.name;
    EXPECT_EQ(button->parentWidget(), Named<QWidget>(W(), "pan_Toolbar")) << row.name;
    // Every button has top 4 and a height of 25 inside the toolbar panel.
    EXPECT_EQ(button->geometry(), QRect(row.left, 4, row.width, 25)) << row.name;
    EXPECT_EQ(button->toolTip(), row.tooltip) << row.name;
    EXPECT_EQ(button->text(), row.caption) << row.name;
    EXPECT_EQ(button->isEnabled(), row.enabled) << row.name;
    // With NoFocus, a click on a button leaves the focus in the editor.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << row.name;
    EXPECT_FALSE(button->icon().isNull()) << row.name;
  }
  W().show();
  // Lets the layout place the panels before their sizes are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(Named<QWidget>(W(), "pan_Toolbar")->height(), 33);
  EXPECT_EQ(Named<QWidget>(W(), "pan_Status")->height(), 18);
  // 88 pixels, or what the desktop's font needs for the whole caption.
  const QLabel& type = *Named<QLabel>(W(), "pan_TextType");
  // The width the longer caption needs: its advance plus the frame on both sides.
  const int captionWidth = type.fontMetrics().horizontalAdvance(" Encrypted Text") + 2 * type.frameWidth();
  EXPECT_GE(type.width(), 88);
  EXPECT_GE(type.width(), captionWidth);
  // No wider than 88 or the caption plus 8 pixels, whichever is larger.
  EXPECT_LE(type.width(), std::max(88, captionWidth + 8));
  EXPECT_EQ(type.geometry().right(), Named<QWidget>(W(), "pan_Status")->width() - 1);
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->geometry().left(), 0);
  // The bytes panel takes the rest of the 560-pixel row, for example 472 when the type panel is
  // 88.
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->width(), 560 - type.width());
  EXPECT_EQ(W().centralWidget()->width(), 560);
  EXPECT_EQ(W().centralWidget()->height(), 352);
  // The focus starts in the editor.
  EXPECT_EQ(QApplication::focusWidget(), Named<TCTextEdit>(W(), "txt_CText"));
}

TEST_F(WindowTest, MenusCarryEveryCaptionAndShortcutAndAreNeverDisabled) {
  struct Row {
    const char* menu;
    QStringList items;  // caption, or caption + "\t" + shortcut
  };
  // Menus in menu bar order and items in each menu's order, with "-" for a separator.
  const Row rows[] = {
      {"&Action",
       {"&New\tCtrl+N", "&Open File...\tCtrl+O", "&Save File As...\tCtrl+S", "-", "&Encrypt\tCtrl+E",
        "Encrypt Stron&gly\tCtrl+Shift+E", "&Decrypt\tCtrl+D", "-", "E&xit"}},
      {"&Edit",
       {"&Undo\tCtrl+Z", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "&Delete\tCtrl+Del",
        "Se&lect All"}},
      {"&Options", {"&Font...", "&Text Color...", "&Background Color...", "Word Wrap"}},
      {"&Help", {"&Contents\tF1", "&Search for Help On...", "&How to Use Help", "-", "&About..."}},
  };
  const QList<QAction*> menus = W().menuBar()->actions();
  // Exactly one top-level menu per row, so rows[m] stays in range in the loop below.
  ASSERT_EQ(menus.size(), std::size(rows));
  for (int m = 0; m < menus.size(); ++m) {
    EXPECT_EQ(menus[m]->text(), rows[m].menu);
    QStringList items;
    for (QAction* item : menus[m]->menu()->actions()) {
      if (item->isSeparator()) {
        items << "-";
        continue;
      }
      // PortableText writes shortcuts the same way on every platform, such as "Ctrl+Shift+E".
      const QString shortcut = item->shortcut().toString(QKeySequence::PortableText);
      items << (shortcut.isEmpty() ? item->text() : item->text() + u'\t' + shortcut);
    }
    EXPECT_EQ(items, rows[m].items) << rows[m].menu;
  }
  EXPECT_TRUE(Named<QAction>(W(), "WordWrap1")->isCheckable());
  // Word Wrap is checkable and starts unchecked.
  EXPECT_FALSE(Named<QAction>(W(), "WordWrap1")->isChecked());

  // Whatever the state, no menu item is disabled.
  W().SetEditorBytes("some text");
  // With text and a selection most buttons differ from the empty state, yet no menu item may be
  // disabled.
  Named<QAction>(W(), "SelectAll1")->trigger();
  for (QAction* item : W().findChildren<QAction*>()) {
    // Only named actions are checked; unnamed ones are skipped.
    if (!item->objectName().isEmpty()) {
      EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    }
  }
}

// ---- Status panels ---------------------------------------------------------------------------

TEST_F(WindowTest, StatusPanelsAndButtonsFollowTheEditor) {
  // Enabled buttons without the "btn_" prefix, in the order EnabledButtons lists them; always is
  // the empty editor with no history.
  const QStringList always = {"New", "Open", "Paste"};
  // Text but no selection: Save, Select All, Encrypt and Decrypt on, while Cut, Copy and Delete
  // stay off.
  const QStringList withText = {"New", "Open", "Save", "Paste", "SelectAll", "Encrypt", "Decrypt"};
  // A selection also turns on Cut, Copy and Delete.
  const QStringList withSelection = {"New",   "Open",      "Save",   "Cut",     "Copy",
                                     "Paste", "SelectAll", "Delete", "Encrypt", "Decrypt"};
  // Returns a copy of names with name inserted at index at; at 5 in withText, Undo lands after
  // SelectAll and before Encrypt.
  auto plus = [](QStringList names, const QString& name, int at) {
    names.insert(at, name);
    return names;
  };
  struct Row {
    const char* name;
    std::function<void(WindowTest&)> setup;
    const char* bytes;
    const char* type;
    QStringList enabled;
  };
  // "one line break typed" counts 2 because Return gives CR LF. "a selected line break counts two"
  // selects 'b', the break and 'c', which is 4 bytes. The marker rows need two lines beginning
  // exactly with "ShS/": "ShS/\r\nShS/" is 4 + 2 + 4 = 10 bytes and Encrypted Text, while one
  // marker, another case or a leading blank stays Normal Text.
  const Row rows[] = {
      {"empty", [](WindowTest&) {}, " 0 bytes", " Normal Text", always},
      {"one character typed", [](WindowTest& t) { QTest::keyClicks(&t.Editor(), "a"); }, " 1 byte",
       " Normal Text", plus(withText, "Undo", 5)},
      {"one line break typed", [](WindowTest& t) { QTest::keyClick(&t.Editor(), Qt::Key_Return); },
       " 2 bytes", " Normal Text", plus(withText, "Undo", 5)},
      {"typed and deleted again",
       [](WindowTest& t) {
         QTest::keyClicks(&t.Editor(), "ab");
         QTest::keyClick(&t.Editor(), Qt::Key_Backspace);
         // Both typed characters are gone, but the history still holds them, so Undo alone joins
         // the buttons that are always on.
         QTest::keyClick(&t.Editor(), Qt::Key_Backspace);
       },
       " 0 bytes",
       " Normal Text",
       {"New", "Open", "Paste", "Undo"}},
      {"text set", [](WindowTest& t) { t.W().SetEditorBytes("abc"); }, " 3 bytes", " Normal Text", withText},
      {"no thousands separator", [](WindowTest& t) { t.W().SetEditorBytes(std::string(1234, 'x')); },
       " 1234 bytes", " Normal Text", withText},
      {"UTF-8 bytes", [](WindowTest& t) { t.W().SetEditorBytes("\xC3\xA9\r\n\xE2\x82\xAC"); }, " 7 bytes",
       " Normal Text", withText},
      {"Select All",
       [](WindowTest& t) {
         t.W().SetEditorBytes("hello");
         Named<QAction>(t.W(), "SelectAll1")->trigger();
       },
       " 5 bytes, 5 bytes selected", " Normal Text", withSelection},
      {"one byte of one selected with the keyboard",
       [](WindowTest& t) {
         t.W().SetEditorBytes("x");
         // Shift+Right from position 0 selects the one character, and both counts use the
         // singular.
         QTest::keyClick(&t.Editor(), Qt::Key_Right, Qt::ShiftModifier);
       },
       " 1 byte, 1 byte selected", " Normal Text", withSelection},
      {"a selected line break counts two",
       [](WindowTest& t) {
         t.W().SetEditorBytes("ab\r\ncd");
         QTest::keyClick(&t.Editor(), Qt::Key_Right);
         // The caret first moves past 'a', then three Shift+Right take 'b', the line break and
         // 'c'.
         for (int i = 0; i < 3; ++i) QTest::keyClick(&t.Editor(), Qt::Key_Right, Qt::ShiftModifier);
       },
       " 6 bytes, 4 bytes selected", " Normal Text", withSelection},
      {"two marker lines",
       [](WindowTest& t) { t.W().SetEditorBytes("mail\r\nShS/0123/02/0/1\r\nCxxxx\r\nShS/77\r\n"); },
       " 38 bytes", " Encrypted Text", withText},
      {"markers of four characters alone", [](WindowTest& t) { t.W().SetEditorBytes("ShS/\r\nShS/"); },
       " 10 bytes", " Encrypted Text", withText},
      {"one marker line", [](WindowTest& t) { t.W().SetEditorBytes("ShS/0123/02/0/1\r\nshs/x\r\nSHS/y"); },
       " 29 bytes", " Normal Text", withText},
      {"marker after a blank", [](WindowTest& t) { t.W().SetEditorBytes(" ShS/a\r\nShS/b"); }, " 13 bytes",
       " Normal Text", withText},
  };
  for (const Row& row : rows) {
    // A new window per row, so no row's text, selection or history reaches the next.
    window = std::make_unique<Tfrm_CText>(exchange);
    row.setup(*this);
    EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), row.bytes) << row.name;
    EXPECT_EQ(Named<QLabel>(W(), "pan_TextType")->text(), row.type) << row.name;
    EXPECT_EQ(EnabledButtons(), row.enabled) << row.name;
  }
  // No setup may raise a message.
  EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();
}

TEST_F(WindowTest, MouseMovesRefreshTheSelectionCountWithOrWithoutAButton) {
  W().show();
  W().SetEditorBytes("hello world");
  QWidget* viewport = Editor().viewport();
  // A point just inside the caret rectangle at position, on its vertical middle, so the mouse
  // lands on that boundary.
  auto pointAt = [&](int position) {
    QTextCursor cursor(Editor().document());
    cursor.setPosition(position);
    const QRect rect = Editor().cursorRect(cursor);
    return QPoint(rect.left() + 1, rect.center().y());
  };
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, pointAt(0));
  // With the button held, each move updates the count during the drag.
  QTest::mouseMove(viewport, pointAt(3));
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 11 bytes, 3 bytes selected");
  QTest::mouseMove(viewport, pointAt(5));
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 11 bytes, 5 bytes selected");
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, pointAt(5));

  // A selection made without an event of its own shows at the next movement of the mouse.
  Select(0, 11);
  // Select makes no event, so the caption still shows the drag's 5 bytes.
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 11 bytes, 5 bytes selected");
  // A move without a button brings the caption to the full 11 bytes.
  QTest::mouseMove(viewport, pointAt(2));
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 11 bytes, 11 bytes selected");
}

// ---- Editing commands -----------------------------------------------------------------------

TEST_F(WindowTest, EditingCommandsRefuseWithTheirMessageAndChangeNothing) {
  struct Row {
    const char* name;
    std::string text;
    const char* item;
    QString message;
  };
  // Cut, Copy and Delete need a selection, and a caret alone refuses just as an empty editor does.
  // Undo refuses right after the text is set, because setting it empties the history.
  const Row rows[] = {
      {"Cut, empty editor", "", "Cut1", kCutMessage},
      {"Cut, caret only", "abc", "Cut1", kCutMessage},
      {"Copy, empty editor", "", "Copy1", kCopyMessage},
      {"Copy, caret only", "abc", "Copy1", kCopyMessage},
      {"Delete, empty editor", "", "Delete1", kDeleteMessage},
      // Never the character after the caret.
      {"Delete, caret before text", "abc", "Delete1", kDeleteMessage},
      {"Paste, no text on the clipboard", "abc", "Paste1", kPasteMessage},
      {"Undo at start", "", "Undo1", kUndoMessage},
      {"Undo after the text was set", "abc", "Undo1", kUndoMessage},
  };
  // The real clipboard holds text while the exchange reports none, so Paste must still refuse, and
  // no refusal may change the clipboard.
  QGuiApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
  exchange.clipboardHasText = false;
  for (const Row& row : rows) {
    // A new window per row; the old one is destroyed at the assignment.
    window = std::make_unique<Tfrm_CText>(exchange);
    W().SetEditorBytes(row.text);
    // The caption before the command, which a refusal must leave unchanged.
    const QString bytesBefore = Named<QLabel>(W(), "pan_Bytes")->text();
    // Cleared after the text is set, so the trace holds only the command's beep and message.
    exchange.Clear();
    // One OK answer for the one message the refusal shows.
    exchange.AnswerMessages({mrOk});
    Named<QAction>(W(), row.item)->trigger();
    EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", row.message})) << row.name;
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;
    // The caret stays at 0, where setting the text put it.
    EXPECT_EQ(Editor().textCursor().position(), 0) << row.name;
    EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), bytesBefore) << row.name;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "on the clipboard") << row.name;
  }
}

TEST_F(WindowTest, ClipboardCommandsActOnTheSelection) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  W().SetEditorBytes("hello world");

  Select(0, 5);
  Named<QAction>(W(), "Copy1")->trigger();
  EXPECT_EQ(clipboard.text(), "hello");
  EXPECT_EQ(Text(), "hello world");

  // Positions 0 to 6 take "hello " with its blank, and the cut leaves "world", 5 bytes.
  Select(0, 6);
  Named<QAction>(W(), "Cut1")->trigger();
  EXPECT_EQ(clipboard.text(), "hello ");
  EXPECT_EQ(Text(), "world");
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 5 bytes");

  // Delete leaves the clipboard alone.
  Select(0, 3);
  // Positions 0 to 3 of "world" are "wor", so Delete leaves "ld".
  Named<QAction>(W(), "Delete1")->trigger();
  EXPECT_EQ(Text(), "ld");
  EXPECT_EQ(clipboard.text(), "hello ");
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 2 bytes");

  // The caret sits at 2, the end of "ld", with nothing selected, so Paste inserts "hello " there:
  // 2 + 6 = 8 bytes.
  Select(2, 2);
  Named<QAction>(W(), "Paste1")->trigger();
  EXPECT_EQ(Text(), "ldhello ");
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 8 bytes");

  // A line break in the selection: two bytes in the count, both gone with the cut and both on
  // the clipboard.
  W().SetEditorBytes("ab\r\ncd");
  // In "ab\r\ncd", positions 1 to 3 take 'b' and the line break, which is 1 + 2 = 3 bytes.
  Select(1, 3);
  // Select makes no event, so the editor's keyReleased signal is emitted by hand to make the
  // window refresh the caption.
  Q_EMIT Named<TCTextEdit>(W(), "txt_CText")->keyReleased();
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 6 bytes, 3 bytes selected");
  Named<QAction>(W(), "Cut1")->trigger();
  EXPECT_EQ(Text(), "acd");
  // The cut line break reaches the clipboard as CR LF.
  EXPECT_EQ(clipboard.text(), "b\r\n");
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 3 bytes");

  // Pasting over a selection replaces it; a clipboard line break becomes CR LF.
  clipboard.setText(QStringLiteral("X\r\nY"));
  Named<QAction>(W(), "SelectAll1")->trigger();
  // Everything is selected, so Paste replaces the whole text, and the clipboard's CR LF comes back
  // as one break, not two.
  Named<QAction>(W(), "Paste1")->trigger();
  EXPECT_EQ(Text(), "X\r\nY");
  EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();
}

TEST_F(WindowTest, OnlyNewUndoAndSelectAllRefreshTheStatusThemselves) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Row {
    const char* name;
    std::string text;  // set before the command ("" leaves the editor empty)
    std::function<void(WindowTest&)> command;
    bool refreshes;
  };
  // Builds a row command that only triggers the named item.
  const auto trigger = [](const char* item) {
    return [item](WindowTest& t) { Named<QAction>(t.W(), item)->trigger(); };
  };
  // Builds a row command for a refused item. It scripts one OK answer, and the first traced entry
  // must be the beep, so the command took its refusal path.
  const auto refused = [](const char* item) {
    return [item](WindowTest& t) {
      t.exchange.AnswerMessages({mrOk});
      Named<QAction>(t.W(), item)->trigger();
      EXPECT_EQ(t.exchange.Trace().value(0), "beep 16")
          << Named<QAction>(t.W(), item)->objectName().toStdString();
    };
  };
  const Row rows[] = {
      {"New", "", trigger("New1"), true},
      {"Select All", "abc", trigger("SelectAll1"), true},
      {"Undo", "",
       [](WindowTest& t) {
         QTest::keyClicks(&t.Editor(), "ab");
         Named<QLabel>(t.W(), "pan_Bytes")->setText("unrefreshed");
         // The caption was overwritten after the typing, whose own refresh would otherwise let
         // this row pass.
         Named<QAction>(t.W(), "Undo1")->trigger();
       },
       true},
      {"Copy", "abc", trigger("Copy1"), false},
      {"Save File As", "abc",
       [&folder](WindowTest& t) {
         // The scripted save dialog accepts a file in the temporary folder, so the save succeeds.
         t.exchange.fileAnswers.push_back({true, folder.filePath("saved.txt"), 1});
         Named<QAction>(t.W(), "SaveFileAs1")->trigger();
       },
       false},
      {"Word Wrap", "abc", trigger("WordWrap1"), false},
      {"Font", "abc",
       [](WindowTest& t) {
         // An accepted font answer that sets the point size to 14.
         t.exchange.onFont = [](QFont& font) {
           font.setPointSize(14);
           return true;
         };
         Named<QAction>(t.W(), "Font1")->trigger();
       },
       false},
      {"Text Color", "abc",
       [](WindowTest& t) {
         // An accepted colour answer of red; the Background Color row below answers yellow the
         // same way.
         t.exchange.onColor = [](QColor& colour) {
           colour = Qt::red;
           return true;
         };
         Named<QAction>(t.W(), "TextColor1")->trigger();
       },
       false},
      {"Background Color", "abc",
       [](WindowTest& t) {
         t.exchange.onColor = [](QColor& colour) {
           colour = Qt::yellow;
           return true;
         };
         Named<QAction>(t.W(), "BackgroundColor1")->trigger();
       },
       false},
      {"Cut refused", "", refused("Cut1"), false},
      {"Copy refused", "", refused("Copy1"), false},
      {"Delete refused", "", refused("Delete1"), false},
      {"Paste refused", "abc", refused("Paste1"), false},
      {"Undo refused", "abc", refused("Undo1"), false},
      {"Save File As refused", "", refused("SaveFileAs1"), false},
      {"Encrypt refused", "", refused("Encrypt1"), false},
      {"New answered No", "abc",
       [](WindowTest& t) {
         // With text present, New is answered No and must then leave the caption alone.
         t.exchange.AnswerMessages({mrNo});
         Named<QAction>(t.W(), "New1")->trigger();
       },
       false},
  };
  // Makes Paste refuse in its row whatever the real clipboard holds.
  exchange.clipboardHasText = false;
  for (const Row& row : rows) {
    window = std::make_unique<Tfrm_CText>(exchange);
    exchange.Clear();
    // Reset per row so that a font or colour answer from an earlier row cannot answer a later one.
    exchange.onFont = nullptr;
    exchange.onColor = nullptr;
    W().SetEditorBytes(row.text);
    // This selection is also what lets Copy act in its row.
    if (!row.text.empty()) Select(0, 2);  // a selection that no event has reported yet
    // A caption that RefreshStatus would always rewrite.
    Named<QLabel>(W(), "pan_Bytes")->setText("unrefreshed");
    row.command(*this);
    // A refresh shows only as a caption other than "unrefreshed".
    EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text() != "unrefreshed", row.refreshes)
        << row.name << ": " << Named<QLabel>(W(), "pan_Bytes")->text().toStdString();
  }
}

TEST_F(WindowTest, PastedTextEndsAtItsFirstZeroCharacterAsALoadedFileDoes) {
  // A zero byte in the editor's text would be encrypted, and decrypting cuts there.
  QClipboard& clipboard = *QGuiApplication::clipboard();
  struct Row {
    const char* name;
    QString clipboard;
    std::string text;
  };
  // The paste stops at the first zero character. "ab", zero, "cd" inserts "ab"; a zero first
  // inserts nothing; with no zero, the LF becomes CR LF.
  const Row rows[] = {
      {"zero inside", QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"), "[ab]"},
      {"zero first", QChar(u'\0') + QStringLiteral("cd"), "[]"},
      {"no zero", QStringLiteral("a\nb"), "[a\r\nb]"},
  };
  for (const Row& row : rows) {
    W().SetEditorBytes("[]");
    // The caret sits between the brackets, so whatever is pasted shows between them.
    Select(1, 1);
    clipboard.setText(row.clipboard);
    Named<QAction>(W(), "Paste1")->trigger();
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;
    // The caption is built from the expected bytes: " 4 bytes" for "[ab]" and " 2 bytes" for "[]".
    EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text().toStdString(),
              " " + std::to_string(row.text.size()) + " bytes")
        << row.name;
  }
  // A paste that inserts nothing is not a refusal, so no message is traced.
  EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();
}

TEST_F(WindowTest, CopyCutAndDragCarryTheSelectedCharactersAsPlainTextOnly) {
  W().show();
  // Waits until the window is exposed before the mouse events below are sent.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QClipboard& clipboard = *QGuiApplication::clipboard();
  // Drags from inside the selection and returns the formats and the text the drag offers.
  // The editor makes the drag's data; this platform ends the drag at once and leaves the drag
  // object on the viewport.
  const auto dragged = [&]() -> std::pair<std::string, std::string> {
    QWidget* viewport = Editor().viewport();
    // Drags left by earlier rows are deleted, so the one found below belongs to this row.
    qDeleteAll(viewport->findChildren<QDrag*>());
    QTextCursor inside = Editor().textCursor();
    // One position past the selection's start, so the press lands inside the selection.
    inside.setPosition(std::min(inside.anchor(), inside.position()) + 1);
    const QPoint from = Editor().cursorRect(inside).center();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    // The move goes 60 pixels right and 40 down from the press.
    const QPointF to = from + QPoint(60, 40);
    // A move with no button changing and the left button held.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    const QList<QDrag*> drags = viewport->findChildren<QDrag*>();
    // Anything but a single drag with data gives "no drag", which fails the formats check.
    if (drags.size() != 1 || drags[0]->mimeData() == nullptr) return {"no drag", ""};
    const QMimeData& data = *drags[0]->mimeData();
    return {data.formats().join(u' ').toStdString(), data.text().toStdString()};
  };
  struct Row {
    const char* name;
    std::string text;
    int anchor, position;
    std::string selected;
    std::string afterCut;
  };
  // Positions count a line break as one. In "ab\r\ncd", 1 to 4 take 'b', the break and 'c', which
  // are carried as "b\r\nc" and leave "ad" after the cut. In the last row, 0 to 5 take "a", the
  // tab, two blanks and the first break.
  const Row rows[] = {
      {"no-break space", "a\u00A0b c", 0, 5, "a\u00A0b c", ""},
      {"line separator", "x\u2028y!", 0, 3, "x\u2028y", "!"},
      {"line break as the text has it", "ab\r\ncd", 1, 4, "b\r\nc", "ad"},
      {"byte-order mark", "\uFEFFhi", 0, 3, "\uFEFFhi", ""},
      {"tab and trailing blanks", "a\t  \r\n\r\nz", 0, 5, "a\t  \r\n", "\r\nz"},
  };
  for (const Row& row : rows) {
    W().SetEditorBytes(row.text);
    Select(row.anchor, row.position);
    const auto [dragFormats, dragText] = dragged();
    EXPECT_EQ(dragFormats, "text/plain") << row.name;
    EXPECT_EQ(dragText, row.selected) << row.name;
    // The drag leaves the text unchanged.
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;

    // The selection is set again before Copy, since the drag's mouse press can move the caret.
    Select(row.anchor, row.position);
    Named<QAction>(W(), "Copy1")->trigger();
    EXPECT_EQ(clipboard.mimeData()->formats().join(u' ').toStdString(), "text/plain") << row.name;
    EXPECT_EQ(clipboard.text().toStdString(), row.selected) << row.name;
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;

    // Cleared so that the formats read after the cut come from the cut alone.
    clipboard.clear();
    Named<QAction>(W(), "Cut1")->trigger();
    EXPECT_EQ(clipboard.mimeData()->formats().join(u' ').toStdString(), "text/plain") << row.name;
    EXPECT_EQ(clipboard.text().toStdString(), row.selected) << row.name;
    EXPECT_EQ(W().EditorBytes(), row.afterCut) << row.name;

    // Pasted back, the clipboard gives the text that was cut.
    Named<QAction>(W(), "Paste1")->trigger();
    // The caret sits where the cut text was, so pasting it back restores the row's whole text.
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;
  }
  EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();
}

TEST_F(WindowTest, SelectAllOnAnEmptyEditorSaysNothing) {
  // Select All with no text raises no message and leaves " 0 bytes".
  Named<QAction>(W(), "SelectAll1")->trigger();
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 0 bytes");
  EXPECT_TRUE(exchange.Trace().isEmpty());
}

TEST_F(WindowTest, UndoIsOneStepThatASecondUndoTakesBack) {
  QTest::keyClicks(&Editor(), "hello");
  // Entry 0 is the state before the loop. The typing is one undo step, and each further Undo takes
  // the last one back, so the text flips between "hello" and "".
  const QStringList afterTyping = {"hello", "", "hello", ""};
  for (int i = 1; i < afterTyping.size(); ++i) {
    Named<QAction>(W(), "Undo1")->trigger();
    EXPECT_EQ(Text(), afterTyping[i]) << "Undo " << i;
    // Undo stays enabled after an Undo, since the next one takes it back.
    EXPECT_TRUE(Named<QPushButton>(W(), "btn_Undo")->isEnabled()) << "Undo " << i;
    EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), QStringLiteral(" %1 bytes").arg(afterTyping[i].size()))
        << "Undo " << i;
  }

  // A new edit after an Undo is what the next Undo takes back.
  QTest::keyClicks(&Editor(), "ab");
  // The loop ended on "", so the typed "ab" is the newest edit. Undo removes it, and a second Undo
  // brings it back.
  Named<QAction>(W(), "Undo1")->trigger();
  EXPECT_EQ(Text(), "");
  Named<QAction>(W(), "Undo1")->trigger();
  EXPECT_EQ(Text(), "ab");

  // Cut, then Undo twice.
  W().SetEditorBytes("one two");
  // Positions 3 to 7 take " two". After the cut, Undo restores it and a second Undo cuts it again.
  Select(3, 7);
  Named<QAction>(W(), "Cut1")->trigger();
  Named<QAction>(W(), "Undo1")->trigger();
  EXPECT_EQ(Text(), "one two");
  Named<QAction>(W(), "Undo1")->trigger();
  EXPECT_EQ(Text(), "one");
  EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();

  // Setting the whole text empties the history.
  W().SetEditorBytes("new");
  // An OK answer for the refusal that follows, since setting the text left no history.
  exchange.AnswerMessages({mrOk});
  Named<QAction>(W(), "Undo1")->trigger();
  EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", kUndoMessage}));
  EXPECT_FALSE(Named<QPushButton>(W(), "btn_Undo")->isEnabled());
}

TEST_F(WindowTest, KeysInsertLineBreaksAndTabs) {
  QTest::keyClicks(&Editor(), "a");
  QTest::keyClick(&Editor(), Qt::Key_Return);
  QTest::keyClicks(&Editor(), "b");
  QTest::keyClick(&Editor(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&Editor(), "c");
  // Return, Shift+Return and keypad Enter each give CR LF, and Tab inserts a tab: 1 + 2 + 1 + 2 +
  // 1 + 2 + 1 = 10 bytes.
  QTest::keyClick(&Editor(), Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(&Editor(), Qt::Key_Tab);
  EXPECT_EQ(W().EditorBytes(), "a\r\nb\r\nc\r\n\t");
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 10 bytes");
}

// ---- Shortcuts --------------------------------------------------------------------------------

TEST_F(WindowTest, MenuShortcutsReachTheCommandsBeforeTheEditor) {
  ShowActive();
  // Makes Ctrl+V refuse.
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
    // Sent to the editor itself; the expected refusal shows that the window's command handled the
    // key rather than the editor.
    QTest::keyClick(&Editor(), row.key.key(), row.key.keyboardModifiers());
    EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", row.message})) << row.name;
  }
  exchange.Clear();

  // With text and a selection the same keys act.
  QTest::keyClicks(&Editor(), "abc");
  // Shift+Left selects the "c" just typed.
  QTest::keyClick(&Editor(), Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(&Editor(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "c");
  // Ctrl+Del deletes the selection and leaves "ab".
  QTest::keyClick(&Editor(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Text(), "ab");
  // Ctrl+Z restores the "c", and the second Ctrl+Z takes it away again.
  QTest::keyClick(&Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), "abc");
  QTest::keyClick(&Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(), "ab");
  // No redo keys.
  QTest::keyClick(&Editor(), Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClick(&Editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  // Neither Ctrl+Y nor Ctrl+Shift+Z changed the text.
  EXPECT_EQ(Text(), "ab");
  EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();
}

TEST_F(WindowTest, TheEditorsContextMenuRunsTheWindowsCommandsAndHasNoRedo) {
  W().show();
  W().SetEditorBytes("abc");
  exchange.clipboardHasText = false;
  QStringList items;
  bool shown = false;
  // Runs from a zero timer, because the menu opened by the event below blocks in its own loop. The
  // lambda reads the items, triggers Paste and closes the menu so that sendEvent returns.
  auto inspect = [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A failed assertion only leaves the lambda; shown stays false, and the check after sendEvent
    // fails.
    ASSERT_NE(menu, nullptr);
    shown = true;
    for (QAction* action : menu->actions()) {
      // A disabled item is recorded with " (off)" after its caption.
      items << (action->isSeparator() ? QStringLiteral("-")
                                      : action->text() + (action->isEnabled() ? "" : " (off)"));
    }
    exchange.AnswerMessages({mrOk});
    // Paste refuses here, so the OK answer above is what it consumes.
    menu->findChild<QAction*>(QStringLiteral("ctxPaste"))->trigger();
    menu->close();
  };
  QTimer::singleShot(0, inspect);
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          Editor().viewport()->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(Editor().viewport(), &event);
  ASSERT_TRUE(shown);
  // After the text is set there is no history and no selection, so Undo, Cut, Copy and Delete are
  // off. Paste stays on even though the exchange reports no clipboard text, and no Redo item
  // appears.
  EXPECT_EQ(items, QStringList({"&Undo (off)", "-", "Cu&t (off)", "&Copy (off)", "&Paste", "&Delete (off)",
                                "-", "Select &All"}));
  // Paste went through the window's command, refusal included.
  EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", kPasteMessage}));
}

TEST(ClipboardQuery, OnlyTextCounts) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  struct Row {
    const char* name;
    std::function<void()> fill;
    bool hasText;
  };
  // Only a non-empty text counts: a picture alone, a cleared clipboard and an empty text all give
  // false.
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

// ---- Word wrap and the editor's lines --------------------------------------------------------

TEST_F(WindowTest, WordWrapFlipsTheDisplayOnlyAndKeepsCaretSelectionAndUndo) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The settings file goes to the temporary folder and is read back at the end.
  W().SetSettingsPath(folder.filePath("SHS.INI"));
  W().show();
  const std::string text = "first line that is long enough to wrap in a narrow window\r\nsecond";
  // The text is set without its last character and the "d" is typed, so exactly one undoable edit
  // exists.
  W().SetEditorBytes(text.substr(0, text.size() - 1));
  QTest::keyClick(&Editor(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&Editor(), "d");
  // Positions 6 to 10 select "line", and every toggle must keep both ends.
  Select(6, 10);
  // A change of wrap must emit no textChanged.
  QSignalSpy changes(&Editor(), &QPlainTextEdit::textChanged);
  const QString bytesCaption = Named<QLabel>(W(), "pan_Bytes")->text();

  // The toggles go on, off and on, so the run ends with wrap checked.
  for (const bool on : {true, false, true}) {
    Named<QAction>(W(), "WordWrap1")->trigger();
    EXPECT_EQ(Named<QAction>(W(), "WordWrap1")->isChecked(), on);
    EXPECT_EQ(W().WordWrapChecked(), on);
    EXPECT_EQ(Editor().lineWrapMode(), on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Without wrap the horizontal scroll bar is always shown, and with wrap it is always hidden.
    EXPECT_EQ(Editor().horizontalScrollBarPolicy(), on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Editor().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(W().EditorBytes(), text);
    EXPECT_EQ(Editor().textCursor().anchor(), 6);
    EXPECT_EQ(Editor().textCursor().position(), 10);
    EXPECT_TRUE(W().CanUndo());
    EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), bytesCaption);
  }
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();
  // The Undo takes back the typed "d", so the history outlived the toggles.
  Named<QAction>(W(), "Undo1")->trigger();
  EXPECT_EQ(W().EditorBytes(), text.substr(0, text.size() - 1));

  // The check mark is what the end of the run writes.
  window.reset();
  QFile written(folder.filePath("SHS.INI"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The file must hold WordWrap=1 on a line of its own.
  EXPECT_TRUE(written.readAll().contains("\nWordWrap=1\n"));
}

TEST_F(WindowTest, WithWordWrapTheDisplayLinesAreTheEditorsLines) {
  W().show();
  // Each marker is too long for the rest of its display line, so the wrap puts it at the
  // start of the next one.
  const QString word(40, u'a');
  const QString marker = QStringLiteral("ShS/ ");
  // One editor line with two markers, each after a 40-character word and a blank.
  const QString line = word + u' ' + marker + word + u' ' + word + u' ' + marker + word;
  W().SetEditorBytes(line.toStdString());
  // 42 'a' characters wide: a word and its blank fit on a display line, but a word plus the
  // 5-character marker does not.
  const int fits = QFontMetrics(Editor().font()).horizontalAdvance(word + QStringLiteral("aa"));
  // Both document margins, plus the width the window adds around the viewport.
  const int margins = 2 * static_cast<int>(Editor().document()->documentMargin()) + W().width() -
                      Editor().viewport()->width();
  // Leaves room for fits only, so the wrapped display lines run word, marker, word, word, marker,
  // word.
  W().resize(fits + margins, W().height());
  QCoreApplication::processEvents();
  EXPECT_FALSE(W().IsEncryptedText());
  EXPECT_EQ(Named<QLabel>(W(), "pan_TextType")->text(), " Normal Text");

  Named<QAction>(W(), "WordWrap1")->trigger();
  QCoreApplication::processEvents();
  // With wrap the check goes by display lines, and two of them now start with "ShS/".
  EXPECT_TRUE(W().IsEncryptedText());
  // Word Wrap refreshes nothing; the next movement of the mouse does.
  EXPECT_EQ(Named<QLabel>(W(), "pan_TextType")->text(), " Normal Text");
  // A mouse movement is what refreshes the type panel.
  QTest::mouseMove(Editor().viewport(), QPoint(5, 5));
  EXPECT_EQ(Named<QLabel>(W(), "pan_TextType")->text(), " Encrypted Text");

  // A wider window puts the markers back inside their line.
  W().resize(4 * fits, W().height());
  QCoreApplication::processEvents();
  EXPECT_FALSE(W().IsEncryptedText());
  Named<QAction>(W(), "WordWrap1")->trigger();
  EXPECT_FALSE(W().IsEncryptedText());
}

// ---- The editor's bytes -----------------------------------------------------------------------

TEST_F(WindowTest, EditorBytesKeepEveryCharacterAndWriteBreaksAsCrLf) {
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  };
  // A lone CR and a lone LF each become CR LF, and LF then CR makes two breaks. The byte-order
  // mark and the other characters pass unchanged.
  const Row rows[] = {
      {"CR LF, lone CR, lone LF", "a\r\nb\rc\nd", "a\r\nb\r\nc\r\nd"},
      {"final break kept", "a\r\n", "a\r\n"},
      {"no final break added", "a", "a"},
      {"CR CR LF", "a\r\r\nb", "a\r\n\r\nb"},
      {"LF CR", "a\n\rb", "a\r\n\r\nb"},
      {"no-break space and line separator kept", "x\xC2\xA0y\xE2\x80\xA8z", "x\xC2\xA0y\xE2\x80\xA8z"},
      {"byte-order mark at the start kept", "\uFEFFx\r\n\uFEFF", "\xEF\xBB\xBFx\r\n\xEF\xBB\xBF"},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    // The typed text leaves an undo history, which setting the bytes must empty, the empty row
    // included.
    QTest::keyClicks(&Editor(), "typed");
    QSignalSpy changes(&Editor(), &QPlainTextEdit::textChanged);
    W().SetEditorBytes(row.in);
    EXPECT_EQ(W().EditorBytes(), row.out) << row.name;
    // The count equals the length of the bytes returned, for example 10 for the first row.
    EXPECT_EQ(W().EditorByteCount(), static_cast<std::int64_t>(row.out.size())) << row.name;
    EXPECT_GE(changes.count(), 1) << row.name;
    EXPECT_EQ(Editor().textCursor().position(), 0) << row.name;
    EXPECT_FALSE(Editor().textCursor().hasSelection()) << row.name;
    EXPECT_FALSE(W().CanUndo()) << row.name;
  }

  // Characters typed or pasted as they stand: a no-break space and a line separator.
  W().SetEditorBytes("");
  // Inserted as the editor's own text, not through SetEditorBytes.
  Editor().insertPlainText(QStringLiteral("x\u00a0y\u2028z"));
  EXPECT_EQ(W().EditorBytes(), "x\xC2\xA0y\xE2\x80\xA8z");
  // The count is 1 + 2 + 1 + 3 + 1 = 8: the no-break space is two UTF-8 bytes and the line
  // separator three.
  EXPECT_EQ(Named<QLabel>(W(), "pan_Bytes")->text(), " 8 bytes");
}

// ---- Start-up ------------------------------------------------------------------------------------

// Notes whether the main window was on screen when a message came.
class TVisibilityExchange : public TScriptedUserExchange {
 public:
  // Records whether the window reached through frm_CText was shown when the message came, then
  // answers as the scripted exchange does.
  int MessageDlg(const QString& text, TMsgKind kind, unsigned buttons) override {
    windowVisible = frm_CText != nullptr && frm_CText->isVisible();
    return TScriptedUserExchange::MessageDlg(text, kind, buttons);
  }
  bool windowVisible = false;
};

TEST(WindowStartUp, ArgumentsNamingNoFileGiveTheMissingFileMessage) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString base = folder.path();
  struct Row {
    const char* name;
    QStringList arguments;
    QString shownName;
  };
  // Separate arguments are joined with one blank, so base + "/two" and "halves.txt" name "two
  // halves.txt", while a single argument keeps its double blank. A directory gets the same
  // does-not-exist message.
  const Row rows[] = {
      {"missing file", {base + "/missing.shs"}, base + "/missing.shs"},
      {"halves joined with one blank", {base + "/two", "halves.txt"}, base + "/two halves.txt"},
      {"a quoted name keeps its blanks", {base + "/two  blanks.txt"}, base + "/two  blanks.txt"},
      {"directory", {base}, base},
  };
  for (const Row& row : rows) {
    QFile::remove(DefaultSettingsPath());
    TVisibilityExchange exchange;
    // One window per row, destroyed at the end of the iteration.
    Tfrm_CText window(exchange);
    exchange.AnswerMessages({mrOk});
    window.FormCreate(row.arguments);
    EXPECT_EQ(exchange.Trace(),
              QStringList({"beep 16", "Error [OK] The following file does not exist.\r\r" + row.shownName}))
        << row.name;
    // The message came only once the window was on screen.
    EXPECT_TRUE(exchange.windowVisible) << row.name;
    EXPECT_EQ(window.EditorBytes(), "") << row.name;
    EXPECT_EQ(Named<QLabel>(window, "pan_Bytes")->text(), " 0 bytes") << row.name;
  }
}

TEST(WindowStartUp, AnExistingFileIsLoadedWithoutAQuestion) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString name = folder.path() + "/two halves.txt";
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 17 bytes on disk with a lone LF; the editor holds 18, because the LF becomes CR LF.
  file.write("line one\nline two");
  file.close();

  QFile::remove(DefaultSettingsPath());
  TScriptedUserExchange exchange;
  Tfrm_CText window(exchange);
  window.FormCreate({folder.path() + "/two", "halves.txt"});
  EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();
  EXPECT_EQ(window.EditorBytes(), "line one\r\nline two");
  EXPECT_EQ(Named<QLabel>(window, "pan_Bytes")->text(), " 18 bytes");
  // Loading the file leaves nothing to undo.
  EXPECT_FALSE(window.CanUndo());
  EXPECT_TRUE(window.isVisible());
}

TEST(WindowStartUp, AFileThatCannotBeReadGoesToTheGeneralErrorBox) {
  QFile::remove(DefaultSettingsPath());
  TScriptedUserExchange exchange;
  Tfrm_CText window(exchange);
  // Opens, but every read fails.
  window.FormCreate({"/proc/self/mem"});
  // This goes through the general error box, so there is no beep and the text is the failure's own
  // message.
  EXPECT_EQ(exchange.Trace(), QStringList({"general Cannot open file /proc/self/mem"}));
  EXPECT_EQ(window.EditorBytes(), "");
  EXPECT_TRUE(window.isVisible());
}

TEST(WindowStartUp, NoArgumentsShowsAnEmptyWindow) {
  QFile::remove(DefaultSettingsPath());
  TScriptedUserExchange exchange;
  Tfrm_CText window(exchange);
  window.FormCreate({});
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(exchange.Trace().isEmpty());
  EXPECT_EQ(Named<QLabel>(window, "pan_Bytes")->text(), " 0 bytes");
  EXPECT_EQ(Named<QLabel>(window, "pan_TextType")->text(), " Normal Text");
}

TEST(WindowEnd, ClosingTheMainWindowEndsTheRunWhileAnotherWindowIsOpen) {
  QFile::remove(DefaultSettingsPath());
  TScriptedUserExchange exchange;
  auto window = std::make_unique<Tfrm_CText>(exchange);
  window->FormCreate({});
  QWidget otherWindow;  // like the help window: top-level and of no window of ours
  otherWindow.show();
  bool endedByTheTimeout = false;
  QTimer timeout;
  timeout.setSingleShot(true);
  // If the window's close does not end the loop, the timer ends it after 10 seconds with 1, so the
  // test fails instead of hanging.
  QObject::connect(&timeout, &QTimer::timeout, [&] {
    endedByTheTimeout = true;
    QCoreApplication::exit(1);
  });
  timeout.start(10000);
  QTimer::singleShot(0, window.get(), [&] { window->close(); });
  // The loop must end with 0, the way the window's close ends it, even with another window still
  // open.
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(endedByTheTimeout);
  // A request to quit still waiting would end the next tests' modal loops at once.
  QCoreApplication::removePostedEvents(nullptr, QEvent::Quit);
  // Destroying the window writes the settings file checked below.
  window.reset();
  // Nothing was asked about the text, and the settings were written as the window went.
  EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();
  EXPECT_TRUE(QFile::exists(DefaultSettingsPath()));
}

TEST(WindowEnd, ARefusedSettingsWriteAfterTheLoopEndedStaysUpUntilAnswered) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // A path below a regular file cannot be written, whoever runs the test.
  const QString blocker = folder.path() + "/plain-file";
  // An empty regular file; no path below it can be created.
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  TQtUserExchange exchange;  // the real general error box
  auto window = std::make_unique<Tfrm_CText>(exchange);
  // The settings path lies below the plain file, so writing the settings fails.
  window->SetSettingsPath(blocker + "/SHS.INI");
  window->show();
  QTimer::singleShot(0, window.get(), [&] { window->close(); });
  // Closing ends the event loop; the failed write comes later, as the window is destroyed.
  ASSERT_EQ(QCoreApplication::exec(), 0);

  // The box must wait for its answer: the end of the event loop may not close it.
  QString shown;
  // Runs once the box's own modal loop is going: it records the box's title and text, then presses
  // Return to answer it.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<TMessageDialog*>(QApplication::activeModalWidget());
    // With no modal box, shown stays empty and the check below fails.
    if (box == nullptr) return;
    shown = box->windowTitle() + u'|' + box->Text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  // Destroying the window shows the box here and waits until the timer answers it.
  window.reset();
  QCoreApplication::processEvents();
  // The text names only the file, SHS.INI, not its full path.
  EXPECT_EQ(shown, "Shroudscript|Unable to write to SHS.INI.");
}

// ---- Failures that escape a handler ------------------------------------------------------------

class TThrower : public QObject {
 public:
  // Throws for QEvent::User; any other event is counted and then handed on.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("Cannot open file thrown.txt");
    ++handled;
    return QObject::event(event);
  }
  int handled = 0;
};

TEST(GeneralError, AFailureEscapingAnEventHandlerIsShownAndTheProgramGoesOn) {
  auto* app = qobject_cast<TApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  TScriptedUserExchange exchange;
  // Sends failures that escape event handlers to this scripted exchange, whose trace shows them as
  // "general" entries.
  const TErrorBoxExchange errors(*app, exchange);
  TThrower thrower;
  QEvent failing(QEvent::User);
  // Sent directly: the failure is caught and traced with its message, and sendEvent returns
  // normally.
  QCoreApplication::sendEvent(&thrower, &failing);
  EXPECT_EQ(exchange.Trace(), QStringList({"general Cannot open file thrown.txt"}));

  // Posted events run through the event loop the same way, and the loop goes on.
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  // A normal event posted after the failing one.
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
  QCoreApplication::processEvents();
  EXPECT_EQ(exchange.Trace(),
            QStringList({"general Cannot open file thrown.txt", "general Cannot open file thrown.txt"}));
  // handled is 1, so the second posted event still ran after the first one threw.
  EXPECT_EQ(thrower.handled, 1);
}

TEST(GeneralError, AFailureInAMenuCommandIsShownAndTheWindowGoesOn) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // A path below a regular file cannot be created, whoever runs the test.
  const QString blocker = folder.path() + "/plain-file";
  QFile file(blocker);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The target lies below the plain file, so the save cannot create it.
  const QString target = blocker + "/saved.txt";

  QFile::remove(DefaultSettingsPath());
  TScriptedUserExchange exchange;
  Tfrm_CText window(exchange);
  window.SetEditorBytes("keep me");
  // The scripted save dialog accepts target.
  exchange.fileAnswers.push_back({true, target, 1});
  Named<QAction>(window, "SaveFileAs1")->trigger();
  // The save dialog comes first, then the creation failure reaches the general error box with the
  // full path.
  EXPECT_EQ(exchange.Trace(), QStringList({"file Save File", "general Cannot create file " + target}));
  // The failed save leaves the text unchanged.
  EXPECT_EQ(window.EditorBytes(), "keep me");

  // The window still answers its commands.
  exchange.Clear();
  Named<QAction>(window, "SelectAll1")->trigger();
  // A refreshed count, so the command ran after the failure.
  EXPECT_EQ(Named<QLabel>(window, "pan_Bytes")->text(), " 7 bytes, 7 bytes selected");
}

}  // namespace
}  // namespace shs::ui
