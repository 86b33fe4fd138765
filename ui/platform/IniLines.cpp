#include "ui/platform/IniLines.h"

#include <algorithm>
#include <utility>

#include "engine/Block.h"
#include "engine/TextBytes.h"

namespace shs::ui {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsCommentMark(char c) { return c == ';' || c == '#'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, {}, lower, lower);
}

// A line and its break: "\r\n", "\n", "\r", or nothing on a last line without one.
struct TLine {
  std::string_view text;
  std::string_view end;
};

std::vector<TLine> Lines(std::string_view file) {
  std::vector<TLine> lines;
  for (std::string_view text : SplitLines(file)) lines.push_back({text, {}});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const char* end = lines[i].text.data() + lines[i].text.size();
    const char* next = i + 1 < lines.size() ? lines[i + 1].text.data() : file.data() + file.size();
    lines[i].end = std::string_view(end, static_cast<std::size_t>(next - end));
  }
  return lines;
}

std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trimmed(line);
  const std::size_t close = line.find(']');
  if (!line.starts_with('[') || close == std::string_view::npos) return std::nullopt;
  const std::string_view name = Trimmed(line.substr(1, close - 1));
  if (name.empty()) return std::nullopt;
  return name;
}

// The first ';' or '#' at or after `from` that follows a blank, or the end of `rest`.
std::size_t CommentStart(std::string_view rest, std::size_t from) {
  for (std::size_t i = std::max<std::size_t>(from, 1); i < rest.size(); ++i) {
    if (IsCommentMark(rest[i]) && IsBlank(rest[i - 1])) return i;
  }
  return rest.size();
}

// Where the value stands in `rest`, the text after a key's "=".
std::pair<std::size_t, std::size_t> ValueSpan(std::string_view rest) {
  const std::size_t begin = std::min(rest.find_first_not_of(" \t"), rest.size());
  if (begin < rest.size() && (rest[begin] == '"' || rest[begin] == '\'')) {
    for (std::size_t close = rest.find(rest[begin], begin + 1); close != std::string_view::npos;
         close = rest.find(rest[begin], close + 1)) {
      const std::size_t after = std::min(rest.find_first_not_of(" \t", close + 1), rest.size());
      if (after == rest.size() || (after > close + 1 && IsCommentMark(rest[after])))
        return {begin, close + 1};
    }
  }
  std::size_t end = CommentStart(rest, begin);
  // An empty value before a comment stands before the blank that opens the comment, so that
  // the value written there stays apart from the comment.
  if (end == begin && begin < rest.size()) return {begin - 1, begin - 1};
  while (end > begin && IsBlank(rest[end - 1])) --end;
  return {begin, end};
}

// A key line: its name, and where its value stands in the line.
struct TKeyLine {
  std::string_view name;
  std::size_t valueBegin;
  std::size_t valueEnd;
};

std::optional<TKeyLine> KeyLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || std::string_view(";#[=").find(line[first]) != std::string_view::npos)
    return std::nullopt;
  const std::size_t equals = line.find('=', first);
  if (equals == std::string_view::npos) return std::nullopt;
  const auto [begin, end] = ValueSpan(line.substr(equals + 1));
  return TKeyLine{Trimmed(line.substr(first, equals - first)), equals + 1 + begin, equals + 1 + end};
}

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
}

// A value's text as read.
std::string ReadValue(std::string_view text) {
  text = CutAtZero(text);
  return std::string(IsQuoted(text) ? text.substr(1, text.size() - 2) : text);
}

// The text written for `value` in place of the value text `old`, between the start of its
// line, `before`, and the rest of it, `after`: in the quotes that `old` stood in, as it is, in
// double quotes or in single quotes, whichever the line reads back first as `value` whole. A
// value that begins with ';' or '#' is never written bare. A value that no form holds (both
// kinds of quote, each before a comment mark) is cut to its longest beginning that one does,
// so that the line still reads back as written and the next write finds the same.
std::string ValueText(std::string_view value, std::string_view old, std::string_view before,
                      std::string_view after) {
  const auto form = [&](std::string_view text) -> std::optional<std::string> {
    std::vector<std::string> candidates;
    if (IsQuoted(CutAtZero(old))) candidates.push_back(old.front() + std::string(text) + old.front());
    if (text.empty() || !IsCommentMark(text.front())) candidates.emplace_back(text);
    candidates.insert(candidates.end(), {'"' + std::string(text) + '"', '\'' + std::string(text) + '\''});
    for (const std::string& candidate : candidates) {
      const auto key = KeyLine(std::string(before) + candidate + std::string(after));
      if (key && key->valueBegin == before.size() && key->valueEnd == before.size() + candidate.size() &&
          ReadValue(candidate) == text)
        return candidate;
    }
    return std::nullopt;
  };
  for (std::size_t size = value.size();; --size) {
    if (auto text = form(value.substr(0, size))) return *text;
    if (size == 0) return std::string();
  }
}

// Where a section and its keys stand in a file.
struct TLayout {
  std::string_view byteOrderMark;
  std::vector<TLine> lines;
  std::string_view lineBreak;  // for added lines: the file's first, or LF
  // The line after which missing keys go: the last key line of the section's first
  // occurrence, or its section line; nullopt when the file has no such section.
  std::optional<std::size_t> insertAfter;
  struct TPlace {
    std::size_t line;
    std::size_t valueBegin;
    std::size_t valueEnd;
  };
  // Each key's first line in the section and its value's place there.
  std::vector<std::optional<TPlace>> keys;

