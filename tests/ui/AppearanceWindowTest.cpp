// The window's settings file (read at the start, written as the window goes) and its
// appearance commands (Font, Text Color, Background Color), driven through the menu items with
// a scripted user exchange.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "FilesWindowFixture.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/Watchdog.h"
#include "ui/platform/QtUserExchange.h"
#include "ui/platform/Settings.h"
#include "ui/widgets/ColorDialog.h"

namespace shs::ui {
namespace {

using namespace test;
using namespace std::string_literals;

// ---- Settings ---------------------------------------------------------------------------------

TEST_F(FilesWindowTest, UnchangedRunWritesTheDefaults) {
  window->ReadSettings();
  EXPECT_EQ(window->Appearance(), TEditorAppearance{});
  // The default background is the system window colour, clWindow, and not an RGB value.
  EXPECT_EQ(window->Appearance().backColor, clWindow);
  EXPECT_FALSE(window->WordWrapChecked());
  Close();
  // Close writes the settings file. With nothing changed, it must hold exactly the default run.
  EXPECT_EQ(ReadAll(IniPath()), kUnchangedRun);
}

TEST_F(FilesWindowTest, SettingsRoundTrip) {
  struct Row {
    std::string in;
    std::string out;
  };
  // In row 1, "0x0C" is read as 12, FontBold=2 is written back as 1 and the keys that were missing
  // are appended after the existing ones. In row 2, the unreadable values fall back: "twelve"
  // becomes 10, "yes" becomes 0, and BackColor=-6 becomes the default -2147483643. In row 3, "$FF"
  // becomes 255 and other sections and comments are kept. In row 4, size 0 becomes 10 while that
  // FontColor value is kept as given.
  const Row rows[] = {
      {"[Shroudscript]\nFontSize=0x0C\nFontBold=2\nWordWrap=1\nBackColor=255\n",
       "[Shroudscript]\nFontSize=12\nFontBold=1\nWordWrap=1\nBackColor=255\n"
       "FontName=Fixedsys\nFontColor=0\nFontItalic=0\n"},
      {"[Shroudscript]\nFontSize=twelve\nFontItalic=yes\nBackColor=-6\n",
       "[Shroudscript]\nFontSize=10\nFontItalic=0\nBackColor=-2147483643\n"
       "FontName=Fixedsys\nFontColor=0\nFontBold=0\nWordWrap=0\n"},
      {"; mine\n[Other]\nx=1\n[Shroudscript]\nFontName=DejaVu Sans Mono\nFontColor=$FF\nFontSize=$0C\n",
       "; mine\n[Other]\nx=1\n[Shroudscript]\nFontName=DejaVu Sans Mono\nFontColor=255\nFontSize=12\n"
       "FontBold=0\nFontItalic=0\nWordWrap=0\nBackColor=-2147483643\n"},
      {"[Shroudscript]\nFontSize=0\nFontColor=-2147483640\n",
       "[Shroudscript]\nFontSize=10\nFontColor=-2147483640\n"
       "FontName=Fixedsys\nFontBold=0\nFontItalic=0\nWordWrap=0\nBackColor=-2147483643\n"},
      // A zero byte hides nothing after it and is written back as it stood.
      {"; by hand \0\n[Shroudscript]\nFontSize=12\n[Other]\nx=1\n"s,
       "; by hand \0\n[Shroudscript]\nFontSize=12\nFontName=Fixedsys\nFontColor=0\nFontBold=0\n"
       "FontItalic=0\nWordWrap=0\nBackColor=-2147483643\n[Other]\nx=1\n"s},
      // A line that is neither a section, a key nor a comment is kept once, where it stood.
      {"[Shroudscript]\nFontSize=14\n[Shroudscript\nWordWrap=1\n",
       "[Shroudscript]\nFontSize=14\n[Shroudscript\nWordWrap=1\n"
       "FontName=Fixedsys\nFontColor=0\nFontBold=0\nFontItalic=0\nBackColor=-2147483643\n"},
  };
  // Each row starts a window on the given file and closes it at once. The bytes written must match
  // the row's expected output.
  for (const Row& row : rows) {
    OpenWithSettingsFile(row.in);
    Close();
    EXPECT_EQ(ReadAll(IniPath()), row.out) << row.in;
  }
}

// A change made in the window goes into the user's own line: only the value's bytes change,
// and the next run changes nothing.
TEST_F(FilesWindowTest, ChangesAreWrittenIntoTheUsersOwnLines) {
  struct Row {
    const char* name;
    std::string in;
    const char* item;
    std::vector<TFontAnswer> fonts;
    std::vector<TColorAnswer> colors;
    std::string out;
  };
  // Only the value's bytes are replaced. Spacing, tabs, trailing comments, quotes, CR LF line ends
  // and keys of the same name in [Other] all stay as they were. In the last row, picking red (255,
  // 0, 0) turns "0x00FF00" into 255 and adds no final line break.
  const Row rows[] = {
      {"a new face, size and style in lines with their own spacing and CR LF",
       "; mine\r\n[Shroudscript]\r\n  FontName = Fixedsys   ; the desktop's\r\n\tFontSize\t=\t10\t\r\n"
       "FontColor=0\r\nFontBold = 0\r\nFontItalic=0\r\nWordWrap=0\r\nBackColor=-2147483643\r\n"
       "[Other]\r\nFontName=kept\r\n",
       "Font1",
       {{.family = "Some Face Name", .pointSize = 14, .bold = true}},
       {},
       "; mine\r\n[Shroudscript]\r\n  FontName = Some Face Name   ; the desktop's\r\n\tFontSize\t=\t14\t\r\n"
       "FontColor=0\r\nFontBold = 1\r\nFontItalic=0\r\nWordWrap=0\r\nBackColor=-2147483643\r\n"
       "[Other]\r\nFontName=kept\r\n"},
      {"a face in quotes stays in them, other keys are added after the last",
       "[Shroudscript]\nFontName='Fixedsys'\n\n[Other]\n",
       "Font1",
       {{.family = "Some Face Name"}},
       {},
       "[Shroudscript]\nFontName='Some Face Name'\nFontSize=10\nFontColor=0\nFontBold=0\nFontItalic=0\n"
       "WordWrap=0\nBackColor=-2147483643\n\n[Other]\n"},
      {"a colour before a comment, no final line break",
       "[Shroudscript]\r\nFontName=Fixedsys\r\nFontSize=10\r\nFontColor=0\r\nFontBold=0\r\nFontItalic=0\r\n"
       "WordWrap=0\r\nBackColor = 0x00FF00 # green",
       "BackgroundColor1",
       {},
       {{.pick = QColor(255, 0, 0)}},
       "[Shroudscript]\r\nFontName=Fixedsys\r\nFontSize=10\r\nFontColor=0\r\nFontBold=0\r\nFontItalic=0\r\n"
       "WordWrap=0\r\nBackColor = 255 # green"},
  };
  // The queued font and colour answers serve the single menu trigger of the row. Rows that use
  // only one kind of dialog leave the other list empty.
  for (const Row& row : rows) {
    OpenWithSettingsFile(row.in);
    exchange.AnswerFonts(row.fonts);
    exchange.AnswerColors(row.colors);
    Item(row.item)->trigger();
    Close();
    EXPECT_EQ(ReadAll(IniPath()), row.out) << row.name;
    // A second run reads the written file back and writes it again. Identical bytes show that
    // every written value reads back to itself.
    Open();
    window->ReadSettings();
    Close();
    EXPECT_EQ(ReadAll(IniPath()), row.out) << row.name << ": the next run changes nothing";
  }
}

TEST_F(FilesWindowTest, SettingsReachTheEditor) {
  // FontColor=255 shows as red (255, 0, 0) and BackColor=0xFF00 shows as green (0, 255, 0). The
  // low byte of the stored value holds red.
  OpenWithSettingsFile(
      "[Shroudscript]\nFontSize=14\nFontColor=255\nFontBold=1\nFontItalic=1\nWordWrap=1\nBackColor=0xFF00\n");
  const QFont shown = Editor().font();
  EXPECT_EQ(shown.pointSize(), 14);
  EXPECT_TRUE(shown.bold());
  EXPECT_TRUE(shown.italic());
  EXPECT_EQ(shown.family(), DesignFont("Fixedsys", 14).family()) << "Fixedsys shows the desktop's fixed font";
  EXPECT_EQ(Editor().palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(Editor().palette().color(QPalette::Base), QColor(0, 255, 0));
  EXPECT_TRUE(Item("WordWrap1")->isChecked());
  EXPECT_EQ(Editor().lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(Editor().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  // -6 leaves the background as the system window colour.
  OpenWithSettingsFile("[Shroudscript]\nBackColor=-6\n");
  EXPECT_EQ(window->Appearance().backColor, clWindow);
  EXPECT_EQ(Editor().palette().color(QPalette::Base), ColorFromStored(clWindow));
}

TEST_F(FilesWindowTest, RefusedSettingsWriteIsShownAndTheWindowStillGoes) {
  // "plain" is an ordinary file, so a settings file beneath it cannot be created. Close must
  // report this through the exchange and still let the window go.
  WriteAll(Path("plain"), "x");
  window->SetSettingsPath(Path("plain/SHS.INI"));
  Close();
  EXPECT_EQ(exchange.Trace(), QStringList{"general Unable to write to SHS.INI"});
}

// A settings file that is a named pipe, held open by a writer that never writes: the window
// starts on its own settings without waiting, and at its end says it cannot write the file and
// leaves the pipe in place. A watchdog ends the test program should the start wait.
TEST_F(FilesWindowTest, ASettingsFileThatIsAPipeNeitherHoldsUpTheStartNorIsReplaced) {
  // The window is closed first so that the settings file can be removed and replaced by a FIFO of
  // the same name.
  Close();
  const QByteArray pipe = QFile::encodeName(IniPath());
  ASSERT_TRUE(QFile::remove(IniPath()));
  ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
  // Opening the FIFO read-write returns at once on Linux and keeps a writer attached. A reader of
  // the pipe therefore never sees end of file and would block if it waited for data.
  const int writer = ::open(pipe.constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  exchange.Clear();
  {
    const test_support::TWatchdog watchdog("the start on a settings pipe", 20);
    Open();
    // FormCreate runs the start, settings read included, while the watchdog guards against a
    // blocking read.
    window->FormCreate({});
    EXPECT_EQ(window->Appearance(), TEditorAppearance{}) << "the window's own settings";
    Close();
  }
  ::close(writer);
  EXPECT_EQ(exchange.Trace(), QStringList{"general Unable to write to SHS.INI"});
  struct stat after {};
  // lstat inspects the path itself, so a regular file written in place of the pipe would fail the
  // S_ISFIFO check.
  ASSERT_EQ(::lstat(pipe.constData(), &after), 0);
  EXPECT_TRUE(S_ISFIFO(after.st_mode)) << "the pipe is still there";
  // The FIFO is removed so that it does not remain at the settings path after the test.
  ASSERT_TRUE(QFile::remove(IniPath()));
}

// ---- Font and colours -----------------------------------------------------------------------

TEST_F(FilesWindowTest, FontTakesFaceSizeAndStyleButKeepsTheColour) {
  TEditorAppearance start;
  start.fontColor = 255;
  // A red text colour, 255, is set first, so the test can show that the font dialog leaves it
  // alone.
  window->SetAppearance(start);
  exchange.AnswerFonts({{.pointSize = 14, .bold = true}});
  Item("Font1")->trigger();
  ASSERT_EQ(exchange.fontsOffered.size(), 1u);
  const QFont offered = exchange.fontsOffered[0];
  // The dialog is offered the current 10-point, non-bold font under the editor's display family,
  // not under the stored name Fixedsys.
  EXPECT_EQ(offered.pointSize(), 10);
  EXPECT_FALSE(offered.bold());
  EXPECT_EQ(offered.family(), window->EditorDisplayFont().family());
  TEditorAppearance expected = start;
  expected.fontSize = 14;
  expected.fontBold = true;
  EXPECT_EQ(window->Appearance(), expected) << "the face is unchanged, so it stays Fixedsys";
  EXPECT_EQ(Editor().palette().color(QPalette::Text), QColor(255, 0, 0));
  Close();
  // The face stays Fixedsys and the colour stays 255, while size 14 and bold 1 are written.
  EXPECT_EQ(
      ReadAll(IniPath()),
      "[Shroudscript]\nFontName=Fixedsys\nFontSize=14\nFontColor=255\nFontBold=1\nFontItalic=0\nWordWrap=0\n"
      "BackColor=-2147483643\n");
}

TEST_F(FilesWindowTest, FontFaceChosenIsWrittenByItsName) {
  exchange.AnswerFonts({{.family = "Some Face Name", .pointSize = 9, .italic = true}});
  Item("Font1")->trigger();
  EXPECT_EQ(window->Appearance().fontName, "Some Face Name");
  EXPECT_EQ(window->Appearance().fontSize, 9);
  EXPECT_TRUE(window->Appearance().fontItalic);

  // Cancel changes nothing, even when the dialog's font was changed.
  const TEditorAppearance before = window->Appearance();
  // The answer cancels while carrying a 30-point font. The appearance must equal what it was
  // before the trigger.
  exchange.AnswerFonts({{.ok = false, .pointSize = 30}});
  Item("Font1")->trigger();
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
  // In row 1, OK with no pick replaces clWindow by the RGB value of the system base colour. In row
  // 2, a cancelled background keeps clWindow. In row 3, blue (0, 0, 255) is stored as 0xFF0000. In
  // rows 4 to 6, text OK with no pick keeps 0, a cancel keeps 0 and red is stored as 255.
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
    exchange.Clear();
    exchange.AnswerColors({{row.ok, row.pick}});
    (row.background ? Item("BackgroundColor1") : Item("TextColor1"))->trigger();
    // Exactly one colour must be offered: the system base colour for the background, black for the
    // text.
    EXPECT_EQ(exchange.colorsOffered, std::vector<QColor>({row.background ? systemBase : QColor(0, 0, 0)}));
    EXPECT_EQ(row.background ? window->Appearance().backColor : window->Appearance().fontColor, row.stored);
  }
  Close();
  // The last row's red text colour is the one left to be written at close.
  EXPECT_NE(ReadAll(IniPath()).find("FontColor=255\n"), std::string::npos);
}

TEST_F(FilesWindowTest, BackgroundOkWithoutChoosingIsWrittenAsRgb) {
  exchange.AnswerColors({{.ok = true}});
  Item("BackgroundColor1")->trigger();
  Close();
  const std::string written = ReadAll(IniPath());
  // After OK, the background is no longer written as the system value but as the RGB number of the
  // system base colour.
  EXPECT_EQ(written.find("BackColor=-2147483643"), std::string::npos);
  EXPECT_NE(written.find("BackColor=" + std::to_string(QColorToColor(ColorFromStored(clWindow)))),
            std::string::npos);
}

// The real colour dialog worked from the keyboard, through the program's own exchange: an
// access key only moves the focus, so Alt+B then Enter keeps the colour; Space picks.
TEST_F(FilesWindowTest, TextColorFromTheKeyboardChangesNothingUntilAColourIsPicked) {
  struct Row {
    const char* what;
    std::vector<test_support::TKey> keys;
    QColor shown;
    std::string written;
  };
  const Row rows[] = {
      {"Alt+B, Enter",
       {{Qt::Key_B, Qt::AltModifier}, {Qt::Key_Return, Qt::NoModifier}},
       QColor(0, 0, 0),
       "FontColor=0\n"},
      {"Alt+B, Right, Space, Enter",
       {{Qt::Key_B, Qt::AltModifier},
        {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_Return, Qt::NoModifier}},
       QColor(128, 0, 0),
       "FontColor=128\n"},
  };
  // The program's own exchange is used here instead of the scripted one, so the real TColorDialog
  // opens.
  TQtUserExchange program;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The settings file is removed and the window rebuilt for each row, so every row starts from
    // black text.
    Close();
    QFile::remove(IniPath());
    MakeWindow(program);
    window->show();
    // The hook runs once the dialog is modal and presses the row's keys. If the dialog is still
    // open afterwards, it is rejected so that the trigger below returns.
    test_support::WhenModal<TColorDialog>([&](TColorDialog* dialog) {
      dialog->activateWindow();
      if (!QTest::qWaitForWindowActive(dialog)) ADD_FAILURE() << "dialog not active";
      test_support::Press(dialog, row.keys);
      if (dialog->isVisible()) {
        ADD_FAILURE() << "still open";
        dialog->reject();
      }
    });
    Item("TextColor1")->trigger();
    // In the second row, Right moves from the first swatch to the next and Space picks it. That
    // swatch shows as (128, 0, 0) and is written as 128.
    EXPECT_EQ(Editor().palette().color(QPalette::Text), row.shown);
    Close();
    EXPECT_NE(ReadAll(IniPath()).find(row.written), std::string::npos) << ReadAll(IniPath());
  }
}

}  // namespace
}  // namespace shs::ui
