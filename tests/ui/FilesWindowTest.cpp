// The window's file commands (New, Open File, Save File As, dropped files, Exit), driven
// through the menu items with a scripted user exchange.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FilesWindowFixture.h"
#include "tests/support/BlockFixtures.h"
#include "ui/platform/TextFile.h"

namespace shs::ui {
namespace {

using namespace test;
using namespace std::string_literals;

// ---- New -----------------------------------------------------------------------------------

TEST_F(FilesWindowTest, NewOnAnEmptyEditorAsksNothing) {
  // The spy counts textChanged from here on. With the editor still empty, New must neither ask,
  // nor emit a change, nor move the status off " 0 bytes".
  QSignalSpy changes(&Editor(), &QPlainTextEdit::textChanged);
  Item("New1")->trigger();
  ExpectNothingAsked();
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(Bytes(), " 0 bytes");
}

TEST_F(FilesWindowTest, NewAsksBeforeClearing) {
  struct Row {
    int answer;
    bool cleared;
  };
  // Each row starts from its own fresh window through Open(), so the Yes row's cleared editor and
  // lost undo cannot leak into the No row.
  for (const Row row : {Row{mrYes, true}, Row{mrNo, false}}) {
    Open();
    Type(&Editor(), "hello");
    // A selection from 1 to 3 lets the No row check that the caret reads "1-3" (anchor 1, position
    // 3) after the question, not just that the text stayed.
    Select(1, 3);
    // The typing left nothing in the exchange, but clearing here makes the Trace below hold New's
    // exchange and nothing else.
    exchange.Clear();
    exchange.AnswerMessages({row.answer});
    QSignalSpy changes(&Editor(), &QPlainTextEdit::textChanged);
    Item("New1")->trigger();
    EXPECT_EQ(exchange.Trace(), (QStringList{"beep 32", "Confirm [Yes No] Clear text for new document?"}));
    // Even when Yes empties the editor, no textChanged reaches the spy, so clearing goes around
    // the editor's change signal.
    EXPECT_EQ(changes.count(), 0) << "no change event either way";
    // Yes also drops the undo history and disables the Undo button; No keeps the text, the
    // selection and the undo step.
    if (row.cleared) {
      EXPECT_EQ(window->EditorBytes(), "");
      EXPECT_FALSE(window->CanUndo());
      EXPECT_EQ(Bytes(), " 0 bytes");
      EXPECT_FALSE(Button("btn_Undo")->isEnabled());
    } else {
      EXPECT_EQ(window->EditorBytes(), "hello");
      EXPECT_EQ(Caret(), "1-3");
      EXPECT_TRUE(window->CanUndo());
    }
  }
}

// ---- Open File and loading ------------------------------------------------------------------

TEST_F(FilesWindowTest, OpenDialogRequestAndKeptFilter) {
  WriteAll(Path("a.txt"), "a");
  // The first dialog ends in OK with filter 2, the second is cancelled with filter 1, and the
  // third takes the default result, which acts as a cancel.
  exchange.fileAnswers = {Chosen(Path("a.txt"), 2), TFileDialogResult{false, "", 1}, TFileDialogResult{}};
  // Three requests in a row, so the second shows the filter the first kept, and the third shows
  // that the cancelled second did not store its filter 1.
  for (int i = 0; i < 3; ++i) Item("OpenFile1")->trigger();
  ASSERT_EQ(exchange.fileRequests.size(), 3u);
  const TFileDialogRequest& first = exchange.fileRequests[0];
  EXPECT_EQ(first.mode, TFileDialogRequest::TMode::Open);
  EXPECT_EQ(first.title, "Open File");
  EXPECT_EQ(first.filters, (QStringList{"Shroudscript (*.shs)", "Text (*.txt)", "All Files (*.*)"}));
  EXPECT_EQ(first.defaultSuffix, "shs");
  EXPECT_EQ(first.filterIndex, 0);
  EXPECT_EQ(exchange.fileRequests[1].filterIndex, 2) << "the filter confirmed with OK";
  EXPECT_EQ(exchange.fileRequests[2].filterIndex, 2) << "a cancelled dialog's filter is not kept";
  // Only the first dialog chose a file, so "a" is the whole text.
  EXPECT_EQ(window->EditorBytes(), "a");
}

TEST_F(FilesWindowTest, OpenAsksOnlyAfterAFileWasChosenAndOnlyWithText) {
  WriteAll(Path("new.txt"), "from the file");
  Type(&Editor(), "typed");
  // Cancelled dialog: no question.
  exchange.fileAnswers = {TFileDialogResult{}};
  // The default result is a cancelled dialog, so the trace holds only the file request and no
  // confirm box, even though the editor has text.
  Item("OpenFile1")->trigger();
  EXPECT_EQ(exchange.Trace(), QStringList{"file Open File"});

  // No keeps text and undo; Yes loads.
  for (const int answer : {mrNo, mrYes}) {
    exchange.Clear();
    exchange.fileAnswers = {Chosen(Path("new.txt"))};
    exchange.AnswerMessages({answer});
    Item("OpenFile1")->trigger();
    EXPECT_EQ(exchange.Trace(),
              (QStringList{"file Open File", "beep 32",
                           "Confirm [Yes No] Replace existing text with the contents of the "
                           "selected file?"}));
  }
  EXPECT_EQ(window->EditorBytes(), "from the file");

  // With an empty editor the file loads without a question.
  Open();
  exchange.Clear();
  exchange.fileAnswers = {Chosen(Path("new.txt"))};
  Item("OpenFile1")->trigger();
  EXPECT_EQ(exchange.Trace(), QStringList{"file Open File"});
  EXPECT_EQ(window->EditorBytes(), "from the file");
}

// Each row traces how a file's bytes become editor bytes. Every line break, alone or paired, ends
// up as CRLF, so "one\ntwo\n" (8 bytes) shows as "one\r\ntwo\r\n" and the status reads " 10
// bytes". "CR CR LF" and "LF CR" both give two breaks. A lone 0xE9 becomes the two bytes C3 A9,
// valid UTF-8 stays byte for byte, and a leading order mark is kept, so 3 + 6 + 2 gives " 11
// bytes".
TEST_F(FilesWindowTest, LoadedFilesAsTheEditorHoldsThem) {
  struct Row {
    const char* what;
    std::string file;
    std::string editor;
    std::string status;
    bool warned = false;  // a warning follows (WhatALoadedFileCouldNotGive... says which)
  };
  const Row rows[] = {
      {"LF", "one\ntwo\n", "one\r\ntwo\r\n", " 10 bytes"},
      {"lone CR", "one\rtwo", "one\r\ntwo", " 8 bytes"},
      {"CR CR LF", "a\r\r\nb", "a\r\n\r\nb", " 6 bytes"},
      {"LF CR", "a\n\rb", "a\r\n\r\nb", " 6 bytes"},
      {"zero byte", "before\0after"s, "before", " 6 bytes", true},
      {"invalid UTF-8", "caf\xE9\r\n", "caf\xC3\xA9\r\n", " 7 bytes"},
      {"UTF-8", "\xC2\xA0nbsp\xE2\x80\xA8sep", "\xC2\xA0nbsp\xE2\x80\xA8sep", " 12 bytes"},
      {"byte-order mark", "\uFEFFmarked\n", "\xEF\xBB\xBFmarked\r\n", " 11 bytes"},
  };
  for (const Row& row : rows) {
    // The window is made fresh and given "old", so every row meets the replace question and
    // answers Yes.
    Open();
    Type(&Editor(), "old");
    WriteAll(Path("in.txt"), row.file);
    exchange.fileAnswers = {Chosen(Path("in.txt"))};
    exchange.AnswerMessages({mrYes});
    // Warned rows also need an OK for the warning box that follows the load.
    if (row.warned) exchange.AnswerMessages({mrOk});
    Item("OpenFile1")->trigger();
    EXPECT_EQ(window->EditorBytes(), row.editor) << row.what;
    EXPECT_EQ(Bytes().toStdString(), row.status) << row.what;
    // After a load the caret sits at the start ("0-0"), and the load itself cannot be undone.
    EXPECT_EQ(Caret(), "0-0") << row.what;
    EXPECT_FALSE(window->CanUndo()) << row.what;
  }
}

TEST_F(FilesWindowTest, WhatALoadedFileCouldNotGiveIsSaidOnceTheTextIsPlaced) {
  // The sentence ends in two spaces because each row appends its own count sentence to it.
  const QString zero = "Warning [OK] The file holds a zero byte; the editor shows the text up to it.  ";
  const QString notUtf16 =
      "Warning [OK] The file begins with a UTF-16 byte-order mark but is not valid UTF-16.  Each part "
      "that could not be read shows as \uFFFD.";
  struct Row {
    const char* what;
    std::string file;
    std::string editor;
    QStringList trace;
  };
  // The counts are the bytes after the zero. For "before\0after" that is the 5 of "after", and for
  // "x\0y" the single "y", which switches to the singular. In UTF-16 the zero character is 2
  // bytes, so the remaining "b\0" counts as 2. In the last row the order mark FE FF comes first,
  // the unpaired DC 00 becomes U+FFFD (EF BF BD), and then the zero cuts off "\0b". That makes two
  // boxes, each with its own beep.
  const Row rows[] = {
      {"zero byte", "before\0after"s, "before", {"beep 48", zero + "5 bytes after it were left out."}},
      {"one byte after it", "x\0y"s, "x", {"beep 48", zero + "1 byte after it was left out."}},
      {"zero byte at the end",
       "end\0"s,
       "end",
       {"beep 48", "Warning [OK] The file ends with a zero byte, which was left out."}},
      {"UTF-16", "\xFF\xFEH\0i\0\n\0"s, "Hi\r\n", {}},
      {"UTF-16 zero character",
       "\xFF\xFE"
       "a\0\0\0b\0"s,
       "a",
       {"beep 48", zero + "2 bytes after it were left out."}},
      {"UTF-16 damaged, then cut",
       "\xFE\xFF\xDC\x00\0a\0\0\0b"s,
       "\xEF\xBF\xBD"
       "a",
       {"beep 48", notUtf16, "beep 48", zero + "2 bytes after it were left out."}},
  };
  // Every row runs twice, once through FormCreate with the file as a start-up argument and once
  // through Open File, and both ways must give the same text and warnings.
  for (const bool atStartUp : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + (atStartUp ? ", at start-up" : ", Open File"));
      Open();
      exchange.Clear();
      WriteAll(Path("in.txt"), row.file);
      // The expected trace holds one beep and one message per box, so half its length is the
      // number of OK answers to script.
      for (qsizetype box = 0; box < row.trace.size() / 2; ++box) exchange.AnswerMessages({mrOk});
      std::vector<std::string> editorAtMessages;
      exchange.onExchange = [&](const test::TExchangeRecord& record) {
        if (record.kind == test::TExchangeRecord::TKind::Message)
          editorAtMessages.push_back(window->EditorBytes());
      };
      if (atStartUp) {
        window->FormCreate({Path("in.txt")});
      } else {
        exchange.fileAnswers = {Chosen(Path("in.txt"))};
        Item("OpenFile1")->trigger();
      }
      // The hook captures this iteration's locals by reference, so it is removed before they go
      // out of scope.
      exchange.onExchange = nullptr;
      QStringList trace = exchange.Trace();
      // Only the Open File path asks for a file; dropping that entry lets both paths share one
      // expected trace.
      trace.removeAll("file Open File");
      EXPECT_EQ(trace, row.trace);
      EXPECT_EQ(window->EditorBytes(), row.editor);
      for (const std::string& shown : editorAtMessages)
        EXPECT_EQ(shown, row.editor) << "placed before the warning";
    }
  }
}

