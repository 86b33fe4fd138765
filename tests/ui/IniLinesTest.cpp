// The settings file's line editor over generated files: whatever the file holds and whatever
// values are set, every byte of the lines that are not our values is kept, added lines come
// as one block, the values read back as written, and a second write changes nothing.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/IniLines.h"

namespace shs::ui {
namespace {

using namespace std::string_literals;

constexpr std::string_view kSection = "Shroudscript";
constexpr std::array<std::string_view, 3> kKeys = {"FontName", "FontSize", "WordWrap"};

// A line of a file and its break, split as a person reads it: CR LF, a lone LF or a lone CR
// ends a line; a final break starts no other line.
struct TLine {
  std::string text;
  std::string end;
  bool operator==(const TLine&) const = default;
};

std::vector<TLine> LinesOf(std::string_view file) {
  std::vector<TLine> lines;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t stop = std::min(file.find_first_of("\r\n", at), file.size());
    std::size_t next = stop;
    if (next < file.size()) next += file.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back({std::string(file.substr(at, stop - at)), std::string(file.substr(stop, next - stop))});
    at = next;
  }
  return lines;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The text up to and including a line's first "=" when the name before it is one of our keys.
std::optional<std::string> OurKeyHead(const TLine& line) {
  const std::size_t equals = line.text.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const std::string name = Lower(Trimmed(std::string_view(line.text).substr(0, equals)));
  for (std::string_view key : kKeys) {
    if (name == Lower(key)) return line.text.substr(0, equals + 1);
  }
  return std::nullopt;
}

// A line of the file before and after: the same, or a line of one of our keys whose text up
// to its "=" and whose line break stayed.
bool Kept(const TLine& before, const TLine& after) {
  if (before == after) return true;
  const auto head = OurKeyHead(before);
  return head && head == OurKeyHead(after) && before.end == after.end;
}

// A line the editor may add: the section's line, an empty line before it, or one of our keys.
bool Addable(const TLine& line) {
  return line.text.empty() || line.text == "[" + std::string(kSection) + "]" ||
         (OurKeyHead(line) && OurKeyHead(line) == Trimmed(line.text.substr(0, line.text.find('=') + 1)));
}

// True when `out` is `in` with our keys' lines changed after their "=" and one block of
// added lines somewhere (after a byte-order mark). Lines added after a last line without a break each come
// after a break, so that the file still ends without one.
bool KeepsEveryOtherByte(std::string_view in, std::string_view out) {
  // A byte-order mark stays where it is, before the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (in.starts_with(kByteOrderMark)) {
    if (!out.starts_with(kByteOrderMark)) return false;
    in.remove_prefix(kByteOrderMark.size());
    out.remove_prefix(kByteOrderMark.size());
  }
  const std::vector<TLine> before = LinesOf(in);
  const std::vector<TLine> after = LinesOf(out);
  if (after.size() < before.size()) return false;
  const std::size_t added = after.size() - before.size();
  for (std::size_t at = 0; at <= before.size(); ++at) {
    bool fits = true;
    for (std::size_t i = 0; fits && i < at; ++i) {
      TLine was = before[i];
      if (i + 1 == before.size() && was.end.empty() && added > 0) {
        if (after.back().end != "") return false;
        was.end = after[i].end;
      }
      fits = Kept(was, after[i]);
    }
    for (std::size_t i = at; fits && i < at + added; ++i) fits = Addable(after[i]);
    for (std::size_t i = at; fits && i < before.size(); ++i) fits = Kept(before[i], after[i + added]);
    if (fits) return true;
  }
  return false;
}

// Makes files and values from pieces that meet at every kind of boundary the reader knows.
class TIniFileMaker {
 public:
  explicit TIniFileMaker(unsigned seed) : fRandom(seed) {}

  std::string File() {
    static const std::vector<std::string> pieces = {"[Shroudscript]",
                                                    "[shroudscript] ",
                                                    "[Other]",
                                                    "[",
                                                    "]",
                                                    "FontName",
                                                    "fontsize",
                                                    "WordWrap",
                                                    "Other",
                                                    "=",
                                                    "=",
                                                    " ",
                                                    "\t",
                                                    ";",
                                                    "#",
                                                    "\"",
                                                    "'",
                                                    "x",
                                                    "12",
                                                    "\r",
                                                    "\n",
                                                    "\r\n",
                                                    "\r",
                                                    "\n",
                                                    "\0"s,
                                                    "\xEF\xBB\xBF",
                                                    "FontName=",
                                                    "FontSize = ",
                                                    "WordWrap=1",
                                                    " ; c",
                                                    "\"a ; b\"",
                                                    "'q'"};
    std::string file;
    for (int n = Pick(24); n > 0; --n)
      file += pieces[static_cast<std::size_t>(Pick(static_cast<int>(pieces.size())))];
    return file;
  }

  std::string Value() {
    static const std::vector<std::string> pieces = {"a", "Mono", " ", "\t", ";",    "#",   "\"",
                                                    "'", "=",    "[", "]",  "\" ;", "' #", " ;"};
    std::string value;
    for (int n = Pick(8); n > 0; --n)
      value += pieces[static_cast<std::size_t>(Pick(static_cast<int>(pieces.size())))];
    return value;
  }

 private:
  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(fRandom); }
  std::mt19937 fRandom;
};

TEST(IniLines, GeneratedFilesKeepEveryOtherByteAndSettleAfterOneWrite) {
  TIniFileMaker maker(20261213);
  for (int round = 0; round < 40000; ++round) {
    const std::string in = maker.File();
    const std::array<TIniValue, 3> values = {
        {{kKeys[0], maker.Value()}, {kKeys[1], maker.Value()}, {kKeys[2], "1"}}};
    const std::string out = WriteIniValues(in, kSection, values);
    SCOPED_TRACE(testing::PrintToString(in) + "\nwith " + testing::PrintToString(values[0].value) + ", " +
                 testing::PrintToString(values[1].value) + "\n-> " + testing::PrintToString(out));
    ASSERT_TRUE(KeepsEveryOtherByte(in, out));
    ASSERT_EQ(WriteIniValues(out, kSection, values), out) << "a second write changes nothing";
    const std::vector<std::optional<std::string>> read = ReadIniValues(out, kSection, kKeys);
    for (std::size_t k = 0; k < values.size(); ++k) {
      const std::string& value = values[k].value;
      // A value with both kinds of quote may not fit in either, nor bare.
      if (value.find('"') != std::string::npos && value.find('\'') != std::string::npos) continue;
      ASSERT_EQ(read[k], value) << kKeys[k];
    }
  }
}

}  // namespace
}  // namespace shs::ui
