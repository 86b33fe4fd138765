#include <algorithm>
#include <cstring>

#include "engine/Block.h"
#include "engine/internal/Arithmetic.h"
#include "engine/internal/GroupCodec.h"
#include "engine/internal/LineBreaks.h"
#include "engine/internal/ParameterLine.h"
#include "engine/internal/ReadSteps.h"

namespace shs {
namespace {

using detail::GroupCount;
using detail::kFirstGroupColumn;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits off the text before the next "/" and removes it with the "/"; false when none is left.
bool TakeField(std::string_view& rest, std::string_view& field) {
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return false;
  field = rest.substr(0, slash);
  rest.remove_prefix(slash + 1);
  return true;
}

// Column where the text groups begin: right after the phrase groups on the first data line.
std::int64_t TextStartColumn(std::int32_t phraseLength) {
  return kFirstGroupColumn + 4 * GroupCount(phraseLength);
}

// True when the line holds four characters at the 1-based column.
bool HoldsGroupAt(std::string_view line, std::int64_t column) {
  return static_cast<std::int64_t>(line.size()) >= column + 3;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 64 + 1);
  detail::ForEachLine(text, [&lines](std::string_view line, bool) { lines.push_back(line); });
  return lines;
}

std::int32_t ReadFieldNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  // Accumulate modulo 2^32 so that any run of digits has a defined value.
  std::uint32_t value = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i) {
    value = value * 10u + static_cast<std::uint32_t>(field[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::optional<BlockParameters> ParseParameterLine(std::string_view parameterLine,
                                                  std::string_view checkLine) {
  if (parameterLine.size() < 15) return std::nullopt;

  BlockParameters params;
  const std::size_t checkSlash = checkLine.find('/');
  params.storedCheckValue =
      checkSlash == std::string_view::npos ? 0 : ReadFieldNumber(checkLine.substr(checkSlash + 1));

  std::string_view rest = parameterLine;
  std::string_view field;
  if (!TakeField(rest, field)) return std::nullopt;  // the tag
  if (!TakeField(rest, field)) return std::nullopt;
  params.version = ReadFieldNumber(field);
  if (!TakeField(rest, field)) return std::nullopt;
  params.method = ReadFieldNumber(field);
  if (!TakeField(rest, field)) return std::nullopt;
  params.phraseLength = ReadFieldNumber(field);
  if (rest.find('/') != std::string_view::npos) return std::nullopt;
  params.textLength = ReadFieldNumber(rest);
  if (params.textLength < 0) return std::nullopt;
  return params;
}

std::string FormatVersion(std::int32_t versionField) {
  const std::int64_t value = versionField;
  const std::int64_t magnitude = value < 0 ? -value : value;
  std::string text = value < 0 ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += '.';
  text += static_cast<char>('0' + magnitude % 100 / 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

namespace detail {

namespace {

bool IsQuoteOrBlank(char c) { return c == ' ' || c == '\t' || c == '>'; }

// A data line's characters without the blanks, tabs and ">" before and after them.
std::string_view DataCharacters(std::string_view line) {
  while (!line.empty() && IsQuoteOrBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsQuoteOrBlank(line.back())) line.remove_suffix(1);
  return line;
}

// Calls visit(line) for every line of `text` that holds a character, split as ForEachLine splits
// it; true when the text also holds an empty line. A run of line breaks is passed over a byte at
// a time, so millions of empty lines cost little, and a line's end is found with memchr.
template <class Visit>
bool ForEachFilledLine(std::string_view text, Visit visit) {
  const char* const end = text.data() + text.size();
  const auto find = [end](const char* from, char c) {
    const void* found = from < end ? std::memchr(from, c, static_cast<std::size_t>(end - from)) : nullptr;
    return found ? static_cast<const char*>(found) : end;
  };
  const char* nextCr = find(text.data(), '\r');  // kept until the walk passes them
  const char* nextLf = find(text.data(), '\n');
  bool anyEmpty = false;
  const char* at = text.data();
  while (at < end) {
    const char* const breaks = at;
    while (at < end && (*at == '\r' || *at == '\n')) ++at;
    const std::ptrdiff_t run = at - breaks;
    const bool oneBreak = run == 1 || (run == 2 && breaks[0] == '\r' && breaks[1] == '\n');
    if (run > 0 && (breaks == text.data() || !oneBreak)) anyEmpty = true;
    if (at == end) break;
    if (nextCr < at) nextCr = find(at, '\r');
    if (nextLf < at) nextLf = find(at, '\n');
    const char* const lineEnd = std::min(nextCr, nextLf);
    visit(std::string_view(at, static_cast<std::size_t>(lineEnd - at)));
    at = lineEnd;
  }
  return anyEmpty;
}

// The characters of the data lines of `groups` groups as a writer lays them out: four a group,
// and one "C" for every line of up to 16 groups.
std::int64_t WrittenCharacters(std::int64_t groups) {
  return groups <= 0 ? 0 : 4 * groups + (groups + kGroupsPerLine - 1) / kGroupsPerLine;
}

}  // namespace

bool IsEmptyDataLine(std::string_view line) { return DataCharacters(line).empty(); }

std::int64_t WrittenGroupCount(const BlockParameters& params) {
  if (IsReadWithKeystream(params.method))
    return GroupCount(params.phraseLength) + GroupCount(params.textLength);
  return GroupCount(std::int64_t{params.textLength} + std::int64_t{kStrongOverheadBytes});
}

std::optional<std::string> DataLinesToRead(std::string_view dataLines, std::int64_t groups) {
  // The characters counted two ways: every one, and those left without the blanks, tabs and ">"
  // at the start and end of each line. The lines stand as written when every one but the last
  // is 65 characters long and none is longer.
  std::int64_t whole = 0;
  std::int64_t bare = 0;
  std::int64_t keptLines = 0;
  bool anyBlank = false;
  bool asWritten = true;
  std::size_t previousLength = kDataLineLength;
  const auto count = [&](std::string_view line) {
    whole += static_cast<std::int64_t>(line.size());
    const std::size_t kept = DataCharacters(line).size();
    bare += static_cast<std::int64_t>(kept);
    const bool blank = kept == 0;
    anyBlank = anyBlank || blank;
    keptLines += blank ? 0 : 1;
    asWritten = asWritten && previousLength == kDataLineLength && line.size() <= kDataLineLength;
    previousLength = line.size();
  };
  const bool anyEmpty = ForEachFilledLine(dataLines, count) || anyBlank;

  const std::int64_t written = WrittenCharacters(groups);
  const bool countedWhole = written > 0 && whole == written;
  if (countedWhole && asWritten && !anyEmpty) return std::nullopt;
  if (countedWhole || (written > 0 && bare == written)) {
    // Joined and cut again every 65 characters.
    std::string lines;
    lines.reserve(static_cast<std::size_t>(written / kDataLineLength + 1) * (kDataLineLength + kCrLf.size()));
    int inLine = 0;
    ForEachFilledLine(dataLines, [&](std::string_view line) {
      for (char c : countedWhole ? line : DataCharacters(line)) {
        if (inLine == kDataLineLength) {
          lines.append(kCrLf);
          inLine = 0;
        }
        lines.push_back(c);
        ++inLine;
      }
    });
    lines.append(kCrLf);
    return lines;
  }
  if (!anyEmpty) return std::nullopt;
  if (keptLines == 0) return std::string();
  std::string lines;
  lines.reserve(static_cast<std::size_t>(whole + keptLines * static_cast<std::int64_t>(kCrLf.size())));
  ForEachFilledLine(dataLines, [&](std::string_view line) {
    if (!IsEmptyDataLine(line)) lines.append(line).append(kCrLf);
  });
  return lines;
}

std::string PhraseLine(std::string_view dataLines, std::string_view checkLine, std::int32_t phraseLength) {
  const auto needed = static_cast<std::size_t>(TextStartColumn(phraseLength) - 1);
  TLineCursor cursor(dataLines);
  std::string_view line;
  if (!cursor.Next(line)) return std::string(checkLine);
  std::string joined(line);
  while (joined.size() < needed && cursor.Next(line)) joined.append(line);
  return joined;
}

std::optional<TSecretBytes> VerifyPhrase(const BlockParameters& params, std::string_view phraseLine,
                                         const std::vector<TSecretBytes>& candidates) {
  if (params.phraseLength <= 0) return TSecretBytes();
  const auto length = static_cast<std::size_t>(params.phraseLength);
  for (const TSecretBytes& candidate : candidates) {
    if (candidate.Size() != length) continue;
    TKeystream keystream;
    keystream.SeedFromPhrase(candidate.View());
    // The phrase as the block holds it is a secret too.
    TSecretBytes decoded(3 * static_cast<std::size_t>(GroupCount(params.phraseLength)));
    std::int64_t column = kFirstGroupColumn;
    bool complete = true;
    for (std::int64_t g = 0; g < GroupCount(params.phraseLength); ++g, column += 4) {
      if (!HoldsGroupAt(phraseLine, column)) {
        complete = false;
        break;
      }
      const Group bytes =
          DecodeGroup(phraseLine.substr(static_cast<std::size_t>(column - 1), 4), params.method);
      for (std::uint8_t b : bytes) decoded.Append(static_cast<char>(b ^ keystream.NextByte()));
    }
    if (complete && decoded.View().substr(0, length) == candidate.View())
      return TSecretBytes(candidate.View());
  }
  return std::nullopt;
}

DecodedText DecodeText(std::string_view dataLines, const BlockParameters& params,
                       std::string_view phraseBytes) {
  DecodedText result;
  TKeystream keystream;
  keystream.SeedFromPhrase(phraseBytes);
  TCheckValue check;
  check.Begin();

  const std::int64_t groups = GroupCount(params.textLength);
  result.bytes.reserve(GroupBytesRoom(groups, dataLines));
  const std::int64_t column =
      params.phraseLength > 0 ? TextStartColumn(params.phraseLength) : kFirstGroupColumn;
  const std::int64_t read = ReadGroups(dataLines, column, groups, [&](std::string_view chars) {
    const Group bytes = DecodeGroup(chars, params.method);
    check.AddGroup(params.method, bytes[0], bytes[1], bytes[2]);
    for (std::uint8_t b : bytes) result.bytes.push_back(static_cast<char>(b ^ keystream.NextByte()));
  });
  result.computedCheckValue = check.Value();
  if (read < groups) {
    result.outcome = DecodeOutcome::Truncated;
    return result;
  }

  result.bytes.resize(std::min(result.bytes.size(), static_cast<std::size_t>(params.textLength)));
  result.outcome = DecodeOutcome::Complete;
  if (params.storedCheckValue == 0) {
    result.check = CheckJudgement::Missing;
  } else if (params.storedCheckValue != result.computedCheckValue) {
    result.check = CheckJudgement::Wrong;
  } else {
    result.check = CheckJudgement::Verified;
  }
  return result;
}

}  // namespace detail
}  // namespace shs