TEST_F(FilesWindowTest, FileEqualToTheTextChangesNothing) {
  WriteAll(Path("same.txt"), "line one\nline two");
  exchange.fileAnswers = {Chosen(Path("same.txt"))};
  Item("OpenFile1")->trigger();
  // Type and take it back, so there is an undo step and the text equals the file again.
  Editor().moveCursor(QTextCursor::End);
  Type(&Editor(), "x");
  QTest::keyClick(&Editor(), Qt::Key_Backspace);
  ASSERT_EQ(window->EditorBytes(), "line one\r\nline two");
  // Moving the caret off the end makes the later check show that the caret was left where it was,
  // not reset to "0-0" as a real load does.
  Editor().moveCursor(QTextCursor::Left);
  const QString caret = Caret();
  QSignalSpy changes(&Editor(), &QPlainTextEdit::textChanged);
  exchange.fileAnswers = {Chosen(Path("same.txt"))};
  exchange.AnswerMessages({mrYes});
  Item("OpenFile1")->trigger();
  // The file equals the text, so even after Yes there is no change signal, the caret stays, and
  // undo survives.
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(Caret(), caret);
  EXPECT_TRUE(window->CanUndo());

  // An empty file while the editor is empty: nothing happens either.
  Open();
  WriteAll(Path("empty.txt"), "");
  QSignalSpy quiet(&Editor(), &QPlainTextEdit::textChanged);
  exchange.fileAnswers = {Chosen(Path("empty.txt"))};
  Item("OpenFile1")->trigger();
  EXPECT_EQ(quiet.count(), 0);
}

