// Fuzz target over the block reader and the group codec.
//
// The input is read as a text that may hold a block, the way Decrypt reads it; its first line
// doubles as the phrase typed, so a seed can carry a protected block with the phrase that
// opens it. Every 4-byte slice also goes through DecodeGroup with several method numbers,
// and the input, taken as a text to encrypt, must come back whole from its own block.
// A broken promise of the reader aborts, which libFuzzer reports as a finding.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Arithmetic.h"
#include "engine/Block.h"
#include "engine/Detection.h"
#include "engine/GroupCodec.h"
#include "engine/Phrase.h"

#define SHS_FUZZ_CHECK(condition)                                                   \
  do {                                                                              \
    if (!(condition)) {                                                             \
      std::fprintf(stderr, "broken promise: %s (line %d)\n", #condition, __LINE__); \
      std::abort();                                                                 \
    }                                                                               \
  } while (false)

namespace {

using namespace shs;

bool IsCheckLineZero(std::string_view checkLine) { return ReadFieldNumber(checkLine.substr(4)) == 0; }

// The reader's steps in the order the commands run them.
void ReadAsTheCommandsDo(std::string_view input) {
  const std::vector<std::string_view> lines = SplitLines(input);
  std::size_t lineBytes = 0;
  for (std::string_view line : lines) {
    SHS_FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    SHS_FUZZ_CHECK(line.data() >= input.data() && line.data() + line.size() <= input.data() + input.size());
    lineBytes += line.size();
  }
  SHS_FUZZ_CHECK(lineBytes <= input.size());

  const std::optional<BlockLocation> location = FindBlock(lines);
  SHS_FUZZ_CHECK(location.has_value() == IsEncryptedLines(lines));
  SHS_FUZZ_CHECK(location.has_value() == TextHoldsBlock(input));
  if (!location) return;
  SHS_FUZZ_CHECK(location->parameterLine < location->checkLine && location->checkLine < lines.size());
  SHS_FUZZ_CHECK(StartsWithMarker(lines[location->parameterLine]) &&
                 StartsWithMarker(lines[location->checkLine]));

  const std::optional<BlockParameters> params =
      ParseParameterLine(lines[location->parameterLine], lines[location->checkLine]);
  if (!params) return;
  SHS_FUZZ_CHECK(params->textLength >= 0);
  (void)FormatVersion(params->version);
  if (!MethodSupported(params->method)) return;

  // The first line as the phrase typed, within the phrase field's limits.
  const std::string typed = TruncatePhraseToFit(lines.empty() ? std::string_view() : lines[0].substr(0, 256));
  SHS_FUZZ_CHECK(PhraseFits(typed));
  const std::vector<std::string> forms = PhraseReadForms(typed);
  std::string phraseBytes = forms.front();
  if (params->phraseLength > 0) {
    const std::optional<std::string> matched =
        VerifyPhrase(*params, lines[location->parameterLine + 1], forms);
    if (matched) {
      SHS_FUZZ_CHECK(*matched == forms.front() || (forms.size() > 1 && *matched == forms[1]));
      SHS_FUZZ_CHECK(static_cast<std::int64_t>(matched->size()) == params->phraseLength);
      phraseBytes = *matched;
    }
  }

  try {
    const DecodedText decoded = DecodeText(lines, *location, *params, phraseBytes);
    // Four characters of the input for every three bytes, whatever the text length claims.
    SHS_FUZZ_CHECK(decoded.bytes.size() <= input.size());
    if (decoded.outcome == DecodeOutcome::Complete) {
      SHS_FUZZ_CHECK(static_cast<std::int64_t>(decoded.bytes.size()) == params->textLength);
      SHS_FUZZ_CHECK((decoded.check == CheckJudgement::Missing) == (params->storedCheckValue == 0));
    } else {
      SHS_FUZZ_CHECK(static_cast<std::int64_t>(decoded.bytes.size()) < params->textLength);
      SHS_FUZZ_CHECK(decoded.bytes.size() % 3 == 0);
    }
  } catch (const EngineError&) {
    // A check sum past 32 bits: only methods 0 and 1 keep a sum.
    SHS_FUZZ_CHECK(params->method < 2);
  }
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

// The input as a text to encrypt, with a phrase cut from its own start.
void RoundTrip(std::string_view input) {
  if (input.empty() || input.size() > kMaxTextBytes) return;
  const int method = static_cast<unsigned char>(input[0]) % 3;
  const std::string phraseBytes(
      input.substr(0, static_cast<unsigned char>(input.back()) % (kMaxPhraseBytes + 1)));
  const std::string block = WriteBlock(input, phraseBytes, method);

  const std::vector<std::string_view> lines = SplitLines(block);
  const std::optional<BlockLocation> location = FindBlock(lines);
  SHS_FUZZ_CHECK(location.has_value());
  const std::optional<BlockParameters> params =
      ParseParameterLine(lines[location->parameterLine], lines[location->checkLine]);
  SHS_FUZZ_CHECK(params.has_value() && params->method == method);
  if (!phraseBytes.empty()) {
    const std::optional<std::string> matched =
        VerifyPhrase(*params, lines[location->parameterLine + 1], {phraseBytes});
    SHS_FUZZ_CHECK(matched == phraseBytes);
  }
  const DecodedText decoded = DecodeText(lines, *location, *params, phraseBytes);
  SHS_FUZZ_CHECK(decoded.outcome == DecodeOutcome::Complete);
  SHS_FUZZ_CHECK(decoded.bytes == input);
  SHS_FUZZ_CHECK(decoded.check == (IsCheckLineZero(lines[location->checkLine]) ? CheckJudgement::Missing
                                                                               : CheckJudgement::Verified));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ReadAsTheCommandsDo(input);
  DecodeEverySlice(input);
  RoundTrip(input);
  return 0;
}
