#include "BlockTestUtil.h"

#include "engine/Phrase.h"

namespace shs::testing {

ReadResult ReadBlock(std::string_view text, std::string_view typedPhrase) {
  ReadResult result;
  const std::vector<std::string_view> lines = SplitLines(text);
  const auto location = FindBlock(lines);
  if (!location) {
    result.stop = ReadResult::Stop::NoBlock;
    return result;
  }
  const auto params = ParseParameterLine(lines[location->parameterLine], lines[location->checkLine]);
  if (!params) {
    result.stop = ReadResult::Stop::NotValid;
    return result;
  }
  if (!MethodSupported(params->method)) {
    result.stop = ReadResult::Stop::MethodTooHigh;
    return result;
  }
  std::string phraseBytes;
  if (params->phraseLength > 0) {
    const std::size_t phraseLine = location->parameterLine + 1;
    const auto matched =
        VerifyPhrase(*params, phraseLine < lines.size() ? lines[phraseLine] : std::string_view(),
                     PhraseReadForms(typedPhrase));
    if (!matched) {
      result.stop = ReadResult::Stop::PhraseMismatch;
      return result;
    }
    phraseBytes = *matched;
  }
  result.decoded = DecodeText(lines, *location, *params, phraseBytes);
  return result;
}

}  // namespace shs::testing