TEST_F(FilesWindowTest, FileWithAByteOrderMarkReopensAndSavesUnchanged) {
  const std::string file = "\uFEFFfirst line\r\nsecond";
  WriteAll(Path("marked.txt"), file);
  exchange.fileAnswers = {Chosen(Path("marked.txt"))};
  Item("OpenFile1")->trigger();
  // The status counts the three order-mark bytes as well: 3 + 10 + 2 + 6 gives " 21 bytes".
  EXPECT_EQ(Bytes().toStdString(), " " + std::to_string(file.size()) + " bytes");

  // Reopened after an edit that was taken back: the text equals the file, so nothing changes.
  Editor().moveCursor(QTextCursor::End);
  Type(&Editor(), "x");
  QTest::keyClick(&Editor(), Qt::Key_Backspace);
  QSignalSpy changes(&Editor(), &QPlainTextEdit::textChanged);
  exchange.fileAnswers = {Chosen(Path("marked.txt"))};
  exchange.AnswerMessages({mrYes});
  Item("OpenFile1")->trigger();
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(window->CanUndo());

  // Saving over the same file gives back the original bytes, order mark included.
  exchange.fileAnswers = {Chosen(Path("marked.txt"))};
  Item("SaveFileAs1")->trigger();
  EXPECT_EQ(ReadAll(Path("marked.txt")), file);
}

