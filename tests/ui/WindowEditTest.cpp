// The main window's editing commands driven as a user drives them: their refusals, the
// clipboard, drags, undo and the keys that insert line breaks and tabs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <functional>
#include <string>
#include <utility>

#include "WindowFixture.h"

namespace shs::ui {
namespace {

using namespace test;

// ---- Editing commands -----------------------------------------------------------------------

TEST_F(WindowTest, EditingCommandsRefuseWithTheirMessageAndChangeNothing) {
  struct Row {
    const char* name;
    std::string text;
    const char* item;
    QString message;
  };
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
  QGuiApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
  exchange.clipboardHasText = false;
  for (const Row& row : rows) {
    MakeWindow();
    W().SetEditorBytes(row.text);
    const QString bytesBefore = Bytes();
    exchange.Clear();
    exchange.AnswerMessages({mrOk});
    Item(row.item)->trigger();
    EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", row.message})) << row.name;
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;
    EXPECT_EQ(Editor().textCursor().position(), 0) << row.name;
    EXPECT_EQ(Bytes(), bytesBefore) << row.name;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "on the clipboard") << row.name;
  }
}

TEST_F(WindowTest, ClipboardCommandsActOnTheSelection) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  W().SetEditorBytes("hello world");

  Select(0, 5);
  Item("Copy1")->trigger();
  EXPECT_EQ(clipboard.text(), "hello");
  EXPECT_EQ(Text(), "hello world");

  Select(0, 6);
  Item("Cut1")->trigger();
  EXPECT_EQ(clipboard.text(), "hello ");
  EXPECT_EQ(Text(), "world");
  EXPECT_EQ(Bytes(), " 5 bytes");

  // Delete leaves the clipboard alone.
  Select(0, 3);
  Item("Delete1")->trigger();
  EXPECT_EQ(Text(), "ld");
  EXPECT_EQ(clipboard.text(), "hello ");
  EXPECT_EQ(Bytes(), " 2 bytes");

  Select(2, 2);
  Item("Paste1")->trigger();
  EXPECT_EQ(Text(), "ldhello ");
  EXPECT_EQ(Bytes(), " 8 bytes");

  // A line break in the selection: two bytes in the count, both gone with the cut and both on
  // the clipboard.
  W().SetEditorBytes("ab\r\ncd");
  Select(1, 3);
  Q_EMIT Editor().keyReleased();
  EXPECT_EQ(Bytes(), " 6 bytes, 3 bytes selected");
  Item("Cut1")->trigger();
  EXPECT_EQ(Text(), "acd");
  EXPECT_EQ(clipboard.text(), "b\r\n");
  EXPECT_EQ(Bytes(), " 3 bytes");

  // Pasting over a selection replaces it; a clipboard line break becomes CR LF.
  clipboard.setText(QStringLiteral("X\r\nY"));
  Item("SelectAll1")->trigger();
  Item("Paste1")->trigger();
  EXPECT_EQ(Text(), "X\r\nY");
  ExpectNothingAsked();
}

