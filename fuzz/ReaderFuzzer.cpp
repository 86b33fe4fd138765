// Fuzz target over the reading workflow and the group codec.
//
// The input is read as a text that may hold a block, the way Decrypt reads it; its first line
// doubles as the phrase typed, so a seed can carry a protected block with the phrase that
// opens it. Every 4-byte slice also goes through DecodeGroup with several method numbers,
// and the input, taken as a text to encrypt, must come back whole from its own block; now and
// then also from a strong block. Strong blocks are read and written at a tiny cost (one pass
// over 8 KiB) so that runs stay fast; a block that asks for another gets the method message.
// A block that stands as it is must read the same when every line of the text is quoted as a
// mail reply quotes it, and when every line end is doubled; a block written here must open to
// its text with its line breaks moved. A broken promise of the reader aborts, which libFuzzer reports as a
// finding.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Block.h"
#include "engine/Detection.h"
#include "engine/Messages.h"
#include "engine/Phrase.h"
#include "engine/Reader.h"
#include "engine/Strong.h"
#include "engine/TextBytes.h"
#include "engine/Writer.h"
#include "engine/internal/Arithmetic.h"
#include "engine/internal/BlockWriters.h"
#include "engine/internal/GroupCodec.h"
#include "engine/internal/ParameterLine.h"

#define SHS_FUZZ_CHECK(condition)                                                   \
  do {                                                                              \
    if (!(condition)) {                                                             \
      std::fprintf(stderr, "broken promise: %s (line %d)\n", #condition, __LINE__); \
      std::abort();                                                                 \
    }                                                                               \
  } while (false)

namespace {

using namespace shs;

// One pass over 8 KiB: far below what the program accepts, so that a strong block costs
// microseconds here.
constexpr TReadLimits kCheapLimits{1, 3, 3};
constexpr TStrongCost kCheapCost{1, 3};

bool IsCheckLineZero(std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->starts_with("ShS/")) return ReadFieldNumber(line->substr(4)) == 0;
  }
  return false;
}

// How a reading ended: refused, a phrase that did not open it, or the text with its warning.
struct TOutcome {
  std::optional<std::string> refusal;
  std::optional<std::string> mismatch;
  std::string bytes;
  std::optional<std::string> warning;
  bool overflow = false;

  bool operator==(const TOutcome&) const = default;
};

// The workflow in the order the commands run it, with the first line of `phraseSource` as the
// phrase typed.
TOutcome ReadAsTheCommandsDo(std::string_view input, std::string_view phraseSource) {
  const std::vector<std::string_view> lines = SplitLines(input);
  std::size_t lineBytes = 0;
  for (std::string_view line : lines) {
    SHS_FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    SHS_FUZZ_CHECK(line.data() >= input.data() && line.data() + line.size() <= input.data() + input.size());
    lineBytes += line.size();
  }
  SHS_FUZZ_CHECK(lineBytes <= input.size());

  TOutcome outcome;
  TBlockReading reading(input, kCheapLimits);
  if (const std::optional<std::string>& refusal = reading.Refusal()) {
    SHS_FUZZ_CHECK(!refusal->empty());
    SHS_FUZZ_CHECK(input.empty() == (*refusal == msg::kNoTextToDecrypt));
    // A block as it stands is always found; only a quoted one is found without that.
    if (TextHoldsBlock(input)) SHS_FUZZ_CHECK(*refusal != msg::kNoBlock);
    outcome.refusal = *refusal;
    return outcome;
  }
  const BlockParameters& params = reading.Parameters();
  SHS_FUZZ_CHECK(params.textLength >= 0);
  SHS_FUZZ_CHECK(!reading.IsStrong() || reading.NeedsPhrase());

  if (reading.NeedsPhrase()) {
    // The first line as the phrase typed, within the phrase field's limits.
    const std::vector<std::string_view> phraseLines = SplitLines(phraseSource);
    const TSecretBytes typed = TruncatePhraseToFit(
        TTypedPhrase(phraseLines.empty() ? std::string_view() : phraseLines[0].substr(0, 256)));
    SHS_FUZZ_CHECK(PhraseFits(TTypedPhrase(typed.View())));
    const std::optional<std::string_view> mismatch = reading.TryPhrase(TPhrase(TTypedPhrase(typed.View())));
    SHS_FUZZ_CHECK(reading.NeedsPhrase() == mismatch.has_value());
    if (mismatch) {
      outcome.mismatch = std::string(*mismatch);
      return outcome;
    }
  }

  try {
    const DecodedText decoded = reading.Finish();
    outcome.bytes = decoded.bytes;
    if (const auto warning = ReadWarning(decoded)) outcome.warning = std::string(*warning);
    // Four characters of the input for every three bytes, whatever the text length claims.
    SHS_FUZZ_CHECK(decoded.bytes.size() <= input.size());
    if (reading.IsStrong()) {
      // Exactly the text or nothing: never a warning, whatever the stored CRC (0 included).
      SHS_FUZZ_CHECK(decoded.outcome == DecodeOutcome::Complete);
      SHS_FUZZ_CHECK(static_cast<std::int64_t>(decoded.bytes.size()) == params.textLength);
      SHS_FUZZ_CHECK(!outcome.warning);
    } else if (decoded.outcome == DecodeOutcome::Complete) {
      SHS_FUZZ_CHECK(static_cast<std::int64_t>(decoded.bytes.size()) == params.textLength);
      SHS_FUZZ_CHECK((decoded.check == CheckJudgement::Missing) == (params.storedCheckValue == 0));
      SHS_FUZZ_CHECK(outcome.warning.has_value() == (decoded.check != CheckJudgement::Verified));
    } else {
      SHS_FUZZ_CHECK(static_cast<std::int64_t>(decoded.bytes.size()) < params.textLength);
      SHS_FUZZ_CHECK(decoded.bytes.size() % 3 == 0);
      SHS_FUZZ_CHECK(outcome.warning == msg::kTerminatedUnexpectedly);
    }
  } catch (const EngineError&) {
    // A check sum past 32 bits: only methods 0 and 1 keep a sum.
    SHS_FUZZ_CHECK(params.method < 2);
    outcome.overflow = true;
  }
  return outcome;
}

