// The window's file commands (New, Open File, Save File As, dropped files), its appearance
// commands (Font, Text Color, Background Color) and the settings file, driven
// through the menu items with a scripted user exchange.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <memory>
#include <string>

#include "tests/support/Named.h"
#include "tests/support/ScriptedUserExchange.h"
#include "tests/support/TestFiles.h"
#include "ui/Unit1.h"
#include "ui/platform/Settings.h"
#include "ui/platform/TextFile.h"
#include "ui/widgets/CTextEdit.h"

namespace shs::ui {
namespace {

using test_support::Named;

using test_support::kUnchangedRun;
using test_support::ReadAll;
using test_support::WriteAll;

using namespace std::string_literals;

TFileDialogResult Chosen(const QString& fileName, int filterIndex = 0) {
  return {true, fileName, filterIndex};
}

class FilesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }

  // A fresh window whose settings file lives in this test's folder. The window before it,
  // if any, goes first and writes its settings.
  void Open() {
    window.reset();
    window = std::make_unique<Tfrm_CText>(exchange);
    window->SetSettingsPath(IniPath());
  }
  // Destroys the window, which writes the settings.
  void Close() { window.reset(); }

  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QString IniPath() const { return dir.filePath("config/SHS.INI"); }

  // Typed, so that the editor has something to undo.
  void Type(const QString& text) { QTest::keyClicks(Named<TCTextEdit>(*window, "txt_CText"), text); }

  QString Caret() const {
    const QTextCursor c = Named<TCTextEdit>(*window, "txt_CText")->textCursor();
    return QStringLiteral("%1-%2").arg(c.anchor()).arg(c.position());
  }

  test::TScriptedUserExchange exchange;
  QTemporaryDir dir;
  std::unique_ptr<Tfrm_CText> window;
};

// ---- New -----------------------------------------------------------------------------------

TEST_F(FilesWindowTest, NewOnAnEmptyEditorAsksNothing) {
  QSignalSpy changes(Named<TCTextEdit>(*window, "txt_CText"), &QPlainTextEdit::textChanged);
  Named<QAction>(*window, "New1")->trigger();
  EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join('\n').toStdString();
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(Named<QLabel>(*window, "pan_Bytes")->text(), " 0 bytes");
}