TEST_F(FilesWindowTest, EmptyFileEmptiesAnEditorWithText) {
  WriteAll(Path("empty.txt"), "");
  Type(&Editor(), "text");
  exchange.fileAnswers = {Chosen(Path("empty.txt"))};
  exchange.AnswerMessages({mrYes});
  Item("OpenFile1")->trigger();
  EXPECT_EQ(window->EditorBytes(), "");
  EXPECT_EQ(Bytes(), " 0 bytes");
}

TEST_F(FilesWindowTest, LoadFailuresKeepTheText) {
  QDir().mkpath(Path("folder"));
  struct Row {
    QString file;
    QString message;
  };
  // The rows are a missing file, a folder, and /dev/zero, whose reads never run out. The first two
  // give "Cannot open file" and the third hits the size limit.
  const Row rows[] = {
      {Path("missing.txt"), "Cannot open file " + Path("missing.txt")},
      {Path("folder"), "Cannot open file " + Path("folder")},
      {"/dev/zero", "Text exceeds memo capacity"},
  };
  // The text is typed once. Every failure, in turn, must leave both "kept" and its undo step in
  // place.
  Type(&Editor(), "kept");
  for (const Row& row : rows) {
    exchange.Clear();
    exchange.fileAnswers = {Chosen(row.file)};
    exchange.AnswerMessages({mrYes});
    Item("OpenFile1")->trigger();
    // The error goes through the general error box and comes last, after the file request and the
    // confirm box.
    EXPECT_EQ(exchange.Trace().last(), "general " + row.message);
    EXPECT_EQ(window->EditorBytes(), "kept");
    EXPECT_TRUE(window->CanUndo());
  }
}

