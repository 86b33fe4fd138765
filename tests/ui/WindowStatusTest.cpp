// The main window's status panels and button states as the editor changes, which commands
// refresh them themselves, word wrap and the editor's lines, and the editor's bytes.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "WindowFixture.h"

namespace shs::ui {
namespace {

using namespace test;

// ---- Status panels ---------------------------------------------------------------------------

TEST_F(WindowTest, StatusPanelsAndButtonsFollowTheEditor) {
  // Button names as EnabledButtons returns them, with the "btn_" prefix cut off. Whole lists are
  // compared, so every list here keeps one fixed order. always is what an empty editor with
  // nothing to undo leaves enabled.
  const QStringList always = {"New", "Open", "Paste"};
  // Text in the editor but no selection and no undo history: Save, Select All, Encrypt and Decrypt
  // come on, while Cut, Copy and Delete stay off.
  const QStringList withText = {"New", "Open", "Save", "Paste", "SelectAll", "Encrypt", "Decrypt"};
  // A selection adds Cut, Copy and Delete, each at its own place in the fixed order.
  const QStringList withSelection = {"New",   "Open",      "Save",   "Cut",     "Copy",
                                     "Paste", "SelectAll", "Delete", "Encrypt", "Decrypt"};
  // Takes the list by value and returns the copy with name inserted at index at. plus(withText,
  // "Undo", 5) puts Undo after SelectAll and before Encrypt, which is where the fixed order has
  // it.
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
  // Counts follow the bytes as written. "UTF-8 bytes" is 2 for the accented e, 2 for the CR LF and
  // 3 for the euro sign, 7 in all. "two marker lines" is 6 + 17 + 7 + 8 = 38. Encrypted Text needs
  // two lines that start exactly with "ShS/". One such line leaves Normal Text, and so do another
  // letter case or a leading blank.
  const Row rows[] = {
      {"empty", [](WindowTest&) {}, " 0 bytes", " Normal Text", always},
      {"one character typed", [](WindowTest& t) { QTest::keyClicks(&t.Editor(), "a"); }, " 1 byte",
       " Normal Text", plus(withText, "Undo", 5)},
      {"one line break typed", [](WindowTest& t) { QTest::keyClick(&t.Editor(), Qt::Key_Return); },
       " 2 bytes", " Normal Text", plus(withText, "Undo", 5)},
      {"typed and deleted again",
       [](WindowTest& t) {
         // Two characters typed and both removed with Backspace. The count is back to 0 and the
         // text buttons go off, but Undo stays on because the edits are still in the history.
         QTest::keyClicks(&t.Editor(), "ab");
         QTest::keyClick(&t.Editor(), Qt::Key_Backspace);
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
         t.Item("SelectAll1")->trigger();
       },
       " 5 bytes, 5 bytes selected", " Normal Text", withSelection},
      {"one byte of one selected with the keyboard",
       [](WindowTest& t) {
         t.W().SetEditorBytes("x");
         // From the caret at position 0, Shift+Right selects the single character, and both counts
         // use the singular "byte".
         QTest::keyClick(&t.Editor(), Qt::Key_Right, Qt::ShiftModifier);
       },
       " 1 byte, 1 byte selected", " Normal Text", withSelection},
      {"a selected line break counts two",
       [](WindowTest& t) {
         t.W().SetEditorBytes("ab\r\ncd");
         // Right moves the caret past 'a'. The three Shift+Right then take 'b', the line break and
         // 'c', which count 1 + 2 + 1 = 4 bytes because the break is written as CR LF.
         QTest::keyClick(&t.Editor(), Qt::Key_Right);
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
  // MakeWindow comes before each row's setup, so every expected list assumes an empty window with
  // no undo history.
  for (const Row& row : rows) {
    MakeWindow();
    row.setup(*this);
    EXPECT_EQ(Bytes(), row.bytes) << row.name;
    EXPECT_EQ(TextType(), row.type) << row.name;
    EXPECT_EQ(EnabledButtons(), row.enabled) << row.name;
  }
  // None of the setups may raise a message; a refusal in any row would show here.
  ExpectNothingAsked();
}

TEST_F(WindowTest, MouseMovesRefreshTheSelectionCountWithOrWithoutAButton) {
  W().show();
  W().SetEditorBytes("hello world");
  QWidget* viewport = Editor().viewport();
  // A point one pixel right of the caret rectangle's left edge at position, at its vertical
  // middle, so the mouse lands on that character boundary.
  auto pointAt = [&](int position) {
    QTextCursor cursor(Editor().document());
    cursor.setPosition(position);
    const QRect rect = Editor().cursorRect(cursor);
    return QPoint(rect.left() + 1, rect.center().y());
  };
  // The left button stays held through the moves, so the count must update during the drag and not
  // only at release.
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, pointAt(0));
  QTest::mouseMove(viewport, pointAt(3));
  EXPECT_EQ(Bytes(), " 11 bytes, 3 bytes selected");
  QTest::mouseMove(viewport, pointAt(5));
  EXPECT_EQ(Bytes(), " 11 bytes, 5 bytes selected");
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, pointAt(5));

  // A selection made without an event of its own shows at the next movement of the mouse.
  Select(0, 11);
  // Select changes the selection with no mouse or key event, so the caption still shows the 5
  // bytes from the drag.
  EXPECT_EQ(Bytes(), " 11 bytes, 5 bytes selected");
  // A move with no button pressed is enough to bring the caption up to all 11 bytes.
  QTest::mouseMove(viewport, pointAt(2));
  EXPECT_EQ(Bytes(), " 11 bytes, 11 bytes selected");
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
  // Builds a row command that only triggers the named menu item.
  const auto trigger = [](const char* item) { return [item](WindowTest& t) { t.Item(item)->trigger(); }; };
  // Builds a row command for a refused item. It scripts one OK answer for the error message, and
  // the first traced entry must be the beep, which shows the command refused instead of acting.
  const auto refused = [](const char* item) {
    return [item](WindowTest& t) {
      t.exchange.AnswerMessages({mrOk});
      t.Item(item)->trigger();
      EXPECT_EQ(t.exchange.Trace().value(0), "beep 16") << t.Item(item)->objectName().toStdString();
    };
  };
  // Builds a row command that scripts one accepted colour answer with the given colour, then
  // triggers the item.
  const auto picks = [](const char* item, QColor colour) {
    return [item, colour](WindowTest& t) {
      t.exchange.AnswerColors({{true, colour}});
      t.Item(item)->trigger();
    };
  };
  // Each refused row sets up what makes its command refuse. Cut, Copy, Delete, Save File As and
  // Encrypt get an empty editor. Paste gets text, since the exchange reports no clipboard text.
  // Undo gets text too, since setting it leaves nothing to undo.
  const Row rows[] = {
      {"New", "", trigger("New1"), true},
      {"Select All", "abc", trigger("SelectAll1"), true},
      {"Undo", "",
       [](WindowTest& t) {
         // Typing refreshes the caption itself, so it is overwritten again after the typing.
         // Without that, the typing's own refresh would let the Undo row pass.
         QTest::keyClicks(&t.Editor(), "ab");
         Named<QLabel>(t.W(), "pan_Bytes")->setText("unrefreshed");
         t.Item("Undo1")->trigger();
       },
       true},
      {"Copy", "abc", trigger("Copy1"), false},
      {"Save File As", "abc",
       [&folder](WindowTest& t) {
         // The scripted save dialog accepts a file inside the temporary folder, so the save
         // succeeds and only its effect on the caption is judged.
         t.exchange.fileAnswers.push_back({true, folder.filePath("saved.txt"), 1});
         t.Item("SaveFileAs1")->trigger();
       },
       false},
      {"Word Wrap", "abc", trigger("WordWrap1"), false},
      {"Font", "abc",
       [](WindowTest& t) {
         // One accepted font answer with a point size of 14.
         t.exchange.AnswerFonts({{.pointSize = 14}});
         t.Item("Font1")->trigger();
       },
       false},
      {"Text Color", "abc", picks("TextColor1", Qt::red), false},
      {"Background Color", "abc", picks("BackgroundColor1", Qt::yellow), false},
      {"Cut refused", "", refused("Cut1"), false},
      {"Copy refused", "", refused("Copy1"), false},
      {"Delete refused", "", refused("Delete1"), false},
      {"Paste refused", "abc", refused("Paste1"), false},
      {"Undo refused", "abc", refused("Undo1"), false},
      {"Save File As refused", "", refused("SaveFileAs1"), false},
      {"Encrypt refused", "", refused("Encrypt1"), false},
      {"New answered No", "abc",
       [](WindowTest& t) {
         // With text in the editor, New is answered No, and it must then leave the caption as it
         // found it.
         t.exchange.AnswerMessages({mrNo});
         t.Item("New1")->trigger();
       },
       false},
  };
  // Makes Paste refuse in its row whatever the real clipboard holds.
  exchange.clipboardHasText = false;
  for (const Row& row : rows) {
    MakeWindow();
    // Cleared per row so that refused reads this row's first traced entry with value(0).
    exchange.Clear();
    W().SetEditorBytes(row.text);
    // This selection is what lets Copy act in its row instead of refusing.
    if (!row.text.empty()) Select(0, 2);  // a selection that no event has reported yet
    // A caption that RefreshStatus would always rewrite.
    Named<QLabel>(W(), "pan_Bytes")->setText("unrefreshed");
    row.command(*this);
    // A refresh shows only as a changed caption; on a mismatch the row's name and the caption
    // found are printed.
    EXPECT_EQ(Bytes() != "unrefreshed", row.refreshes) << row.name << ": " << Bytes().toStdString();
  }
}

// ---- Word wrap and the editor's lines --------------------------------------------------------

TEST_F(WindowTest, WordWrapFlipsTheDisplayOnlyAndKeepsCaretSelectionAndUndo) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The settings go to a file in the temporary folder, which is read back at the end.
  W().SetSettingsPath(folder.filePath("SHS.INI"));
  W().show();
  const std::string text = "first line that is long enough to wrap in a narrow window\r\nsecond";
  // The text is set without its last character, and that character is then typed. Setting the text
  // leaves no history, so the typed "d" is the one undoable edit.
  W().SetEditorBytes(text.substr(0, text.size() - 1));
  // Ctrl+End puts the caret after "secon", so the typed "d" completes "second".
  QTest::keyClick(&Editor(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&Editor(), "d");
  // Positions 6 to 10 select "line" in the first line. Every toggle must keep this anchor and this
  // position.
  Select(6, 10);
  // Counts textChanged across the toggles; a change of wrap must not count as an edit.
  QSignalSpy changes(&Editor(), &QPlainTextEdit::textChanged);
  const QString bytesCaption = Bytes();

  // Three toggles, on, off and on. After each one, the check mark, the wrap mode and the scroll
  // bars must agree, and the run ends with wrap on.
  for (const bool on : {true, false, true}) {
    Item("WordWrap1")->trigger();
    EXPECT_EQ(Item("WordWrap1")->isChecked(), on);
    EXPECT_EQ(W().WordWrapChecked(), on);
    EXPECT_EQ(Editor().lineWrapMode(), on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Without wrap the horizontal scroll bar is always shown and with wrap it is always hidden;
    // the vertical one stays shown either way.
    EXPECT_EQ(Editor().horizontalScrollBarPolicy(), on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Editor().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(W().EditorBytes(), text);
    EXPECT_EQ(Editor().textCursor().anchor(), 6);
    EXPECT_EQ(Editor().textCursor().position(), 10);
    EXPECT_TRUE(W().CanUndo());
    EXPECT_EQ(Bytes(), bytesCaption);
  }
  EXPECT_EQ(changes.count(), 0);
  ExpectNothingAsked();
  // The single Undo takes back the typed "d", which shows that the history survived the toggles.
  Item("Undo1")->trigger();
  EXPECT_EQ(W().EditorBytes(), text.substr(0, text.size() - 1));

  // The check mark is what the end of the run writes.
  window.reset();
  QFile written(folder.filePath("SHS.INI"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // WordWrap=1 must stand on a line of its own, matching the last toggle.
  EXPECT_TRUE(written.readAll().contains("\nWordWrap=1\n"));
}

TEST_F(WindowTest, WithWordWrapTheDisplayLinesAreTheEditorsLines) {
  W().show();
  // Each marker is too long for the rest of its display line, so the wrap puts it at the
  // start of the next one.
  const QString word(40, u'a');
  // The line holds two of these markers, "ShS/" with a blank, each after a 40-character word and a
  // blank.
  const QString marker = QStringLiteral("ShS/ ");
  const QString line = word + u' ' + marker + word + u' ' + word + u' ' + marker + word;
  W().SetEditorBytes(line.toStdString());
  // The width of 42 'a' characters. One word and its blank fit on a display line; a word plus the
  // 5-character marker does not.
  const int fits = QFontMetrics(Editor().font()).horizontalAdvance(word + QStringLiteral("aa"));
  // What the window adds around the text: the document margin on both sides, plus the window's
  // width less the viewport's.
  const int margins = 2 * static_cast<int>(Editor().document()->documentMargin()) + W().width() -
                      Editor().viewport()->width();
  // Makes the text area exactly fits wide. With wrap, the display lines then run word, marker,
  // word, word, marker, word, and two of them start with "ShS/".
  W().resize(fits + margins, W().height());
  QCoreApplication::processEvents();
  // Without wrap this is one editor line beginning with 'a', so no line starts with a marker.
  EXPECT_FALSE(W().IsEncryptedText());
  EXPECT_EQ(TextType(), " Normal Text");

  Item("WordWrap1")->trigger();
  QCoreApplication::processEvents();
  // With wrap the check goes by display lines, and two of them now start with the marker.
  EXPECT_TRUE(W().IsEncryptedText());
  // Word Wrap refreshes nothing; the next movement of the mouse does.
  EXPECT_EQ(TextType(), " Normal Text");
  // Any mouse movement over the viewport refreshes the type panel.
  QTest::mouseMove(Editor().viewport(), QPoint(5, 5));
  EXPECT_EQ(TextType(), " Encrypted Text");

  // A wider window puts the markers back inside their line.
  W().resize(4 * fits, W().height());
  // At four times fits, the 173-character line breaks only before its last word, so no marker
  // starts a display line.
  QCoreApplication::processEvents();
  EXPECT_FALSE(W().IsEncryptedText());
  Item("WordWrap1")->trigger();
  // With wrap off it is a single editor line again, still not encrypted.
  EXPECT_FALSE(W().IsEncryptedText());
}

// ---- The editor's bytes -----------------------------------------------------------------------

TEST_F(WindowTest, EditorBytesKeepEveryCharacterAndWriteBreaksAsCrLf) {
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  };
  // A lone CR and a lone LF each become CR LF, and LF followed by CR is two breaks: "a\n\rb" gives
  // "a\r\n\r\nb". Every other character, the byte-order mark included, passes through unchanged.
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
    // Typing first leaves text and an undo history. Each row, the empty one too, then checks that
    // setting the bytes emits textChanged, puts the caret at 0 and empties the history.
    QTest::keyClicks(&Editor(), "typed");
    QSignalSpy changes(&Editor(), &QPlainTextEdit::textChanged);
    W().SetEditorBytes(row.in);
    EXPECT_EQ(W().EditorBytes(), row.out) << row.name;
    // The count must equal the length of the bytes returned: 10 for "a\r\nb\r\nc\r\nd".
    EXPECT_EQ(W().EditorByteCount(), static_cast<std::int64_t>(row.out.size())) << row.name;
    EXPECT_GE(changes.count(), 1) << row.name;
    EXPECT_EQ(Editor().textCursor().position(), 0) << row.name;
    EXPECT_FALSE(Editor().textCursor().hasSelection()) << row.name;
    EXPECT_FALSE(W().CanUndo()) << row.name;
  }

  // Characters typed or pasted as they stand: a no-break space and a line separator.
  W().SetEditorBytes("");
  // Inserted as the editor's own text, the way typing or pasting puts it there, not through
  // SetEditorBytes.
  Editor().insertPlainText(QStringLiteral("x\u00a0y\u2028z"));
  EXPECT_EQ(W().EditorBytes(), "x\xC2\xA0y\xE2\x80\xA8z");
  // The count is 1 + 2 + 1 + 3 + 1 = 8: the no-break space takes two UTF-8 bytes and the line
  // separator three, and neither becomes a line break.
  EXPECT_EQ(Bytes(), " 8 bytes");
}

}  // namespace
}  // namespace shs::ui