TEST_F(FilesWindowTest, NewAsksBeforeClearing) {
  struct Row {
    int answer;
    bool cleared;
  };
  for (const Row row : {Row{mrYes, true}, Row{mrNo, false}}) {
    Open();
    Type("hello");
    Named<TCTextEdit>(*window, "txt_CText")->setTextCursor([&] {
      QTextCursor c = Named<TCTextEdit>(*window, "txt_CText")->textCursor();
      c.setPosition(1);
      c.setPosition(3, QTextCursor::KeepAnchor);
      return c;
    }());
    exchange.Clear();
    exchange.AnswerMessages({row.answer});
    QSignalSpy changes(Named<TCTextEdit>(*window, "txt_CText"), &QPlainTextEdit::textChanged);
    Named<QAction>(*window, "New1")->trigger();
    EXPECT_EQ(exchange.Trace(), (QStringList{"beep 32", "Confirm [Yes No] Clear text for new document?"}));
    EXPECT_EQ(changes.count(), 0) << "no change event either way";
    if (row.cleared) {
      EXPECT_EQ(window->EditorBytes(), "");
      EXPECT_FALSE(window->CanUndo());
      EXPECT_EQ(Named<QLabel>(*window, "pan_Bytes")->text(), " 0 bytes");
      EXPECT_FALSE(Named<QPushButton>(*window, "btn_Undo")->isEnabled());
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
  exchange.fileAnswers = {Chosen(Path("a.txt"), 2), TFileDialogResult{false, "", 1}, TFileDialogResult{}};
  for (int i = 0; i < 3; ++i) Named<QAction>(*window, "OpenFile1")->trigger();
  ASSERT_EQ(exchange.fileRequests.size(), 3u);
  const TFileDialogRequest& first = exchange.fileRequests[0];
  EXPECT_EQ(first.mode, TFileDialogRequest::TMode::Open);
  EXPECT_EQ(first.title, "Open File");
  EXPECT_EQ(first.filters, (QStringList{"Shroudscript (*.shs)", "Text (*.txt)", "All Files (*.*)"}));
  EXPECT_EQ(first.defaultSuffix, "shs");
  EXPECT_EQ(first.filterIndex, 0);
  EXPECT_EQ(exchange.fileRequests[1].filterIndex, 2) << "the filter confirmed with OK";
  EXPECT_EQ(exchange.fileRequests[2].filterIndex, 2) << "a cancelled dialog's filter is not kept";
  EXPECT_EQ(window->EditorBytes(), "a");
}

TEST_F(FilesWindowTest, OpenAsksOnlyAfterAFileWasChosenAndOnlyWithText) {
  WriteAll(Path("new.txt"), "from the file");
  Type("typed");
  // Cancelled dialog: no question.
  exchange.fileAnswers = {TFileDialogResult{}};
  Named<QAction>(*window, "OpenFile1")->trigger();
  EXPECT_EQ(exchange.Trace(), QStringList{"file Open File"});

  // No keeps text and undo; Yes loads.
  for (const int answer : {mrNo, mrYes}) {
    exchange.Clear();
    exchange.fileAnswers = {Chosen(Path("new.txt"))};
    exchange.AnswerMessages({answer});
    Named<QAction>(*window, "OpenFile1")->trigger();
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
  Named<QAction>(*window, "OpenFile1")->trigger();
  EXPECT_EQ(exchange.Trace(), QStringList{"file Open File"});
  EXPECT_EQ(window->EditorBytes(), "from the file");
}

TEST_F(FilesWindowTest, LoadedFilesAsTheEditorHoldsThem) {
  struct Row {
    const char* what;
    std::string file;
    std::string editor;
    std::string status;
  };
  const Row rows[] = {
      {"LF", "one\ntwo\n", "one\r\ntwo\r\n", " 10 bytes"},
      {"lone CR", "one\rtwo", "one\r\ntwo", " 8 bytes"},
      {"CR CR LF", "a\r\r\nb", "a\r\n\r\nb", " 6 bytes"},
      {"LF CR", "a\n\rb", "a\r\n\r\nb", " 6 bytes"},
      {"zero byte", "before\0after"s, "before", " 6 bytes"},
      {"invalid UTF-8", "caf\xE9\r\n", "caf\xC3\xA9\r\n", " 7 bytes"},
      {"UTF-8", "\xC2\xA0nbsp\xE2\x80\xA8sep", "\xC2\xA0nbsp\xE2\x80\xA8sep", " 12 bytes"},
      {"byte-order mark", "\uFEFFmarked\n", "\xEF\xBB\xBFmarked\r\n", " 11 bytes"},
  };
  for (const Row& row : rows) {
    Open();
    Type("old");
    WriteAll(Path("in.txt"), row.file);
    exchange.fileAnswers = {Chosen(Path("in.txt"))};
    exchange.AnswerMessages({mrYes});
    Named<QAction>(*window, "OpenFile1")->trigger();
    EXPECT_EQ(window->EditorBytes(), row.editor) << row.what;
    EXPECT_EQ(Named<QLabel>(*window, "pan_Bytes")->text().toStdString(), row.status) << row.what;
    EXPECT_EQ(Caret(), "0-0") << row.what;
    EXPECT_FALSE(window->CanUndo()) << row.what;
  }
}

TEST_F(FilesWindowTest, FileEqualToTheTextChangesNothing) {
  WriteAll(Path("same.txt"), "line one\nline two");
  exchange.fileAnswers = {Chosen(Path("same.txt"))};
  Named<QAction>(*window, "OpenFile1")->trigger();
  // Type and take it back, so there is an undo step and the text equals the file again.
  Named<TCTextEdit>(*window, "txt_CText")->moveCursor(QTextCursor::End);
  Type("x");
  QTest::keyClick(Named<TCTextEdit>(*window, "txt_CText"), Qt::Key_Backspace);
  ASSERT_EQ(window->EditorBytes(), "line one\r\nline two");
  Named<TCTextEdit>(*window, "txt_CText")->moveCursor(QTextCursor::Left);
  const QString caret = Caret();
  QSignalSpy changes(Named<TCTextEdit>(*window, "txt_CText"), &QPlainTextEdit::textChanged);
  exchange.fileAnswers = {Chosen(Path("same.txt"))};
  exchange.AnswerMessages({mrYes});
  Named<QAction>(*window, "OpenFile1")->trigger();
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(Caret(), caret);
  EXPECT_TRUE(window->CanUndo());

  // An empty file while the editor is empty: nothing happens either.
  Open();
  WriteAll(Path("empty.txt"), "");
  QSignalSpy quiet(Named<TCTextEdit>(*window, "txt_CText"), &QPlainTextEdit::textChanged);
  exchange.fileAnswers = {Chosen(Path("empty.txt"))};
  Named<QAction>(*window, "OpenFile1")->trigger();
  EXPECT_EQ(quiet.count(), 0);
}

TEST_F(FilesWindowTest, FileWithAByteOrderMarkReopensAndSavesUnchanged) {
  const std::string file = "\uFEFFfirst line\r\nsecond";
  WriteAll(Path("marked.txt"), file);
  exchange.fileAnswers = {Chosen(Path("marked.txt"))};
  Named<QAction>(*window, "OpenFile1")->trigger();
  EXPECT_EQ(Named<QLabel>(*window, "pan_Bytes")->text().toStdString(),
            " " + std::to_string(file.size()) + " bytes");

  // Reopened after an edit that was taken back: the text equals the file, so nothing changes.
  Named<TCTextEdit>(*window, "txt_CText")->moveCursor(QTextCursor::End);
  Type("x");
  QTest::keyClick(Named<TCTextEdit>(*window, "txt_CText"), Qt::Key_Backspace);
  QSignalSpy changes(Named<TCTextEdit>(*window, "txt_CText"), &QPlainTextEdit::textChanged);
  exchange.fileAnswers = {Chosen(Path("marked.txt"))};
  exchange.AnswerMessages({mrYes});
  Named<QAction>(*window, "OpenFile1")->trigger();
  EXPECT_EQ(changes.count(), 0);
  EXPECT_TRUE(window->CanUndo());

  exchange.fileAnswers = {Chosen(Path("marked.txt"))};
  Named<QAction>(*window, "SaveFileAs1")->trigger();
  EXPECT_EQ(ReadAll(Path("marked.txt")), file);
}

TEST_F(FilesWindowTest, EmptyFileEmptiesAnEditorWithText) {
  WriteAll(Path("empty.txt"), "");
  Type("text");
  exchange.fileAnswers = {Chosen(Path("empty.txt"))};
  exchange.AnswerMessages({mrYes});
  Named<QAction>(*window, "OpenFile1")->trigger();
  EXPECT_EQ(window->EditorBytes(), "");
  EXPECT_EQ(Named<QLabel>(*window, "pan_Bytes")->text(), " 0 bytes");
}

TEST_F(FilesWindowTest, LoadFailuresKeepTheText) {
  QDir().mkpath(Path("folder"));
  struct Row {
    QString file;
    QString message;
  };
  const Row rows[] = {
      {Path("missing.txt"), "Cannot open file " + Path("missing.txt")},
      {Path("folder"), "Cannot open file " + Path("folder")},
      {"/dev/zero", "Text exceeds memo capacity"},
  };
  Type("kept");
  for (const Row& row : rows) {
    exchange.Clear();
    exchange.fileAnswers = {Chosen(row.file)};
    exchange.AnswerMessages({mrYes});
    Named<QAction>(*window, "OpenFile1")->trigger();
    EXPECT_EQ(exchange.Trace().last(), "general " + row.message);
    EXPECT_EQ(window->EditorBytes(), "kept");
    EXPECT_TRUE(window->CanUndo());
  }
}

TEST_F(FilesWindowTest, DroppedFileLoadsAsOpenFileLoads) {
  WriteAll(Path("dropped.txt"), "dropped\n");
  const auto drop = [&] {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Path("dropped.txt"))});
    data.setText(Path("dropped.txt"));  // file managers offer the name as text too
    QWidget* target = Named<TCTextEdit>(*window, "txt_CText")->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
  };
  drop();
  EXPECT_TRUE(exchange.Trace().isEmpty());
  EXPECT_EQ(window->EditorBytes(), "dropped\r\n");

  Type("more");
  const std::string before = window->EditorBytes();
  exchange.AnswerMessages({mrNo});
  drop();
  EXPECT_EQ(exchange.Trace(), (QStringList{"beep 32",
                                           "Confirm [Yes No] Replace existing text with the contents of the "
                                           "selected file?"}));
  EXPECT_EQ(window->EditorBytes(), before) << "neither loaded nor the name pasted";
}