// Drags the file `path` onto the editor and drops it there, as a file manager does.
void DropFile(TCTextEdit& editor, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  data.setText(path);  // file managers offer the name as text too
  // The drag events go to the viewport, which is where a QPlainTextEdit takes drags and drops.
  QWidget* target = editor.viewport();
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // In a real drag, a drag enter that is not accepted would end the drag before any drop.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &dropped);
  EXPECT_TRUE(dropped.isAccepted());
}

TEST_F(FilesWindowTest, DroppedFileLoadsAsOpenFileLoads) {
  WriteAll(Path("dropped.txt"), "dropped\n");
  const auto drop = [&] { DropFile(Editor(), Path("dropped.txt")); };
  // An empty editor takes the dropped file without a question, and its LF becomes CRLF as Open
  // File does.
  drop();
  ExpectNothingAsked();
  EXPECT_EQ(window->EditorBytes(), "dropped\r\n");

  Type(&Editor(), "more");
  const std::string before = window->EditorBytes();
  exchange.AnswerMessages({mrNo});
  drop();
  EXPECT_EQ(exchange.Trace(), (QStringList{"beep 32",
                                           "Confirm [Yes No] Replace existing text with the contents of the "
                                           "selected file?"}));
  EXPECT_EQ(window->EditorBytes(), before) << "neither loaded nor the name pasted";
}

TEST_F(FilesWindowTest, ADroppedFileThatCannotBeReadGoesToTheGeneralErrorBox) {
  Type(&Editor(), "kept");
  exchange.Clear();
  exchange.AnswerMessages({mrYes});
  // Opens, but every read fails.
  DropFile(Editor(), QStringLiteral("/proc/self/mem"));
  EXPECT_EQ(exchange.Trace(), (QStringList{"beep 32",
                                           "Confirm [Yes No] Replace existing text with the contents of the "
                                           "selected file?",
                                           "general Cannot open file /proc/self/mem"}));
  EXPECT_EQ(window->EditorBytes(), "kept");
  EXPECT_TRUE(window->CanUndo());
}

// ---- Save File As ---------------------------------------------------------------------------

TEST_F(FilesWindowTest, SaveRefusesAnEmptyEditor) {
  // The OK answers the error box. Saving an empty editor is refused before any file dialog is
  // opened.
  exchange.AnswerMessages({mrOk});
  Item("SaveFileAs1")->trigger();
  EXPECT_EQ(exchange.Trace(), (QStringList{"beep 16", "Error [OK] There is no text that can be saved."}));
  EXPECT_TRUE(exchange.fileRequests.empty());
}

