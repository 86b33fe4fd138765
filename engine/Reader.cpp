#include "engine/Reader.h"

#include <utility>

#include "engine/Detection.h"
#include "engine/Messages.h"
#include "engine/Phrase.h"
#include "engine/internal/LineBreaks.h"
#include "engine/internal/ReadSteps.h"

namespace shs {
namespace {

using detail::TLineCursor;

// A line of the text and where the line after it begins.
struct TLineSpan {
  std::string_view line;
  const char* next = nullptr;
};

// The lines of a block as they stand in a text.
struct TBlockLines {
  std::string_view parameterLine;
  std::string_view
      firstDataLine;  // the line right after the parameter line (the check line when none stands between)
  std::string_view dataLines;  // every line between the parameter line and the check line, breaks included
  std::string_view checkLine;
};

TBlockLines LinesBetween(const TLineSpan& parameter, const TLineSpan& check) {
  TBlockLines lines;
  lines.parameterLine = parameter.line;
  lines.checkLine = check.line;
  lines.dataLines =
      std::string_view(parameter.next, static_cast<std::size_t>(check.line.data() - parameter.next));
  TLineCursor cursor(lines.dataLines);
  if (!cursor.Next(lines.firstDataLine)) lines.firstDataLine = check.line;
  return lines;
}

// The quote prefix of a quoted block line: one or more ">", each followed by at most one blank,
// directly followed by "ShS/". Empty when the line is not one.
std::string_view QuotePrefix(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && line[end] == '>') {
    ++end;
    if (end < line.size() && line[end] == ' ') ++end;
  }
  if (end == 0 || !StartsWithMarker(line.substr(end))) return {};
  return line.substr(0, end);
}

// The lines from `first` to `last` (both quoted block lines with `prefix`), each without the
// prefix where it carries it, ended by CR LF.
std::string Unquoted(std::string_view text, const TLineSpan& first, const TLineSpan& last,
                     std::string_view prefix) {
  const auto from = static_cast<std::size_t>(first.line.data() - text.data());
  const auto to = static_cast<std::size_t>(last.line.data() + last.line.size() - text.data());
  std::string lines;
  lines.reserve(to - from + 2);
  detail::ForEachLine(text.substr(from, to - from), [&](std::string_view line, bool) {
    if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
    lines.append(line).append(kCrLf);
  });
  return lines;
}

// The first two lines that begin exactly with "ShS/", or nullopt. When `quoted` is given and
// there are fewer than two such lines, it receives the block's lines without their quote
// prefix, when the first two quoted block lines carry the same prefix.
std::optional<TBlockLines> FindBlockLines(std::string_view text, std::string* quoted) {
  TLineCursor cursor(text);
  TLineSpan plain[2];
  int plainCount = 0;
  TLineSpan quotedLine[2];
  std::string_view prefix[2];
  int quotedCount = 0;
  std::string_view line;
  while (plainCount < 2 && cursor.Next(line)) {
    if (StartsWithMarker(line)) {
      plain[plainCount++] = TLineSpan{line, cursor.Position()};
    } else if (quoted && quotedCount < 2 && line.starts_with('>')) {
      const std::string_view linePrefix = QuotePrefix(line);
      if (linePrefix.empty()) continue;
      quotedLine[quotedCount] = TLineSpan{line, cursor.Position()};
      prefix[quotedCount++] = linePrefix;
    }
  }
  if (plainCount == 2) return LinesBetween(plain[0], plain[1]);
  if (quotedCount < 2 || prefix[0] != prefix[1]) return std::nullopt;
  *quoted = Unquoted(text, quotedLine[0], quotedLine[1], prefix[0]);
  return FindBlockLines(*quoted, nullptr);
}

}  // namespace

struct TBlockReading::TImpl {
  std::string unquoted;  // the lines of a quoted block without their prefix; the views below may point here
  TBlockLines lines;
  BlockParameters params;
  std::optional<std::string> refusal;
  bool needsPhrase = false;
  std::optional<TStrongCost> strongCost;
  std::string strongData;   // the bytes the groups of a strong block carry
  std::string phraseBytes;  // the form of the phrase that opened a block of methods 0 to 2
  std::string strongText;