  std::string_view Value(const TPlace& place) const {
    return lines[place.line].text.substr(place.valueBegin, place.valueEnd - place.valueBegin);
  }
};

TLayout Layout(std::string_view file, std::string_view section, std::span<const std::string_view> keys) {
  TLayout layout;
  if (file.starts_with(kByteOrderMark)) {
    layout.byteOrderMark = file.substr(0, kByteOrderMark.size());
    file.remove_prefix(kByteOrderMark.size());
  }
  layout.lines = Lines(file);
  const auto broken = std::ranges::find_if(layout.lines, [](const TLine& line) { return !line.end.empty(); });
  layout.lineBreak = broken == layout.lines.end() ? "\n" : broken->end;
  layout.keys.resize(keys.size());
  int occurrences = 0;
  bool inSection = false;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string_view text = layout.lines[i].text;
    if (const auto name = SectionName(text)) {
      inSection = SameName(*name, section);
      if (inSection && ++occurrences == 1) layout.insertAfter = i;
      continue;
    }
    const auto key = inSection ? KeyLine(text) : std::nullopt;
    if (!key) continue;
    if (occurrences == 1) layout.insertAfter = i;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (!layout.keys[k] && SameName(key->name, keys[k]))
        layout.keys[k] = TLayout::TPlace{i, key->valueBegin, key->valueEnd};
    }
  }
  return layout;
}

// The first byte of the file from line `at` on, if any.
std::optional<char> FirstByte(const std::vector<TLine>& lines, std::size_t at) {
  if (at >= lines.size()) return std::nullopt;
  if (!lines[at].text.empty()) return lines[at].text.front();
  if (!lines[at].end.empty()) return lines[at].end.front();
  return std::nullopt;
}

// Adds a line break of the file's kind, `lineBreak`, where `next` (if any) follows it. A lone
// CR before an LF, or an LF after a lone CR, would read as one CR LF break with its neighbour
// and swallow an empty line: such a break is written CR LF.
void AppendBreak(std::string& out, std::string_view lineBreak, std::optional<char> next) {
  const bool merges = (lineBreak == "\r" && next == '\n') || (lineBreak == "\n" && out.ends_with('\r'));
  out += merges ? "\r\n" : lineBreak;
}

// Adds `added` after a line whose break is `end`, `following` being the byte that comes after
// them: each with a break of its own, or, after a line without one, each after a break.
void AppendLines(std::string& out, const std::vector<std::string>& added, std::string_view end,
                 std::string_view lineBreak, std::optional<char> following) {
  const bool breakFirst = end.empty();
  // The byte that follows the text of added line n: the next break, or `following`.
  const auto afterText = [&](std::size_t n) -> std::optional<char> {
    return breakFirst && n + 1 == added.size() ? following : std::optional<char>(lineBreak.front());
  };
  // The first byte from added line n on.
  const auto from = [&](std::size_t n) -> std::optional<char> {
    if (n == added.size()) return following;
    return added[n].empty() ? afterText(n) : added[n].front();
  };
  for (std::size_t n = 0; n < added.size(); ++n) {
    if (breakFirst) AppendBreak(out, lineBreak, from(n));
    out += added[n];
    if (!breakFirst) AppendBreak(out, lineBreak, from(n + 1));
  }
}

}  // namespace

std::vector<std::optional<std::string>> ReadIniValues(std::string_view file, std::string_view section,
                                                      std::span<const std::string_view> keys) {
  const TLayout layout = Layout(file, section, keys);
  std::vector<std::optional<std::string>> values(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (layout.keys[k]) values[k] = ReadValue(layout.Value(*layout.keys[k]));
  }
  return values;
}

std::string WriteIniValues(std::string_view file, std::string_view section,
                           std::span<const TIniValue> values) {
  std::vector<std::string_view> keys;
  for (const TIniValue& value : values) keys.push_back(value.key);
  const TLayout layout = Layout(file, section, keys);
  const std::vector<TLine>& lines = layout.lines;
  // What a line can hold of each value.
  const auto valueOf = [&](std::size_t k) {
    const std::string& value = values[k].value;
    return value.substr(0, value.find_first_of(std::string_view("\0\r\n", 3)));
  };

  std::vector<std::string> added;
  if (!layout.insertAfter) {
    if (!lines.empty() && !Trimmed(lines.back().text).empty()) added.emplace_back();
    added.push_back("[" + std::string(section) + "]");
  }
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (!layout.keys[k]) {
      const std::string head = std::string(values[k].key) + "=";
      added.push_back(head + ValueText(valueOf(k), {}, head, {}));
    }
  }

  std::string out(layout.byteOrderMark);
  out.reserve(file.size() + 256);
  if (lines.empty()) AppendLines(out, added, "\n", layout.lineBreak, std::nullopt);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view rest = lines[i].text;
    // The value set on this line, if any.
    const auto place = std::ranges::find_if(layout.keys, [i](const auto& p) { return p && p->line == i; });
    if (place != layout.keys.end()) {
      const auto k = static_cast<std::size_t>(place - layout.keys.begin());
      out += rest.substr(0, (*place)->valueBegin);
      out += ValueText(valueOf(k), layout.Value(**place), rest.substr(0, (*place)->valueBegin),
                       rest.substr((*place)->valueEnd));
      rest.remove_prefix((*place)->valueEnd);
    }
    out += rest;
    out += lines[i].end;
    if (i == layout.insertAfter.value_or(lines.size() - 1))
      AppendLines(out, added, lines[i].end, layout.lineBreak, FirstByte(lines, i + 1));
  }
  return out;
}

}  // namespace shs::ui