// ---- Save File As ---------------------------------------------------------------------------

TEST_F(FilesWindowTest, SaveRefusesAnEmptyEditor) {
  exchange.AnswerMessages({mrOk});
  Named<QAction>(*window, "SaveFileAs1")->trigger();
  EXPECT_EQ(exchange.Trace(), (QStringList{"beep 16", "Error [OK] There is no text that can be saved."}));
  EXPECT_TRUE(exchange.fileRequests.empty());
}

TEST_F(FilesWindowTest, SaveWritesTheBytesAsHeld) {
  struct Row {
    std::string loaded;
    int filter;
  };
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
    exchange.fileAnswers = {Chosen(Path("in.txt")), Chosen(Path("out.any"))};
    exchange.fileRequests.clear();
    Named<QAction>(*window, "OpenFile1")->trigger();
    Named<QAction>(*window, "SaveFileAs1")->trigger();
    ASSERT_EQ(exchange.fileRequests.size(), 2u);
    const TFileDialogRequest& request = exchange.fileRequests[1];
    EXPECT_EQ(request.mode, TFileDialogRequest::TMode::Save);
    EXPECT_EQ(request.title, "Save File");
    EXPECT_EQ(request.defaultSuffix, "shs");
    EXPECT_EQ(request.filterIndex, row.filter) << row.loaded;
    const std::string saved = ReadAll(Path("out.any"));
    EXPECT_EQ(saved, window->EditorBytes());
    EXPECT_EQ(" " + std::to_string(saved.size()) + " bytes",
              Named<QLabel>(*window, "pan_Bytes")->text().toStdString());
  }
}