// Every line of `text` with "> " before it, as a mail reply quotes it.
std::string QuotedAsAReply(std::string_view text) {
  std::string quoted;
  for (std::string_view line : SplitLines(text)) quoted.append("> ").append(line).append("\r\n");
  return quoted;
}

// A text whose block stands as it is, with no other line that holds "ShS/" (which quoting could
// turn into a quoted block line of its own), reads the same quoted as a reply.
void ReadQuotedAsBare(std::string_view input, const TOutcome& bare) {
  if (!TextHoldsBlock(input)) return;
  for (std::string_view line : SplitLines(input)) {
    const std::size_t tag = line.find("ShS/");
    if (tag != std::string_view::npos && tag != 0) return;
  }
  SHS_FUZZ_CHECK(ReadAsTheCommandsDo(QuotedAsAReply(input), input) == bare);
}

// A text reads the same with every line end doubled (CR CR LF, as a second conversion to
// CR LF gives): the empty lines that makes are skipped wherever they fall.
void ReadDoubledAsBare(std::string_view input, const TOutcome& bare) {
  std::string doubled;
  for (std::string_view line : SplitLines(input)) doubled.append(line).append("\r\r\n");
  if (doubled.empty()) return;
  SHS_FUZZ_CHECK(ReadAsTheCommandsDo(doubled, input) == bare);
}

// The block with its line breaks moved as `how` picks: the first two data lines joined, every
// line quoted, lines cut at 20 to 83 characters after the quote prefix with the prefix kept or
// dropped on the continuation, line ends doubled.
std::string WithMovedLineBreaks(std::string_view block, unsigned how) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(block)) lines.emplace_back(line);
  if ((how & 1) != 0 && lines.size() > 4 && lines[2].starts_with('C') && lines[3].starts_with('C')) {
    lines[2] += lines[3];
    lines.erase(lines.begin() + 3);
  }
  static constexpr std::string_view kPrefixes[] = {"", "> ", ">", "> > > > "};
  const std::string_view prefix = kPrefixes[(how >> 1) % 4];
  const bool keepPrefix = (how & 8) != 0;
  const std::string_view lineEnd = (how & 16) != 0 ? "\r\r\n" : "\r\n";
  const std::size_t width = 20 + (how >> 5) % 64;
  std::string moved;
  for (std::string_view line : lines) {
    std::string_view lead = prefix;
    do {
      const std::string_view piece = line.substr(0, width);
      moved.append(lead).append(piece).append(lineEnd);
      line.remove_prefix(piece.size());
      if (!keepPrefix) lead = {};
    } while (!line.empty());
  }
  return moved;
}

void DecodeEverySlice(std::string_view input) {
  static constexpr int kMethods[] = {INT_MIN, -1, 0, 1, 2, 3, 99};
  for (std::size_t at = 0; at + 4 <= input.size(); ++at) {
    const std::string_view chars = input.substr(at, 4);
    for (int method : kMethods) {
      const Group bytes = DecodeGroup(chars, method);
      if (method < 0 || method > 2) {
        SHS_FUZZ_CHECK(bytes == (Group{0, 0, 0}));
        continue;
      }
      const GroupChars written = EncodeGroup(bytes, method);
      SHS_FUZZ_CHECK(DecodeGroup(std::string_view(written.data(), 4), method) == bytes);
    }
  }
}