TEST_F(FilesWindowTest, SaveWritesTheBytesAsHeld) {
  struct Row {
    std::string loaded;
    int filter;
  };
  // The expected filter depends on the text. The row holding ShS/ lines is offered filter 0, and
  // the plain rows filter 1.
  const Row rows[] = {
      {"ends without a break", 1},
      {"ends with one\n", 1},
      {"a\xC2\xA0"
       "b\xE2\x80\xA8"
       "c\rd",
       1},
      {"before\r\nShS/0123/02/0/5\r\nABCD\r\nShS/0\r\nafter", 0},
  };
  for (const Row& row : rows) {
    Open();
    WriteAll(Path("in.txt"), row.loaded);
    // The two answers are used in order: the first by Open File, the second by Save File As.
    exchange.fileAnswers = {Chosen(Path("in.txt")), Chosen(Path("out.any"))};
    // Clearing the requests keeps index 1 pointing at this row's save dialog.
    exchange.fileRequests.clear();
    Item("OpenFile1")->trigger();
    Item("SaveFileAs1")->trigger();
    ASSERT_EQ(exchange.fileRequests.size(), 2u);
    const TFileDialogRequest& request = exchange.fileRequests[1];
    EXPECT_EQ(request.mode, TFileDialogRequest::TMode::Save);
    EXPECT_EQ(request.title, "Save File");
    EXPECT_EQ(request.defaultSuffix, "shs");
    EXPECT_EQ(request.filterIndex, row.filter) << row.loaded;
    const std::string saved = ReadAll(Path("out.any"));
    // The saved file equals the editor bytes, so "ends with one\n" is written as "ends with
    // one\r\n", with the CRLF the load made.
    EXPECT_EQ(saved, window->EditorBytes());
    EXPECT_EQ(" " + std::to_string(saved.size()) + " bytes", Bytes().toStdString());
  }
}

TEST_F(FilesWindowTest, SaveFailuresKeepTheOldFile) {
  Type(&Editor(), "new text");
  WriteAll(Path("old.txt"), "old text\r\n");
  WriteAll(Path("plain"), "x");

  // "plain" is a file, so nothing can be created under it, and the save fails at creation.
  exchange.fileAnswers = {Chosen(Path("plain/below.txt"))};
  Item("SaveFileAs1")->trigger();
  EXPECT_EQ(exchange.Trace().last(), "general Cannot create file " + Path("plain/below.txt"));

  // A window whose every write stops after three bytes.
  class TShortTarget : public TSaveTarget {
   public:
    // The real atomic target does all the work, and this wrapper only caps each Write at 3 bytes,
    // so writing "new text" (8 bytes) comes up short.
    explicit TShortTarget(const QString& name) : fInner(MakeAtomicSaveTarget(name)) {}
    bool Open() override { return fInner->Open(); }
    qint64 Write(const char* data, qint64 size) override {
      return fInner->Write(data, std::min<qint64>(size, 3));
    }
    bool Commit() override { return fInner->Commit(); }

   private:
    std::unique_ptr<TSaveTarget> fInner;
  };
  // This replaces the test's window with one built on the short target; the new window starts
  // empty, so the text is set again.
  MakeWindow(exchange, {}, [](const QString& name) { return std::make_unique<TShortTarget>(name); });
  W().SetEditorBytes("new text");
  exchange.fileAnswers = {Chosen(Path("old.txt"))};
  Item("SaveFileAs1")->trigger();
  EXPECT_EQ(exchange.Trace().last(), "general Stream write error in " + Path("old.txt"));
  // The short write stops the save before anything replaces old.txt, which keeps its old bytes.
  EXPECT_EQ(ReadAll(Path("old.txt")), "old text\r\n");
  EXPECT_EQ(W().EditorBytes(), "new text");
}

// ---- Save as Page --------------------------------------------------------------------------

// A window whose program stands in the test's folder "bin", the browser page (when a test puts
// it there) in "bin/web".
class SavePageWindowTest : public FilesWindowTest {
 protected:
  // The base constructor already opened a window. This one replaces it with a window whose page
  // folder is the test's "bin".
  SavePageWindowTest() {
    TProgramInfo program;
    program.pageFolder = Path("bin");
    MakeWindow(program);
  }
  void PutPage(std::string_view page) const {
    QDir().mkpath(Path("bin/web"));
    WriteAll(Path("bin/web/shroudscript.html"), page);
  }
};