TEST_F(FilesWindowTest, SaveFailuresKeepTheOldFile) {
  Type("new text");
  WriteAll(Path("old.txt"), "old text\r\n");
  WriteAll(Path("plain"), "x");

  exchange.fileAnswers = {Chosen(Path("plain/below.txt"))};
  Named<QAction>(*window, "SaveFileAs1")->trigger();
  EXPECT_EQ(exchange.Trace().last(), "general Cannot create file " + Path("plain/below.txt"));

  // A window whose every write stops after three bytes.
  class TShortTarget : public TSaveTarget {
   public:
    explicit TShortTarget(const QString& name) : fInner(MakeAtomicSaveTarget(name)) {}
    bool Open() override { return fInner->Open(); }
    qint64 Write(const char* data, qint64 size) override {
      return fInner->Write(data, std::min<qint64>(size, 3));
    }
    bool Commit() override { return fInner->Commit(); }

   private:
    std::unique_ptr<TSaveTarget> fInner;
  };
  Tfrm_CText shortWriter(exchange, TProgramInfo{},
                         [](const QString& name) { return std::make_unique<TShortTarget>(name); });
  shortWriter.SetSettingsPath(IniPath());
  shortWriter.SetEditorBytes("new text");
  exchange.fileAnswers = {Chosen(Path("old.txt"))};
  Named<QAction>(shortWriter, "SaveFileAs1")->trigger();
  EXPECT_EQ(exchange.Trace().last(), "general Stream write error");
  EXPECT_EQ(ReadAll(Path("old.txt")), "old text\r\n");
  EXPECT_EQ(shortWriter.EditorBytes(), "new text");
}

TEST_F(FilesWindowTest, ExitAsksNothingAndTheSettingsAreWrittenAsTheWindowGoes) {
  window->show();
  Type("never saved");
  Named<QAction>(*window, "Exit1")->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(exchange.Trace().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(IniPath()));
  Close();
  EXPECT_EQ(ReadAll(IniPath()), kUnchangedRun);
}

// ---- Settings ---------------------------------------------------------------------------------

TEST_F(FilesWindowTest, UnchangedRunWritesTheDefaults) {
  window->ReadSettings();
  EXPECT_EQ(window->Appearance(), TEditorAppearance{});
  EXPECT_EQ(window->Appearance().backColor, clWindow);
  EXPECT_FALSE(window->WordWrapChecked());
  Close();
  EXPECT_EQ(ReadAll(IniPath()), kUnchangedRun);
}