  void Open(std::string_view text, const TReadLimits& limits) {
    if (text.empty()) {
      refusal = std::string(msg::kNoTextToDecrypt);
      return;
    }
    const std::optional<TBlockLines> found = FindBlockLines(text, &unquoted);
    if (!found) {
      refusal = std::string(msg::kNoBlock);
      return;
    }
    lines = *found;
    const std::optional<BlockParameters> parsed = ParseParameterLine(lines.parameterLine, lines.checkLine);
    if (!parsed) {
      refusal = std::string(msg::kParameterLineNotValid);
      return;
    }
    params = *parsed;
    if (detail::MethodSupported(params.method)) {
      needsPhrase = params.phraseLength > 0;
      return;
    }
    strongCost = detail::StrongCostOf(params, lines.firstDataLine, limits);
    if (!strongCost) {
      refusal = msg::MethodTooHigh(params.version);
      return;
    }
    if (params.phraseLength != 0 || params.textLength < 1) {
      refusal = std::string(msg::kParameterLineNotValid);
      return;
    }
    detail::TStrongDataStop stop = detail::TStrongDataStop::None;
    std::optional<std::string> data = detail::ReadStrongData(lines.dataLines, params, stop);
    if (!data) {
      refusal = std::string(stop == detail::TStrongDataStop::Terminated ? msg::kStrongTerminated
                                                                        : msg::kStrongDamaged);
      return;
    }
    strongData = std::move(*data);
    needsPhrase = true;  // a strong block always has a phrase
  }
};

TBlockReading::TBlockReading(std::string_view text, const TReadLimits& limits)
    : fImpl(std::make_unique<TImpl>()) {
  fImpl->Open(text, limits);
}

TBlockReading::~TBlockReading() = default;
TBlockReading::TBlockReading(TBlockReading&&) noexcept = default;
TBlockReading& TBlockReading::operator=(TBlockReading&&) noexcept = default;

const std::optional<std::string>& TBlockReading::Refusal() const { return fImpl->refusal; }

const BlockParameters& TBlockReading::Parameters() const { return fImpl->params; }

bool TBlockReading::NeedsPhrase() const { return !fImpl->refusal && fImpl->needsPhrase; }

bool TBlockReading::TriesPhraseSlowly() const { return fImpl->strongCost.has_value(); }

std::optional<std::string_view> TBlockReading::TryPhrase(std::string_view typed) {
  TImpl& r = *fImpl;
  if (r.strongCost) {
    std::optional<std::string> text =
        detail::OpenStrongData(r.lines.parameterLine, r.params, r.strongData, typed);
    if (!text) return msg::kStrongMismatch;
    r.strongText = std::move(*text);
  } else {
    std::optional<std::string> matched =
        detail::VerifyPhrase(r.params, r.lines.firstDataLine, PhraseReadForms(typed));
    if (!matched) return msg::kPhraseMismatch;
    r.phraseBytes = std::move(*matched);
  }
  r.needsPhrase = false;
  return std::nullopt;
}

DecodedText TBlockReading::Finish() {
  TImpl& r = *fImpl;
  if (r.strongCost) {
    DecodedText decoded;
    decoded.bytes = std::move(r.strongText);
    decoded.computedCheckValue = r.params.storedCheckValue;
    return decoded;
  }
  return detail::DecodeText(r.lines.dataLines, r.params, r.phraseBytes);
}

std::optional<std::string_view> ReadWarning(const DecodedText& decoded) {
  if (decoded.outcome == DecodeOutcome::Truncated) return msg::kTerminatedUnexpectedly;
  if (decoded.check == CheckJudgement::Missing) return msg::kCheckValueMissing;
  if (decoded.check == CheckJudgement::Wrong) return msg::kCheckValueWrong;
  return std::nullopt;
}

}  // namespace shs