// Reads a block written here back with `phrase`, as the commands do; nullopt when the phrase
// holds a code point that Unicode 15.0 does not assign, which is refused, never compared.
std::optional<DecodedText> ReadBack(std::string_view block, const TPhrase& phrase) {
  TBlockReading reading(block, kCheapLimits);
  SHS_FUZZ_CHECK(!reading.Refusal());
  if (reading.NeedsPhrase()) {
    const std::optional<std::string_view> refusal = reading.TryPhrase(phrase);
    if (phrase.HoldsUnassignedCharacter()) {
      SHS_FUZZ_CHECK(refusal == msg::kPhraseUnassignedCharacter);
      return std::nullopt;
    }
    SHS_FUZZ_CHECK(!refusal);
  }
  return reading.Finish();
}

// The input as a text to encrypt, with a phrase cut from its own start.
void RoundTrip(std::string_view input) {
  if (input.empty() || input.size() > kMaxTextBytes) return;
  const int method = static_cast<unsigned char>(input[0]) % 3;
  const std::string typed(
      TruncatePhraseToFit(TTypedPhrase(DecodeTextBytes(input.substr(
                              0, static_cast<unsigned char>(input.back()) % (kMaxPhraseBytes + 1)))))
          .View());
  // Written as Encrypt writes it when Encrypt would; the older methods, and phrases that no
  // front end takes, by the byte-level writer, since blocks with them are still read.
  const TPhrase phrase{TTypedPhrase(typed)};
  const bool asEncrypt = method == kWriteMethod && !CheckNewPhrase(phrase, false);
  const std::string block =
      asEncrypt ? EncryptText(input, phrase) : WriteBlock(input, PhraseBlockBytes(phrase), method);
  SHS_FUZZ_CHECK(TextHoldsBlock(block));
  const std::optional<DecodedText> read = ReadBack(block, phrase);
  if (!read) return;
  const DecodedText& decoded = *read;
  SHS_FUZZ_CHECK(decoded.outcome == DecodeOutcome::Complete);
  SHS_FUZZ_CHECK(decoded.bytes == input);
  SHS_FUZZ_CHECK(decoded.check ==
                 (IsCheckLineZero(block) ? CheckJudgement::Missing : CheckJudgement::Verified));

  // The same block with its line breaks moved opens to the same text, never to another one.
  const unsigned how = static_cast<unsigned char>(input[input.size() / 2]) * 7u + input.size();
  const std::optional<DecodedText> moved = ReadBack(WithMovedLineBreaks(block, how), phrase);
  SHS_FUZZ_CHECK(moved.has_value());
  SHS_FUZZ_CHECK(moved->outcome == DecodeOutcome::Complete);
  SHS_FUZZ_CHECK(moved->bytes == input);
  SHS_FUZZ_CHECK(moved->check == decoded.check);
}

// Now and then (one input in 256) the input as a text to encrypt strongly: it comes back whole,
// and one character changed anywhere in the data lines is refused, never placed.
void StrongRoundTrip(std::string_view input) {
  if (input.size() < 2 || input.size() > kMaxTextBytes || static_cast<unsigned char>(input[1]) != 0x53)
    return;
  const std::string phrase(
      TruncatePhraseToFit(TTypedPhrase(DecodeTextBytes(input.substr(0, 1 + input.back() % 45)))).View());
  if (phrase.empty()) return;
  TEncryptOptions options;
  options.strong = true;
  options.strongOptions.cost = kCheapCost;
  options.strongOptions.fixedRandom = TStrongFixedRandom{};
  const TPhrase typed{TTypedPhrase(phrase)};
  const std::string block = CheckNewPhrase(typed, true)
                                ? WriteStrongBlock(input, typed, options.strongOptions)
                                : EncryptText(input, typed, options);
  if (const std::optional<DecodedText> read = ReadBack(block, typed)) SHS_FUZZ_CHECK(read->bytes == input);

  // A character of the first data line, in columns 2 to 65.
  const std::size_t lineStart = block.find("\r\nC") + 2;
  const std::size_t lineEnd = block.find('\r', lineStart);
  const std::size_t at = lineStart + 1 + static_cast<unsigned char>(input[0]) % (lineEnd - lineStart - 1);
  std::string damaged = block;
  damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
  TBlockReading reading(damaged, kCheapLimits);
  SHS_FUZZ_CHECK(reading.Refusal().has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const TOutcome bare = ReadAsTheCommandsDo(input, input);
  ReadQuotedAsBare(input, bare);
  ReadDoubledAsBare(input, bare);
  DecodeEverySlice(input);
  RoundTrip(input);
  StrongRoundTrip(input);
  return 0;
}