TEST_F(SavePageWindowTest, SavesTheTextHoldingABlockInsideThePage) {
  // The page has an empty pre for the block and a script whose "<" must survive as it is.
  PutPage("<!DOCTYPE html>\n<pre id=\"carried-block\"></pre>\n<script>a < b</script>\n");
  // A block in a mail whose lines hold what the page must escape.
  const std::string mail = "From: Ann <ann@example.org>\r\nTom & \"Jerry\"\r\n" + test_support::HelloBlock(2);
  W().SetEditorBytes(mail);
  exchange.fileAnswers = {Chosen(Path("letter.html"))};
  Item("SaveAsPage1")->trigger();
  // A successful save shows no message box, only the file dialog.
  EXPECT_EQ(exchange.Trace(), QStringList{"file Save as Page"});
  ASSERT_EQ(exchange.fileRequests.size(), 1u);
  const TFileDialogRequest& request = exchange.fileRequests[0];
  EXPECT_EQ(request.mode, TFileDialogRequest::TMode::Save);
  EXPECT_EQ(request.defaultSuffix, "html");
  EXPECT_EQ(request.filters, (QStringList{"Web Page (*.html)", "All Files (*.*)"}));
  std::string escaped =
      "From: Ann &lt;ann@example.org&gt;\r\nTom &amp; &quot;Jerry&quot;\r\n" + test_support::HelloBlock(2);
  // Only the text inside the pre is escaped. The page around it, the script's "a < b" included, is
  // copied byte for byte.
  EXPECT_EQ(ReadAll(Path("letter.html")),
            "<!DOCTYPE html>\n<pre id=\"carried-block\">" + escaped + "</pre>\n<script>a < b</script>\n");
  EXPECT_EQ(W().EditorBytes(), mail);

  // Cancelled: nothing more is said or written.
  exchange.Clear();
  exchange.fileAnswers = {TFileDialogResult{}};
  Item("SaveAsPage1")->trigger();
  EXPECT_EQ(exchange.Trace(), QStringList{"file Save as Page"});
}

TEST_F(SavePageWindowTest, RefusesATextWithoutABlockAndAMissingOrUnusablePage) {
  // The message names both places the page was looked for and how to build it.
  const QString notFound = "The browser page was not found; looked for " + Path("bin/web/shroudscript.html") +
                           " and " + Path("share/shroudscript/web/shroudscript.html") +
                           ".  \"make web\" builds it.";
  struct Row {
    const char* name;
    std::string text;
    std::optional<std::string> page;  // nullopt: none
    QString message;
  };
  const std::vector<Row> rows = {
      {"no text", "", "<pre id=\"carried-block\"></pre>",
       "There is no encrypted text to save as a page.  Encrypt the text first, then save it as a page."},
      {"no block", "Plain words", "<pre id=\"carried-block\"></pre>",
       "There is no encrypted text to save as a page.  Encrypt the text first, then save it as a page."},
      {"no page", test_support::HelloBlock(2), std::nullopt, notFound},
      {"a page without the place for the block", test_support::HelloBlock(2), "<html></html>",
       "The browser page does not have one empty place for the block."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The page is removed before each row, so the "no page" row finds none, while the other rows
    // write their own.
    QFile::remove(Path("bin/web/shroudscript.html"));
    if (row.page) PutPage(*row.page);
    W().SetEditorBytes(row.text);
    exchange.Clear();
    exchange.AnswerMessages({mrOk});
    Item("SaveAsPage1")->trigger();
    // Every refusal is a single error box after a beep, shown before any file dialog, and it
    // leaves the editor's text alone.
    EXPECT_EQ(exchange.Trace(), (QStringList{"beep 16", "Error [OK] " + row.message}));
    EXPECT_TRUE(exchange.fileRequests.empty());
    EXPECT_EQ(W().EditorBytes(), row.text);
  }
}

TEST_F(FilesWindowTest, ExitAsksNothingAndTheSettingsAreWrittenAsTheWindowGoes) {
  window->show();
  Type(&Editor(), "never saved");
  // Exit only hides the window, and even unsaved text brings no question.
  Item("Exit1")->trigger();
  EXPECT_FALSE(window->isVisible());
  ExpectNothingAsked();
  // The settings are not written while the window still exists. They are written by the Close
  // below, which destroys it.
  EXPECT_FALSE(QFileInfo::exists(IniPath()));
  Close();
  EXPECT_EQ(ReadAll(IniPath()), kUnchangedRun);
}

}  // namespace
}  // namespace shs::ui
