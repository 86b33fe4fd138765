#include "engine/Reader.h"

#include <stdexcept>
#include <utility>

#include "engine/Detection.h"
#include "engine/Messages.h"
#include "engine/Phrase.h"
#include "engine/internal/LineBreaks.h"
#include "engine/internal/ParameterLine.h"
#include "engine/internal/PhraseForms.h"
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
struct TFoundLines {
  std::string_view parameterLine;
  std::string_view
      firstDataLine;  // the line right after the parameter line (the check line when none stands between)
  std::string_view dataLines;  // every line between the parameter line and the check line, breaks included
  std::string_view checkLine;
};

TFoundLines LinesBetween(const TLineSpan& parameter, const TLineSpan& check) {
  TFoundLines lines;
  lines.parameterLine = parameter.line;
  lines.checkLine = check.line;
  lines.dataLines =
      std::string_view(parameter.next, static_cast<std::size_t>(check.line.data() - parameter.next));
  TLineCursor cursor(lines.dataLines);
  if (!cursor.Next(lines.firstDataLine)) lines.firstDataLine = check.line;
  return lines;
}

// The quote prefix of a quoted or indented block line, directly followed by "ShS/": up to 8
// blanks or tabs, then any number of ">", each followed by at most one blank; never empty.
// Empty when the line is not one.
std::string_view QuotePrefix(std::string_view line) {
  constexpr std::size_t kMaxIndent = 8;
  std::size_t end = 0;
  while (end < line.size() && end < kMaxIndent && (line[end] == ' ' || line[end] == '\t')) ++end;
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
// no line at all begins with "ShS/", it receives the block's lines without their quote prefix,
// when the first two quoted block lines carry the same prefix. A text with one such line holds
// a cut block and is never read from a quoted block elsewhere.
std::optional<TFoundLines> FindBlockLines(std::string_view text, std::string* quoted) {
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
    } else if (quoted && plainCount == 0 && quotedCount < 2) {
      const std::string_view linePrefix = QuotePrefix(line);
      if (linePrefix.empty()) continue;
      quotedLine[quotedCount] = TLineSpan{line, cursor.Position()};
      prefix[quotedCount++] = linePrefix;
    }
  }
  if (plainCount == 2) return LinesBetween(plain[0], plain[1]);
  if (plainCount > 0 || quotedCount < 2 || prefix[0] != prefix[1]) return std::nullopt;
  *quoted = Unquoted(text, quotedLine[0], quotedLine[1], prefix[0]);
  return FindBlockLines(*quoted, nullptr);
}

}  // namespace

struct TBlockReading::TImpl {
  std::string unquoted;    // the lines of a quoted block without their prefix; the views below may point here
  std::string dataLines;   // the data lines as read, when they differ from the lines as they stand
  std::string phraseLine;  // what the phrase groups of a block of methods 0 to 2 are read from
  TFoundLines lines;
  BlockParameters params;
  std::optional<std::string> refusal;
  bool needsPhrase = false;
  bool strong = false;
  detail::TStrongData strongData;  // what the groups of a strong block carry
  TSecretBytes phraseBytes;        // the form of the phrase that opened a block of methods 0 to 2
  std::string strongText;

  void Refuse(std::string_view message) { refusal = std::string(message); }

  // Points the data lines at what the reader reads: without empty lines, and cut again as
  // written when a mail client moved their breaks.
  void ReadDataLinesAsWritten() {
    std::optional<std::string> toRead =
        detail::DataLinesToRead(lines.dataLines, detail::WrittenGroupCount(params));
    if (!toRead) return;
    dataLines = std::move(*toRead);
    lines.dataLines = dataLines;
    TLineCursor cursor(lines.dataLines);
    if (!cursor.Next(lines.firstDataLine)) lines.firstDataLine = lines.checkLine;
  }

  void Open(std::string_view text, const TReadLimits& limits) {
    if (text.empty()) return Refuse(msg::kNoTextToDecrypt);
    const std::optional<TFoundLines> found = FindBlockLines(text, &unquoted);
    if (!found) return Refuse(msg::kNoBlock);
    lines = *found;
    const std::optional<BlockParameters> parsed = ParseParameterLine(lines.parameterLine, lines.checkLine);
    if (!parsed) return Refuse(msg::kParameterLineNotValid);
    params = *parsed;
    ReadDataLinesAsWritten();
    if (detail::IsReadWithKeystream(params.method)) {
      needsPhrase = params.phraseLength > 0;
      if (needsPhrase) phraseLine = detail::PhraseLine(lines.dataLines, lines.checkLine, params.phraseLength);
      return;
    }
    if (!detail::IsStrongBlock(params, lines.firstDataLine, limits))
      return Refuse(msg::MethodTooHigh(params.version));
    strong = true;
    if (params.phraseLength != 0 || params.textLength < 1) return Refuse(msg::kParameterLineNotValid);
    strongData = detail::ReadStrongData(lines.dataLines, params, limits);
    switch (strongData.stop) {
      case detail::TStrongDataStop::Terminated:
        return Refuse(msg::kStrongTerminated);
      case detail::TStrongDataStop::Damaged:
        return Refuse(msg::kStrongDamaged);
      case detail::TStrongDataStop::Unreadable:
        return Refuse(msg::MethodTooHigh(params.version));
      case detail::TStrongDataStop::None:
        break;
    }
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

bool TBlockReading::IsStrong() const { return fImpl->strong; }

std::optional<std::string_view> TBlockReading::TryPhrase(const TPhrase& phrase) {
  TImpl& r = *fImpl;
  if (!NeedsPhrase()) throw std::logic_error("TryPhrase: the block needs no phrase");
  // Unicode 15.0 gives such a phrase no lasting form: refused, never called a wrong phrase.
  if (phrase.HoldsUnassignedCharacter()) return msg::kPhraseUnassignedCharacter;
  if (r.strong) {
    std::optional<std::string> text = detail::OpenStrongData(r.params, r.strongData, phrase);
    if (!text) return msg::kStrongMismatch;
    r.strongText = std::move(*text);
  } else {
    std::optional<TSecretBytes> matched =
        detail::VerifyPhrase(r.params, r.phraseLine, PhraseReadForms(phrase));
    if (!matched) return msg::kPhraseMismatch;
    r.phraseBytes = std::move(*matched);
  }
  r.needsPhrase = false;
  return std::nullopt;
}

DecodedText TBlockReading::Finish() {
  TImpl& r = *fImpl;
  if (r.refusal) throw std::logic_error("Finish: the block was refused");
  if (r.needsPhrase) throw std::logic_error("Finish: the block still needs a phrase");
  if (r.strong) {
    DecodedText decoded;
    decoded.bytes = std::move(r.strongText);
    decoded.computedCheckValue = r.params.storedCheckValue;
    return decoded;
  }
  return detail::DecodeText(r.lines.dataLines, r.params, r.phraseBytes.View());
}

std::optional<std::string_view> ReadWarning(const DecodedText& decoded) {
  if (decoded.outcome == DecodeOutcome::Truncated) return msg::kTerminatedUnexpectedly;
  if (decoded.check == CheckJudgement::Missing) return msg::kCheckValueMissing;
  if (decoded.check == CheckJudgement::Wrong) return msg::kCheckValueWrong;
  return std::nullopt;
}

std::optional<std::string> ZeroByteWarning(const DecodedText& decoded) {
  const std::size_t zero = std::string_view(decoded.bytes).find('\0');
  if (zero == std::string_view::npos) return std::nullopt;
  return msg::ZeroByteLeftOut("decrypted text", decoded.bytes.size() - zero - 1);
}

}  // namespace shs