TEST_F(WindowTest, PastedTextEndsAtItsFirstZeroCharacterAsALoadedFileDoes) {
  // A zero byte in the editor's text would be encrypted, and decrypting cuts there.
  QClipboard& clipboard = *QGuiApplication::clipboard();
  struct Row {
    const char* name;
    QString clipboard;
    std::string text;
  };
  const Row rows[] = {
      {"zero inside", QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"), "[ab]"},
      {"zero first", QChar(u'\0') + QStringLiteral("cd"), "[]"},
      {"no zero", QStringLiteral("a\nb"), "[a\r\nb]"},
  };
  for (const Row& row : rows) {
    W().SetEditorBytes("[]");
    Select(1, 1);
    clipboard.setText(row.clipboard);
    Item("Paste1")->trigger();
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;
    EXPECT_EQ(Bytes().toStdString(), " " + std::to_string(row.text.size()) + " bytes") << row.name;
  }
  ExpectNothingAsked();
}

TEST_F(WindowTest, AByteOrderMarkAtTheStartOfPastedTextIsKept) {
  // Another program's text reaches the clipboard as UTF-8 bytes; text set in the program as
  // characters. Either way the mark is pasted, and a mark alone is text to paste.
  QClipboard& clipboard = *QGuiApplication::clipboard();
  const QByteArray mark = QByteArrayLiteral("\xEF\xBB\xBF");
  struct Row {
    const char* name;
    std::function<void()> fill;
    std::string text;
  };
  const auto asBytes = [&](const char* format, const QByteArray& bytes) {
    return [&clipboard, format, bytes] {
      auto* data = new QMimeData;
      data->setData(QString::fromLatin1(format), bytes);
      clipboard.setMimeData(data);
    };
  };
  const Row rows[] = {
      {"bytes as text/plain", asBytes("text/plain", mark + "hello"), "[\xEF\xBB\xBFhello]"},
      {"bytes with a line feed", asBytes("text/plain", mark + "a\nb"),
       "[\xEF\xBB\xBF"
       "a\r\nb]"},
      {"a mark alone", asBytes("text/plain", mark), "[\xEF\xBB\xBF]"},
      {"characters", [&] { clipboard.setText(QChar(0xFEFF) + QStringLiteral("hi")); }, "[\xEF\xBB\xBFhi]"},
      {"a mark inside stays one", asBytes("text/plain", "x" + mark + "y"), "[x\xEF\xBB\xBFy]"},
  };
  for (const Row& row : rows) {
    W().SetEditorBytes("[]");
    Select(1, 1);
    row.fill();
    exchange.Clear();
    Item("Paste1")->trigger();
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;
    EXPECT_EQ(exchange.Trace(), QStringList()) << row.name << ": nothing refused";
  }
}

TEST_F(WindowTest, CopyCutAndDragCarryTheSelectedCharactersAsPlainTextOnly) {
  W().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QClipboard& clipboard = *QGuiApplication::clipboard();
  // Drags from inside the selection and returns the formats and the text the drag offers.
  // The editor makes the drag's data; this platform ends the drag at once and leaves the drag
  // object on the viewport.
  const auto dragged = [&]() -> std::pair<std::string, std::string> {
    QWidget* viewport = Editor().viewport();
    qDeleteAll(viewport->findChildren<QDrag*>());
    QTextCursor inside = Editor().textCursor();
    inside.setPosition(std::min(inside.anchor(), inside.position()) + 1);
    const QPoint from = Editor().cursorRect(inside).center();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    const QPointF to = from + QPoint(60, 40);
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    const QList<QDrag*> drags = viewport->findChildren<QDrag*>();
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
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;

    Select(row.anchor, row.position);
    Item("Copy1")->trigger();
    EXPECT_EQ(clipboard.mimeData()->formats().join(u' ').toStdString(), "text/plain") << row.name;
    EXPECT_EQ(clipboard.text().toStdString(), row.selected) << row.name;
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;

    clipboard.clear();
    Item("Cut1")->trigger();
    EXPECT_EQ(clipboard.mimeData()->formats().join(u' ').toStdString(), "text/plain") << row.name;
    EXPECT_EQ(clipboard.text().toStdString(), row.selected) << row.name;
    EXPECT_EQ(W().EditorBytes(), row.afterCut) << row.name;

    // Pasted back, the clipboard gives the text that was cut.
    Item("Paste1")->trigger();
    EXPECT_EQ(W().EditorBytes(), row.text) << row.name;
  }
  ExpectNothingAsked();
}

TEST_F(WindowTest, SelectAllOnAnEmptyEditorSaysNothing) {
  Item("SelectAll1")->trigger();
  EXPECT_EQ(Bytes(), " 0 bytes");
  ExpectNothingAsked();
}

TEST_F(WindowTest, UndoIsOneStepThatASecondUndoTakesBack) {
  QTest::keyClicks(&Editor(), "hello");
  const QStringList afterTyping = {"hello", "", "hello", ""};
  for (int i = 1; i < afterTyping.size(); ++i) {
    Item("Undo1")->trigger();
    EXPECT_EQ(Text(), afterTyping[i]) << "Undo " << i;
    EXPECT_TRUE(Button("btn_Undo")->isEnabled()) << "Undo " << i;
    EXPECT_EQ(Bytes(), QStringLiteral(" %1 bytes").arg(afterTyping[i].size())) << "Undo " << i;
  }

  // A new edit after an Undo is what the next Undo takes back.
  QTest::keyClicks(&Editor(), "ab");
  Item("Undo1")->trigger();
  EXPECT_EQ(Text(), "");
  Item("Undo1")->trigger();
  EXPECT_EQ(Text(), "ab");

  // Cut, then Undo twice.
  W().SetEditorBytes("one two");
  Select(3, 7);
  Item("Cut1")->trigger();
  Item("Undo1")->trigger();
  EXPECT_EQ(Text(), "one two");
  Item("Undo1")->trigger();
  EXPECT_EQ(Text(), "one");
  ExpectNothingAsked();

  // Setting the whole text empties the history.
  W().SetEditorBytes("new");
  exchange.AnswerMessages({mrOk});
  Item("Undo1")->trigger();
  EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", kUndoMessage}));
  EXPECT_FALSE(Button("btn_Undo")->isEnabled());
}

TEST_F(WindowTest, KeysInsertLineBreaksAndTabs) {
  QTest::keyClicks(&Editor(), "a");
  QTest::keyClick(&Editor(), Qt::Key_Return);
  QTest::keyClicks(&Editor(), "b");
  QTest::keyClick(&Editor(), Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&Editor(), "c");
  QTest::keyClick(&Editor(), Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(&Editor(), Qt::Key_Tab);
  EXPECT_EQ(W().EditorBytes(), "a\r\nb\r\nc\r\n\t");
  EXPECT_EQ(Bytes(), " 10 bytes");
}

}  // namespace
}  // namespace shs::ui