TEST_F(FilesWindowTest, SettingsRoundTrip) {
  struct Row {
    std::string in;
    std::string out;
  };
  const Row rows[] = {
      {"[Shroudscript]\nFontSize=0x0C\nFontBold=2\nWordWrap=1\nBackColor=255\n",
       "[Shroudscript]\nFontSize=12\nFontBold=1\nWordWrap=1\nBackColor=255\n"
       "FontName=Fixedsys\nFontColor=0\nFontItalic=0\n"},
      {"[Shroudscript]\nFontSize=twelve\nFontItalic=yes\nBackColor=-6\n",
       "[Shroudscript]\nFontSize=10\nFontItalic=0\nBackColor=-2147483643\n"
       "FontName=Fixedsys\nFontColor=0\nFontBold=0\nWordWrap=0\n"},
      {"; mine\n[Other]\nx=1\n[Shroudscript]\nFontName=DejaVu Sans Mono\nFontColor=$FF\nFontSize=$0C\n",
       "; mine\n\n\n[Other]\nx=1\n\n\n[Shroudscript]\nFontName=DejaVu Sans Mono\nFontColor=255\nFontSize=12\n"
       "FontBold=0\nFontItalic=0\nWordWrap=0\nBackColor=-2147483643\n"},
      {"[Shroudscript]\nFontSize=0\nFontColor=-2147483640\n",
       "[Shroudscript]\nFontSize=10\nFontColor=-2147483640\n"
       "FontName=Fixedsys\nFontBold=0\nFontItalic=0\nWordWrap=0\nBackColor=-2147483643\n"},
      // A zero byte hides nothing after it and is written back as it stood.
      {"; by hand \0\n[Shroudscript]\nFontSize=12\n[Other]\nx=1\n"s,
       "; by hand \0\n\n\n[Shroudscript]\nFontSize=12\nFontName=Fixedsys\nFontColor=0\nFontBold=0\n"
       "FontItalic=0\nWordWrap=0\nBackColor=-2147483643\n\n\n[Other]\nx=1\n"s},
      // A line that is neither a section, a key nor a comment is kept once, where it stood.
      {"[Shroudscript]\nFontSize=14\n[Shroudscript\nWordWrap=1\n",
       "[Shroudscript]\nFontSize=14\n[Shroudscript\nWordWrap=1\n"
       "FontName=Fixedsys\nFontColor=0\nFontBold=0\nFontItalic=0\nBackColor=-2147483643\n"},
  };
  for (const Row& row : rows) {
    Close();
    QDir().mkpath(QFileInfo(IniPath()).path());
    WriteAll(IniPath(), row.in);
    Open();
    window->ReadSettings();
    Close();
    EXPECT_EQ(ReadAll(IniPath()), row.out) << row.in;
  }
}

