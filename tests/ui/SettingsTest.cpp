/*
 * Tests for the settings layer, from single stored values to whole SHS.INI files. The pure
 * functions are checked first: ParseStoredInteger, the TColor and QColor conversions, and
 * AppearanceAfterStartUp, which merges what was read into the editor's current look. Then
 * TSettingsFile is run against a temporary folder in the order the editor uses: construct it with
 * a path, Load, ReadAppearance, then Write. RenderSettings and ReadIniValues are also called
 * directly. Most file tests check three things: the bytes that are not our values survive, the
 * values read back as written, and a second run leaves the file unchanged.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "tests/support/Watchdog.h"
#include "ui/platform/IniLines.h"
#include "ui/platform/Settings.h"

namespace shs::ui {
namespace {

// The editor's appearance with `change` made to its defaults.
template <class Change>
TEditorAppearance With(Change change) {
  // Starts from a default-constructed appearance, which is the same value the tests write as
  // TEditorAppearance{}. Rows can therefore state only the fields that differ from the defaults.
  TEditorAppearance appearance;
  change(appearance);
  return appearance;
}

using test_support::kUnchangedRun;
using test_support::ReadAll;
using test_support::WriteAll;
using namespace std::string_literals;

// The accepted forms are an optional sign with decimal digits, or hex after 0x, 0X or $. Hex may
// fill all 32 bits and then wraps to a signed value: 0x80000005 is 2^31+5, which as int32 is
// -2^31+5 = -2147483643. A sign before hex is refused. A decimal number outside the int32 range is
// refused. Leading zeros count no digits toward overflow. "yes" gives no value, so words are not
// booleans here.
TEST(SettingsValues, StoredIntegerForms) {
  struct Row {
    const char* text;
    std::optional<std::int32_t> value;
  };
  const Row rows[] = {
      {"12", 12},
      {"+12", 12},
      {"-6", -6},
      {"0", 0},
      {"-2147483643", -2147483643},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"0x0C", 12},
      {"0X1f", 31},
      {"$0C", 12},
      {"$ff", 255},
      {"0x80000005", -2147483643},
      {"0xFFFFFFFF", -1},
      {"0x000000000C", 12},  // leading zeros do not overflow
      // Not converting whole, or too large for 32 bits: no value.
      {"", std::nullopt},
      {"twelve", std::nullopt},
      {"12abc", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"0x0G", std::nullopt},
      {"-", std::nullopt},
      {"1 2", std::nullopt},
      {"-0x5", std::nullopt},
      {"0x100000000", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"yes", std::nullopt},
  };
  // The text is printed in quotes so that a failing empty row is still visible in the output.
  for (const Row& row : rows) {
    EXPECT_EQ(ParseStoredInteger(row.text), row.value) << '"' << row.text << '"';
  }
}

// Each palette role gets a distinct colour, so every system-colour row can only match the role it
// maps to.
TEST(SettingsValues, StoredColoursShowAsDesktopColours) {
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(1, 2, 3));
  palette.setColor(QPalette::Text, QColor(4, 5, 6));
  palette.setColor(QPalette::Button, QColor(7, 8, 9));
  palette.setColor(QPalette::Highlight, QColor(10, 11, 12));
  struct Row {
    TColor stored;
    QColor shown;
  };
  // A plain stored colour keeps red in its low byte: 255 is red, 0xFF0000 is blue, and 0x00563412
  // is (0x12, 0x34, 0x56). Stored system colours are looked up in the palette: clWindow gives
  // Base, clWindowText gives Text, clBtnFace gives Button and 0x8000000D gives Highlight. An
  // unknown index and kBackColorUnchanged both give an invalid QColor.
  const Row rows[] = {
      {0, QColor(0, 0, 0)},
      {255, QColor(255, 0, 0)},
      {0x00FF00, QColor(0, 255, 0)},
      {0xFF0000, QColor(0, 0, 255)},
      {0x00563412, QColor(0x12, 0x34, 0x56)},
      {clWindow, QColor(1, 2, 3)},
      {clWindowText, QColor(4, 5, 6)},
      {clBtnFace, QColor(7, 8, 9)},
      {static_cast<TColor>(0x8000000D), QColor(10, 11, 12)},
      // System colour indices that name nothing: no colour.
      {static_cast<TColor>(0x80000063), QColor()},
      {kBackColorUnchanged, QColor()},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ColorToQColor(row.stored, palette), row.shown) << row.stored;
  }
}

// The inverse conversion also puts red in the low byte. An HSV hue of 240 at full saturation and
// value is pure blue, so it stores as 0xFF0000.
TEST(SettingsValues, ChosenColoursStoreAsRgb) {
  EXPECT_EQ(QColorToColor(QColor(255, 0, 0)), 255);
  EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), 0x563412);
  EXPECT_EQ(QColorToColor(QColor::fromHsv(240, 255, 255)), 0xFF0000);
  // An empty palette is enough here, because plain RGB values never consult it. Each value must
  // come back exactly after the round trip.
  for (TColor value : {0, 255, 0x808080, 0xFFFFFF, 0x123456}) {
    EXPECT_EQ(QColorToColor(ColorToQColor(value, QPalette())), value);
  }
}

// AppearanceAfterStartUp(current, read) returns what the editor shows once the read settings are
// applied.
TEST(SettingsValues, StartUpShowsWhatWasReadWithItsExceptions) {
  struct Row {
    const char* name;
    TEditorAppearance current;
    TEditorAppearance read;
    TEditorAppearance shown;
  };
  const TEditorAppearance mono = With([](auto& a) {
    a.fontName = "Mono";
    a.fontSize = 12;
    a.fontColor = 255;
    a.backColor = 0x00FF00;
  });
  // The rows encode these rules. Face, size and colours come from what was read. A size of zero or
  // less keeps the current one. Bold and italic can be turned on but never off. A read Word Wrap
  // toggles the current state once, so on and on gives off, and off leaves it as it is. A
  // background of kBackColorUnchanged keeps the current background.
  const Row rows[] = {
      {"face, size and colours as read", {}, mono, mono},
      {"a size that is not positive keeps the editor's", {}, With([](auto& a) { a.fontSize = 0; }), {}},
      {"bold and italic are only added",
       With([](auto& a) { a.fontBold = a.fontItalic = true; }),
       {},
       With([](auto& a) { a.fontBold = a.fontItalic = true; })},
      {"bold read as on", {}, With([](auto& a) { a.fontBold = true; }), With([](auto& a) {
         a.fontBold = true;
       })},
      {"Word Wrap read as on runs the command once",
       With([](auto& a) { a.wordWrap = true; }),
       With([](auto& a) { a.wordWrap = true; }),
       {}},
      {"Word Wrap read as off leaves it", With([](auto& a) { a.wordWrap = true; }), {}, With([](auto& a) {
         a.wordWrap = true;
       })},
      {"-6 leaves the background", With([](auto& a) { a.backColor = 0x123456; }),
       With([](auto& a) { a.backColor = kBackColorUnchanged; }),
       With([](auto& a) { a.backColor = 0x123456; })},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(AppearanceAfterStartUp(row.current, row.read), row.shown) << row.name;
  }
}

// Each test gets its own temporary folder. The Shroudscript subfolder inside it is not made here,
// so tests can check that a write creates it.
class SettingsFileTest : public ::testing::Test {
 protected:
  QString IniPath() const { return dir.filePath("Shroudscript/SHS.INI"); }

  // Makes the folder and overwrites the same file on every call, so earlier rows cannot leak into
  // later ones. Then it runs the editor's start-up order: construct, Load, ReadAppearance.
  TEditorAppearance ReadFrom(std::string_view contents, const TEditorAppearance& current = {}) {
    QDir().mkpath(dir.filePath("Shroudscript"));
    WriteAll(IniPath(), contents);
    TSettingsFile file(IniPath());
    file.Load();
    return file.ReadAppearance(current);
  }

  QTemporaryDir dir;
};

// With no file at all, ReadAppearance returns exactly the values it was given, for two different
// currents. The defaults therefore come from the editor, not from constants.
TEST_F(SettingsFileTest, MissingFileGivesTheEditorsValues) {
  TEditorAppearance current;
  current.fontName = "Courier";
  current.fontSize = 14;
  current.fontColor = 255;
  current.backColor = 0x00FF00;
  TSettingsFile file(IniPath());
  file.Load();
  EXPECT_EQ(file.ReadAppearance(current), current);
  EXPECT_EQ(file.ReadAppearance(TEditorAppearance{}), TEditorAppearance{});
}

// Each row's file is read against default values. Only the fields a row names differ from
// TEditorAppearance{}.
TEST_F(SettingsFileTest, ValuesReadFromTheSection) {
  struct Row {
    const char* contents;
    TEditorAppearance expected;
  };
  const std::string longName(1100, 'n');
  // In these rows, any non-zero integer turns a style on (2 and -1 both do), while "yes" is no
  // value and leaves bold off. A stored -6 reads as kBackColorUnchanged, and hex 0x80000008 reads
  // as clWindowText. Surrounding double quotes are removed from the name. The lone byte 0xE9 reads
  // as é through Windows-1252. CR LF lines read the same as LF lines.
  const Row rows[] = {
      {"[Shroudscript]\nFontSize=0x0C\n", With([](auto& s) { s.fontSize = 12; })},
      {"[Shroudscript]\nFontSize=$0C\n", With([](auto& s) { s.fontSize = 12; })},
      {"[Shroudscript]\nFontSize=twelve\n", With([](auto&) {})},
      {"[Shroudscript]\nFontSize=\n", With([](auto&) {})},
      {"[Shroudscript]\nFontSize=12abc\n", With([](auto&) {})},
      {"[Shroudscript]\nFontBold=2\nFontItalic=-1\n",
       With([](auto& s) { s.fontBold = s.fontItalic = true; })},
      {"[Shroudscript]\nFontBold=yes\nWordWrap=1\n", With([](auto& s) { s.wordWrap = true; })},
      {"[Shroudscript]\nBackColor=-6\n", With([](auto& s) { s.backColor = kBackColorUnchanged; })},
      {"[Shroudscript]\nBackColor=255\nFontColor=0x80000008\n", With([](auto& s) {
         s.backColor = 255;
         s.fontColor = clWindowText;
       })},
      {"[Shroudscript]\nFontName=Courier New\n", With([](auto& s) { s.fontName = "Courier New"; })},
      {"[Shroudscript]\nFontName=\"Courier New\"\n", With([](auto& s) { s.fontName = "Courier New"; })},
      // Keys and section names ignore case; blanks around the equals sign do not count.
      {"[shroudscript]\nfontsize = 14\nFONTNAME=Mono\n", With([](auto& s) {
         s.fontSize = 14;
         s.fontName = "Mono";
       })},
      // Another section's keys are not ours.
      {"[Other]\nFontSize=20\n[Shroudscript]\nFontBold=1\n", With([](auto& s) { s.fontBold = true; })},
      // A name in Windows-1252 bytes reads as its characters.
      {"[Shroudscript]\nFontName=Caf\xE9\n", With([](auto& s) { s.fontName = QStringLiteral("Caf\u00e9"); })},
      {"[Shroudscript]\r\nFontSize=16\r\nWordWrap=1\r\n", With([](auto& s) {
         s.fontSize = 16;
         s.wordWrap = true;
       })},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReadFrom(row.contents), row.expected) << row.contents;
  }
  // A face name of 1100 characters is read only up to its first 1023.
  const TEditorAppearance cut = ReadFrom("[Shroudscript]\nFontName=" + longName + "\n");
  EXPECT_EQ(cut.fontName, QString(1023, 'n'));
}

TEST_F(SettingsFileTest, DefaultsFollowTheEditorButStylesDefaultToOff) {
  TEditorAppearance current;
  current.fontSize = 18;
  current.fontBold = true;  // the style is only ever added, never read as a default
  current.wordWrap = true;
  // The bad size falls back to the current 18. Bold and Word Wrap read as off even though the
  // current values are on, because only a value present in the file turns a style on.
  const TEditorAppearance read = ReadFrom("[Shroudscript]\nFontSize=bad\n", current);
  EXPECT_EQ(read.fontSize, 18);
  EXPECT_FALSE(read.fontBold);
  EXPECT_FALSE(read.wordWrap);
}

// The folder is missing at the start, and the write must create it as well as the file. A default
// run written into nothing gives exactly kUnchangedRun, which the later tests reuse as the
// unchanged file.
TEST_F(SettingsFileTest, FirstWriteCreatesFolderAndFile) {
  ASSERT_FALSE(QFileInfo::exists(dir.filePath("Shroudscript")));
  TSettingsFile file(IniPath());
  file.Load();
  file.Write(file.ReadAppearance(TEditorAppearance{}));
  EXPECT_EQ(ReadAll(IniPath()), kUnchangedRun);
}

// The comments, the foreign section, the blank line and the unknown key Extra must all survive the
// write.
TEST_F(SettingsFileTest, WriteKeepsWhatElseTheFileHolds) {
  QDir().mkpath(dir.filePath("Shroudscript"));
  WriteAll(IniPath(),
           "; kept comment\n"
           "[Before]\n"
           "Key=1\n"
           "\n"
           "[Shroudscript]\n"
           "WordWrap=1\n"
           "Extra=keep me\n"
           "FontSize=0x0C\n"
           "; closing comment\n");
  TSettingsFile file(IniPath());
  file.Load();
  TEditorAppearance settings = file.ReadAppearance(TEditorAppearance{});
  EXPECT_EQ(settings.fontSize, 12);
  settings.fontName = "DejaVu Sans Mono";
  settings.fontBold = true;
  settings.backColor = 0x0000FF;
  file.Write(settings);
  // FontSize is rewritten in place as decimal, and WordWrap keeps its own line. The keys that were
  // missing follow the section's last key, in a fixed order, before the closing comment. The blue
  // 0x0000FF chosen above is stored as 255.
  EXPECT_EQ(ReadAll(IniPath()),
            "; kept comment\n"
            "[Before]\n"
            "Key=1\n"
            "\n"
            "[Shroudscript]\n"
            "WordWrap=1\n"
            "Extra=keep me\n"
            "FontSize=12\n"
            "FontName=DejaVu Sans Mono\n"
            "FontColor=0\n"
            "FontBold=1\n"
            "FontItalic=0\n"
            "BackColor=255\n"
            "; closing comment\n");
}

// RenderSettings is run three times, and the last two results must match. Once a file has been
// written, rewriting the same values changes nothing more.
TEST_F(SettingsFileTest, CommentsSurviveEveryRun) {
  const std::string files[] = {
      "; only a comment\n",
      "; one\n\n# two\n",
      "[A]\r\nk=v\r\n# after the last key\r\n\r\n; and another",
      "[Shroudscript]\n; about the size\nFontSize=12\n; last\n",
  };
  for (const std::string& original : files) {
    std::string text = original;
    std::string previous;
    for (int run = 0; run < 3; ++run) {
      previous = text;
      text = RenderSettings(text, TEditorAppearance{});
    }
    EXPECT_EQ(text, previous) << "a rewrite that changes nothing leaves the file alone";
    for (const char* comment : {"; only a comment", "; one", "# two", "# after the last key", "; and another",
                                "; about the size", "; last"}) {
      if (original.find(comment) != std::string::npos) {
        EXPECT_NE(text.find(comment), std::string::npos) << comment << " lost from\n" << text;
      }
    }
    // A file that had no Shroudscript section gains one on the first run.
    EXPECT_NE(text.find("[Shroudscript]"), std::string::npos);
  }
}

// File in, what the editor reads, file out after the run, and the next run changes nothing
// more: zero bytes and lines that are neither a section, a key nor a comment neither hide
// what follows them nor get lost or repeated.
// A settings file in, what the editor reads from it, and the file after the run.
struct TFileRow {
  // A label for the failure message. Because `in` and `out` are std::string, they can hold zero
  // bytes.
  const char* name;
  std::string in;
  TEditorAppearance read;
  std::string out;
};

TEST_F(SettingsFileTest, EveryLineIsReadAndKeptWhateverItHolds) {
  using Row = TFileRow;
  // The keys that a run appends when a row's file has only FontSize and WordWrap.
  // BackColor=-2147483643 is the same 32 bits as 0x80000005 in the integer table.
  const std::string ourOtherKeys =
      "FontName=Fixedsys\nFontColor=0\nFontBold=0\nFontItalic=0\nBackColor=-2147483643\n";
  // The literals ending in s are std::string, so the \0 inside them is kept; a plain literal would
  // stop at its first zero byte. In our own values a zero byte ends the value: "Mono\0 Bold" reads
  // and writes back as "Mono". A line like "[Shroudscript" opens no section, so the whole section
  // is added after an empty line. Missing keys go into the first Shroudscript section and follow
  // that file's line breaks.
  const Row rows[] = {
      {"a zero byte in a comment",
       "[Shroudscript]\n; by hand \0 here\nFontSize=12\nWordWrap=1\n[Other]\nKey=1\n"s, With([](auto& s) {
         s.fontSize = 12;
         s.wordWrap = true;
       }),
       "[Shroudscript]\n; by hand \0 here\nFontSize=12\nWordWrap=1\n"s + ourOtherKeys + "[Other]\nKey=1\n"},
      {"a zero byte in the file comment", "; \0\n[Shroudscript]\nFontBold=1\n"s,
       With([](auto& s) { s.fontBold = true; }),
       "; \0\n[Shroudscript]\nFontBold=1\nFontName=Fixedsys\nFontSize=10\nFontColor=0\nFontItalic=0\n"
       "WordWrap=0\nBackColor=-2147483643\n"s},
      {"a zero byte in another section's value", "[Other]\nKey=a\0b\nNext=2\n[Shroudscript]\nWordWrap=1\n"s,
       With([](auto& s) { s.wordWrap = true; }),
       "[Other]\nKey=a\0b\nNext=2\n[Shroudscript]\nWordWrap=1\nFontName=Fixedsys\nFontSize=10\n"
       "FontColor=0\nFontBold=0\nFontItalic=0\nBackColor=-2147483643\n"s},
      {"a zero byte ends our value", "[Shroudscript]\nFontName=Mono\0 Bold\nFontSize=12\0\n"s,
       With([](auto& s) {
         s.fontName = "Mono";
         s.fontSize = 12;
       }),
       "[Shroudscript]\nFontName=Mono\nFontSize=12\nFontColor=0\nFontBold=0\nFontItalic=0\nWordWrap=0\n"
       "BackColor=-2147483643\n"},
      {"binary junk", "[Shroudscript]\n\x01\x02\xFF\xFE junk\x1A\nFontSize=12\n\x01z=1\n",
       With([](auto& s) { s.fontSize = 12; }),
       "[Shroudscript]\n\x01\x02\xFF\xFE junk\x1A\nFontSize=12\n\x01z=1\nFontName=Fixedsys\nFontColor=0\n"
       "FontBold=0\nFontItalic=0\nWordWrap=0\nBackColor=-2147483643\n"},
      {"an unclosed section in ours", "[Shroudscript]\nFontSize=12\n[Shroudscript\nWordWrap=1\n",
       With([](auto& s) {
         s.fontSize = 12;
         s.wordWrap = true;
       }),
       "[Shroudscript]\nFontSize=12\n[Shroudscript\nWordWrap=1\n" + ourOtherKeys},
      {"an unclosed section opens none", "[Shroudscript\nFontSize=12\n", TEditorAppearance{},
       "[Shroudscript\nFontSize=12\n\n"s + kUnchangedRun},
      {"a key without a name, a section without a name, blanks kept",
       "=no key\n[]\n [ ] \n  indented junk \t\n[Shroudscript]\nFontBold=1\n",
       With([](auto& s) { s.fontBold = true; }),
       "=no key\n[]\n [ ] \n  indented junk "
       "\t\n[Shroudscript]\nFontBold=1\nFontName=Fixedsys\nFontSize=10\n"
       "FontColor=0\nFontItalic=0\nWordWrap=0\nBackColor=-2147483643\n"},
      {"junk at the end, no final line break", "[Shroudscript]\nFontSize=12\nlast junk",
       With([](auto& s) { s.fontSize = 12; }),
       "[Shroudscript]\nFontSize=12\nFontName=Fixedsys\nFontColor=0\nFontBold=0\nFontItalic=0\nWordWrap=0\n"
       "BackColor=-2147483643\nlast junk"},
      {"line breaks CR LF and a lone CR",
       "[Shroudscript]\r\nFontSize=12\r\njunk\0\rWordWrap=1\r\n[Other]\r\nA=1\r\n"s, With([](auto& s) {
         s.fontSize = 12;
         s.wordWrap = true;
       }),
       "[Shroudscript]\r\nFontSize=12\r\njunk\0\rWordWrap=1\r\nFontName=Fixedsys\r\nFontColor=0\r\nFontBold="
       "0\r\n"
       "FontItalic=0\r\nBackColor=-2147483643\r\n[Other]\r\nA=1\r\n"s},
      {"junk before a repeated section stays where it was",
       "[Shroudscript]\nFontSize=12\n[Other]\nA=1\njunk\n[Shroudscript]\nWordWrap=1\n", With([](auto& s) {
         s.fontSize = 12;
         s.wordWrap = true;
       }),
       "[Shroudscript]\nFontSize=12\n" + ourOtherKeys + "[Other]\nA=1\njunk\n[Shroudscript]\nWordWrap=1\n"},
  };
  // The run's writer is a fresh object that was never loaded. Write takes the file from the disk
  // itself, as WriteRereadsTheFileOnDisk shows. A second loaded object must read the same values
  // and write identical bytes.
  for (const Row& row : rows) {
    EXPECT_EQ(ReadFrom(row.in), row.read) << row.name;
    TSettingsFile run(IniPath());
    run.Write(row.read);
    const std::string out = ReadAll(IniPath());
    EXPECT_EQ(out, row.out) << row.name;
    TSettingsFile next(IniPath());
    next.Load();
    EXPECT_EQ(next.ReadAppearance(TEditorAppearance{}), row.read) << row.name;
    next.Write(row.read);
    EXPECT_EQ(ReadAll(IniPath()), out) << row.name << ": the next run changes nothing";
  }
}

// Files that people and other programs wrote. Every byte that is not one of our values comes
// out as it went in, our values are read as the file says, and the next run changes nothing.
// `out` is the file after the run; empty when it is the file exactly as it was.
TEST_F(SettingsFileTest, HandWrittenFilesKeepEveryByteThatIsNotOurs) {
  using Row = TFileRow;
  // Puts a CR before each LF. The search resumes two places on, past the CR just added and the LF
  // it shifted. For example, "a\nb\n" finds position 1 and becomes "a\r\nb\n"; the next search
  // starts at 3 and finds the LF at 4.
  const auto crLf = [](std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
      text.insert(at, 1, '\r');
    return text;
  };
  const TEditorAppearance size12 = With([](auto& s) { s.fontSize = 12; });
  // Our keys after FontName and FontSize, as an unchanged run writes them.
  const std::string lastFive = "FontColor=0\nFontBold=0\nFontItalic=0\nWordWrap=0\nBackColor=-2147483643\n";
  // A copy as std::string so that substr and + can be used on it.
  const std::string unchanged = kUnchangedRun;
  // Rows with an empty `out` must come out byte for byte as they went in. The "]"-comment row
  // swaps the unchanged run's first line for a header that has text after it. When our key appears
  // twice, the first is read and rewritten (0x0C becomes 12) and the rest are left. When our
  // section appears twice, WordWrap comes from the second copy while FontSize 12 comes from the
  // first. An empty size before a comment is written as the default 10, and the comment stays.
  const Row rows[] = {
      {"a key given twice in another section", "[Tools]\nlist=1\nlist=2\n" + unchanged, {}, ""},
      {"text after a section's \"]\"",
       "[Tools] ; shared with the other editor\npath=/usr/bin\n[Shroudscript] ; ours\n" +
           unchanged.substr(unchanged.find('\n') + 1),
       {},
       ""},
      {"blanks around names, values and lines",
       "  [ Tools ]  \n  path = /usr/bin  \n\t; indented\n\n\n [ shroudscript ] \n  FontName = Fixedsys  \n"
       "fontsize\t=\t12\t\n" +
           lastFive,
       size12, ""},
      {"CR LF throughout", crLf("; mine\n\n[Other]\nx=1\n\n" + unchanged), {}, ""},
      {"mixed line breaks",
       "[Other]\r\nx=1\n\r[Shroudscript]\nFontName=Fixedsys\r\nFontSize=12\r" + crLf(lastFive) + "\n\r\n",
       size12, ""},
      {"a byte-order mark", "\xEF\xBB\xBF[Shroudscript]\nFontName=Fixedsys\nFontSize=12\n" + lastFive, size12,
       ""},
      {"comments everywhere, after values too",
       "; top\n# also\n[Shroudscript] # ours\n; the face\nFontName=Fixedsys ; the desktop's\n"
       "FontSize=12 # points\nFontColor=0\t;black\nFontBold=0\nFontItalic=0\nWordWrap=0\n"
       "BackColor=-2147483643 ; the window's\n  ; end",
       size12, ""},
      {"zero bytes outside our values", "; \0\n[Other]\nx=a\0b\n\0junk\n"s + unchanged + "\0"s, {}, ""},
      {"no final line break", unchanged.substr(0, unchanged.size() - 1), {}, ""},
      {"unknown sections and lines of no kind",
       "garbage\n=y\n[]\n[Unknown]\nx\n[Shroudscript\n" + unchanged + "[Later]\nFontSize=99\n",
       {},
       ""},
      {"a key of ours given twice: the first is read and written, the others left",
       "[Shroudscript]\nFontName=Fixedsys\nFontSize=0x0C\n" + lastFive + "FontSize=0x0E\n fontsize = 99\n",
       size12,
       "[Shroudscript]\nFontName=Fixedsys\nFontSize=12\n" + lastFive + "FontSize=0x0E\n fontsize = 99\n"},
      {"our section twice: keys read from both, the missing ones added to the first",
       "[Shroudscript]\nFontName=Fixedsys\nFontSize=12\n\n[Other]\nx=1\n[SHROUDSCRIPT]\nFontSize="
       "14\nWordWrap=1\n",
       With([](auto& s) {
         s.fontSize = 12;
         s.wordWrap = true;
       }),
       "[Shroudscript]\nFontName=Fixedsys\nFontSize=12\nFontColor=0\nFontBold=0\nFontItalic=0\n"
       "BackColor=-2147483643\n\n[Other]\nx=1\n[SHROUDSCRIPT]\nFontSize=14\nWordWrap=1\n"},
      {"values in quotes stay in their quotes",
       "[Shroudscript]\nFontName=\"Courier New\" ; by hand\nFontSize='12'\n" + lastFive, With([](auto& s) {
         s.fontName = "Courier New";
         s.fontSize = 12;
       }),
       ""},
      {"an empty value before a comment",
       "[Shroudscript]\nFontName=Fixedsys\nFontSize= ; unset\n" + lastFive,
       {},
       "[Shroudscript]\nFontName=Fixedsys\nFontSize=10 ; unset\n" + lastFive},
      {"missing keys follow the section's last key, with the file's line breaks",
       "[Shroudscript]\r\nFontSize=12\r\n; about ours\r\n\r\n[Other]\r\nx=1\r\n", size12,
       "[Shroudscript]\r\nFontSize=12\r\nFontName=Fixedsys\r\n" + crLf(lastFive) +
           "; about ours\r\n\r\n[Other]\r\nx=1\r\n"},
      {"a missing section goes at the end after an empty line, and no final line break stays none",
       "[Other]\r\nx=1",
       {},
       "[Other]\r\nx=1\r\n\r\n" + crLf(unchanged.substr(0, unchanged.size() - 1))},
      {"nothing but a byte-order mark", "\xEF\xBB\xBF", {}, "\xEF\xBB\xBF" + unchanged},
      // An added lone CR must not run into an LF that follows it, nor an added LF into a lone CR
      // before it: the empty line there would be lost.
      {"mixed line breaks: the empty line after the added keys stays",
       "[Shroudscript]\rFontSize=12\r\n\n[Other]\n", size12,
       "[Shroudscript]\rFontSize=12\r\nFontName=Fixedsys\rFontColor=0\rFontBold=0\rFontItalic=0\rWordWrap=0\r"
       "BackColor=-2147483643\r\n\n[Other]\n"},
      {"mixed line breaks: the empty line before an added section stays",
       "[Other]\nx=1\r",
       {},
       "[Other]\nx=1\r\r\n" + unchanged},
  };
  // The second write here takes what `next` read back, not row.read, so it checks that the values
  // actually survived the round trip through the file.
  for (const Row& row : rows) {
    EXPECT_EQ(ReadFrom(row.in), row.read) << row.name;
    TSettingsFile run(IniPath());
    run.Write(row.read);
    const std::string out = ReadAll(IniPath());
    EXPECT_EQ(out, row.out.empty() ? row.in : row.out) << row.name;
    TSettingsFile next(IniPath());
    next.Load();
    EXPECT_EQ(next.ReadAppearance(TEditorAppearance{}), row.read) << row.name;
    next.Write(next.ReadAppearance(TEditorAppearance{}));
    EXPECT_EQ(ReadAll(IniPath()), out) << row.name << ": the next run changes nothing";
  }
}

// Every file made of three of these pieces, in any order: after one run the file holds what
// was written, and a second run changes nothing.
TEST(SettingsValues, EveryFileSettlesAfterOneRun) {
  // All 14 pieces in every order of three make 2744 files. These include an empty piece, a bare
  // byte-order mark, unclosed headers, quoted values and lone CRs.
  const std::string pieces[] = {
      "[Shroudscript]\n",
      " [shroudscript] ; x\r\n",
      "[Other]\r",
      "FontSize=12\n",
      "FontSize = 0x0C ; c\r\n",
      "FontName=\"a ; b\"",
      "FontName= ;x\n",
      "junk\0\n"s,
      "\xEF\xBB\xBF",
      "=v\n",
      "[Shroudscript\n",
      "BackColor='-6'\n",
      "",
      "; c\n",
  };
  TEditorAppearance appearance;
  // Leading and trailing blanks plus " ;" mean the name reads back whole only inside quotes.
  appearance.fontName = " Spaced ;Name ";
  appearance.fontSize = 14;
  appearance.fontColor = 255;
  appearance.fontBold = true;
  appearance.wordWrap = true;
  appearance.backColor = static_cast<TColor>(0x8000000F);
  const std::string_view keys[] = {"FontName",   "FontSize", "FontColor", "FontBold",
                                   "FontItalic", "WordWrap", "BackColor"};
  // ReadIniValues gives one value per key, in the order of `keys`, so FontName is expected back
  // without quotes. 0x8000000F is 2147483663, which as int32 is 2147483663 - 2^32 = -2147483633.
  // Italic was never set, so it is "0".
  const std::vector<std::optional<std::string>> written = {" Spaced ;Name ", "14", "255", "1", "0", "1",
                                                           "-2147483633"};
  for (const std::string& a : pieces) {
    for (const std::string& b : pieces) {
      for (const std::string& c : pieces) {
        const std::string in = a + b + c;
        const std::string out = RenderSettings(in, appearance);
        // ASSERT ends the test at the first file that fails, and prints that file's input and
        // output.
        ASSERT_EQ(ReadIniValues(out, kSettingsSection, keys), written) << in << "\n->\n" << out;
        ASSERT_EQ(RenderSettings(out, appearance), out) << in;
      }
    }
  }
}

// A face name is written as it is when it reads back whole, else in quotes: in the quotes its
// line already had, or double, or single ones.
TEST_F(SettingsFileTest, FaceNamesThatWouldReadBackOtherwiseAreQuoted) {
  // The rows show when a face gets quotes. A quote kind already on the line is reused. Leading or
  // trailing blanks, " ;", or a leading ; or # call for double quotes. A face holding a double
  // quote before " ;" takes single quotes. A face already wrapped in double quotes gets a further
  // pair, so reading strips only the outer one. "It's" needs no quotes at all.
  struct Row {
    const char* before;  // the FontName line in the file
    const char* face;
    const char* after;
  };
  const Row rows[] = {
      {"FontName=Fixedsys", "Mono", "FontName=Mono"},
      {"FontName = 'Fixedsys' ; mine", "Mono", "FontName = 'Mono' ; mine"},
      {"FontName=Fixedsys", " Leading and trailing ", "FontName=\" Leading and trailing \""},
      {"FontName=Fixedsys ; mine", "Face ;Bold", "FontName=\"Face ;Bold\" ; mine"},
      {"FontName=Fixedsys", "\"Quoted\"", "FontName=\"\"Quoted\"\""},
      {"FontName=Fixedsys", "x\" ;y", "FontName='x\" ;y'"},
      {"FontName=Fixedsys", "It's", "FontName=It's"},
      // A face that begins with a comment mark, after a blank or not.
      {"FontName = Fixedsys", ";Mono", "FontName = \";Mono\""},
      {"FontName=Fixedsys", "#Mono", "FontName=\"#Mono\""},
      {"FontName=Fixedsys", "#It's", "FontName=\"#It's\""},
  };
  for (const Row& row : rows) {
    TEditorAppearance appearance;
    appearance.fontName = QString::fromUtf8(row.face);
    // The FontSize line after FontName marks where the compared part ends. The substr keeps only
    // the header and the FontName line.
    const std::string out = RenderSettings("[Shroudscript]\n"s + row.before + "\nFontSize=10\n", appearance);
    EXPECT_EQ(out.substr(0, out.find("\nFontSize")), "[Shroudscript]\n"s + row.after) << row.face;
    // Each written line must read back as the exact face through the file reader.
    EXPECT_EQ(ReadFrom(out).fontName, appearance.fontName) << row.face;
  }
}

// A face that neither quote holds (each kind stands before a comment mark) is written as far
// as one does, and that is what the next run reads and writes again.
TEST_F(SettingsFileTest, AFaceNoQuoteHoldsIsCutWhereOneDoesAndSettles) {
  // Double quotes would close before " ;b", and single quotes before " ;c". The name is written in
  // single quotes, cut where the single quote can still hold it, and the line's own "; mine"
  // comment follows.
  TEditorAppearance appearance;
  appearance.fontName = QStringLiteral("a\" ;b' ;c");
  const std::string out =
      RenderSettings("[Shroudscript]\nFontName=Fixedsys ; mine\nFontSize=10\n", appearance);
  EXPECT_EQ(out.substr(0, out.find("\nFontSize")), "[Shroudscript]\nFontName='a\" ;b' ' ; mine");
  const TEditorAppearance read = ReadFrom(out);
  EXPECT_EQ(read.fontName, QStringLiteral("a\" ;b' "));
  // Rewriting with either the intended face or the shorter one that was read gives the same bytes,
  // so the cut does not shrink again on later runs.
  EXPECT_EQ(RenderSettings(out, appearance), out);
  EXPECT_EQ(RenderSettings(out, read), out);
}

// Load ran while no file existed. A section is then written from outside before Write. Write
// merges into the new contents, and the section it adds follows after an empty line.
TEST_F(SettingsFileTest, WriteRereadsTheFileOnDisk) {
  TSettingsFile file(IniPath());
  file.Load();
  // Another program adds a section while we run.
  QDir().mkpath(dir.filePath("Shroudscript"));
  WriteAll(IniPath(), "[Other]\nA=b\n");
  file.Write(TEditorAppearance{});
  EXPECT_EQ(ReadAll(IniPath()), std::string("[Other]\nA=b\n\n") + kUnchangedRun);
}

// Write runs on a file that was never loaded and a folder that does not exist yet. Every field
// must read back, including a non-ASCII face and a system colour.
TEST_F(SettingsFileTest, RoundTrip) {
  TEditorAppearance settings;
  settings.fontName = QStringLiteral("Caf\u00e9 Mono");
  settings.fontSize = 32;
  settings.fontColor = 0x123456;
  settings.fontBold = true;
  settings.fontItalic = true;
  settings.wordWrap = true;
  settings.backColor = static_cast<TColor>(0x8000000F);
  TSettingsFile file(IniPath());
  file.Write(settings);
  TSettingsFile again(IniPath());
  again.Load();
  EXPECT_EQ(again.ReadAppearance(TEditorAppearance{}), settings);
}

// A settings file that is not ours to read: a pipe nobody writes to, a pipe a writer holds open
// and never writes to, a device, and a file over 1 MiB. Start-up reads the editor's own values
// without waiting, and the end of the run refuses to write and leaves the file as it was. A
// watchdog ends the test program should a run wait.
TEST_F(SettingsFileTest, FilesThatAreNotOursAreNeitherWaitedForNorRewritten) {
  QDir().mkpath(dir.filePath("Shroudscript"));
  const QByteArray path = QFile::encodeName(IniPath());
  TEditorAppearance current;
  current.fontName = "Courier";
  current.fontSize = 14;
  struct Row {
    const char* what;
    std::function<void()> make;
  };
  // The descriptor of the writer end in the second row. The scope guard closes it however the test
  // ends.
  int writer = -1;
  const auto cleanUp = qScopeGuard([&] {
    if (writer >= 0) ::close(writer);
  });
  const Row rows[] = {
      {"pipe nobody writes to", [&] { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); }},
      {"pipe held open by a silent writer",
       [&] {
         ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
         // Opening a FIFO for both reading and writing does not block on Linux. The test then
         // holds a writer end that never writes, so a reader never sees end of file.
         writer = ::open(path.constData(), O_RDWR | O_CLOEXEC);
         ASSERT_GE(writer, 0);
       }},
      {"device", [&] { ASSERT_EQ(::symlink("/dev/zero", path.constData()), 0); }},
      {"file over 1 MiB",
       [&] {
         WriteAll(IniPath(), "[Shroudscript]\nFontSize=30\n");
         // Extends the file with zero bytes to one byte past 1 MiB, just beyond the size this test
         // names.
         ASSERT_EQ(::truncate(path.constData(), (1 << 20) + 1), 0);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears whatever the previous row left at the path: a FIFO, a link or a file.
    QFile::remove(IniPath());
    row.make();
    struct stat before {};
    // lstat examines the link itself rather than /dev/zero, so the check at the end proves the
    // link was not replaced.
    ASSERT_EQ(::lstat(path.constData(), &before), 0);
    // Stays "written" if Write returns normally, which makes the check below fail with a readable
    // value.
    std::string outcome = "written";
    {
      // Made before the settings file and destroyed after it, so a Load or Write that waits runs
      // into the watchdog.
      const test_support::TWatchdog watchdog(row.what, 20);
      TSettingsFile file(IniPath());
      file.Load();
      EXPECT_EQ(file.ReadAppearance(current), current) << "the editor's own values";
      try {
        file.Write(current);
      } catch (const std::runtime_error& e) {
        outcome = e.what();
      }
    }
    EXPECT_EQ(outcome, "Unable to write to SHS.INI");
    struct stat after {};
    ASSERT_EQ(::lstat(path.constData(), &after), 0);
    // The same inode, mode, size and modification time down to the nanosecond: the file was
    // neither replaced, truncated nor touched.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  }
}

// A folder sits where SHS.INI should be, and a regular file named blocker sits where the second
// path needs a folder.
TEST_F(SettingsFileTest, RefusedWriteThrowsAndKeepsWhatIsThere) {
  // A folder where the file should be, and a regular file where the folder should be.
  QDir().mkpath(dir.filePath("Shroudscript/SHS.INI"));
  WriteAll(dir.filePath("blocker"), "x");
  for (const QString& path : {IniPath(), dir.filePath("blocker/SHS.INI")}) {
    TSettingsFile file(path);
    file.Load();
    try {
      file.Write(TEditorAppearance{});
      // Reached only if Write did not throw for this path.
      ADD_FAILURE() << "no error for " << path.toStdString();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Unable to write to SHS.INI");
    }
  }
  // The blocking folder and file must both still be there, and the file's single byte must be
  // unchanged.
  EXPECT_TRUE(QFileInfo(IniPath()).isDir());
  EXPECT_EQ(ReadAll(dir.filePath("blocker")), "x");
}

}  // namespace
}  // namespace shs::ui