TEST_F(FilesWindowTest, SettingsReachTheEditor) {
  QDir().mkpath(QFileInfo(IniPath()).path());
  WriteAll(IniPath(),
           "[Shroudscript]\nFontSize=14\nFontColor=255\nFontBold=1\nFontItalic=1\nWordWrap=1\n"
           "BackColor=0xFF00\n");
  window->ReadSettings();
  const QFont shown = Named<TCTextEdit>(*window, "txt_CText")->font();
  EXPECT_EQ(shown.pointSize(), 14);
  EXPECT_TRUE(shown.bold());
  EXPECT_TRUE(shown.italic());
  EXPECT_EQ(shown.family(), DesignFont("Fixedsys", 14).family()) << "Fixedsys shows the desktop's fixed font";
  EXPECT_EQ(Named<TCTextEdit>(*window, "txt_CText")->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(Named<TCTextEdit>(*window, "txt_CText")->palette().color(QPalette::Base), QColor(0, 255, 0));
  EXPECT_TRUE(Named<QAction>(*window, "WordWrap1")->isChecked());
  EXPECT_EQ(Named<TCTextEdit>(*window, "txt_CText")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(Named<TCTextEdit>(*window, "txt_CText")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  // -6 leaves the background as the system window colour.
  Close();
  WriteAll(IniPath(), "[Shroudscript]\nBackColor=-6\n");
  Open();
  window->ReadSettings();
  EXPECT_EQ(window->Appearance().backColor, clWindow);
  EXPECT_EQ(Named<TCTextEdit>(*window, "txt_CText")->palette().color(QPalette::Base),
            ColorFromStored(clWindow));
}

TEST_F(FilesWindowTest, RefusedSettingsWriteIsShownAndTheWindowStillGoes) {
  WriteAll(Path("plain"), "x");
  window->SetSettingsPath(Path("plain/SHS.INI"));
  Close();
  EXPECT_EQ(exchange.Trace(), QStringList{"general Unable to write to SHS.INI"});
}

// ---- Font and colours -----------------------------------------------------------------------

TEST_F(FilesWindowTest, FontTakesFaceSizeAndStyleButKeepsTheColour) {
  TEditorAppearance start;
  start.fontColor = 255;
  window->SetAppearance(start);
  QFont offered;
  exchange.onFont = [&](QFont& font) {
    offered = font;
    font.setPointSize(14);
    font.setBold(true);
    return true;
  };
  Named<QAction>(*window, "Font1")->trigger();
  EXPECT_EQ(offered.pointSize(), 10);
  EXPECT_FALSE(offered.bold());
  EXPECT_EQ(offered.family(), window->EditorDisplayFont().family());
  TEditorAppearance expected = start;
  expected.fontSize = 14;
  expected.fontBold = true;
  EXPECT_EQ(window->Appearance(), expected) << "the face is unchanged, so it stays Fixedsys";
  EXPECT_EQ(Named<TCTextEdit>(*window, "txt_CText")->palette().color(QPalette::Text), QColor(255, 0, 0));
  Close();
  EXPECT_EQ(
      ReadAll(IniPath()),
      "[Shroudscript]\nFontName=Fixedsys\nFontSize=14\nFontColor=255\nFontBold=1\nFontItalic=0\nWordWrap=0\n"
      "BackColor=-2147483643\n");
}

TEST_F(FilesWindowTest, FontFaceChosenIsWrittenByItsName) {
  exchange.onFont = [](QFont& font) {
    font = QFont("Some Face Name", 9);
    font.setItalic(true);
    return true;
  };
  Named<QAction>(*window, "Font1")->trigger();
  EXPECT_EQ(window->Appearance().fontName, "Some Face Name");
  EXPECT_EQ(window->Appearance().fontSize, 9);
  EXPECT_TRUE(window->Appearance().fontItalic);

  // Cancel changes nothing, even when the dialog's font was changed.
  const TEditorAppearance before = window->Appearance();
  exchange.onFont = [](QFont& font) {
    font.setPointSize(30);
    return false;
  };
  Named<QAction>(*window, "Font1")->trigger();
  EXPECT_EQ(window->Appearance(), before);
}

TEST_F(FilesWindowTest, ColoursCompareAsStoredValues) {
  const QColor systemBase = ColorFromStored(clWindow);
  struct Row {
    bool background;
    bool ok;
    QColor pick;  // invalid: OK without picking
    TColor stored;
  };
  const Row rows[] = {
      {true, true, QColor(), QColorToColor(systemBase)},  // looks the same, stored as RGB now
      {true, false, QColor(Qt::red), clWindow},
      {true, true, QColor(0, 0, 255), 0xFF0000},
      {false, true, QColor(), 0},
      {false, false, QColor(Qt::red), 0},
      {false, true, QColor(Qt::red), 255},
  };
  for (const Row& row : rows) {
    Open();
    QColor offered;
    exchange.onColor = [&](QColor& colour) {
      offered = colour;
      if (row.pick.isValid()) colour = row.pick;
      return row.ok;
    };
    (row.background ? Named<QAction>(*window, "BackgroundColor1") : Named<QAction>(*window, "TextColor1"))
        ->trigger();
    EXPECT_EQ(offered, row.background ? systemBase : QColor(0, 0, 0));
    EXPECT_EQ(row.background ? window->Appearance().backColor : window->Appearance().fontColor, row.stored);
  }
  Close();
  EXPECT_NE(ReadAll(IniPath()).find("FontColor=255\n"), std::string::npos);
}

TEST_F(FilesWindowTest, BackgroundOkWithoutChoosingIsWrittenAsRgb) {
  exchange.onColor = [](QColor&) { return true; };
  Named<QAction>(*window, "BackgroundColor1")->trigger();
  Close();
  const std::string written = ReadAll(IniPath());
  EXPECT_EQ(written.find("BackColor=-2147483643"), std::string::npos);
  EXPECT_NE(written.find("BackColor=" + std::to_string(QColorToColor(ColorFromStored(clWindow)))),
            std::string::npos);
}

}  // namespace
}  // namespace shs::ui
