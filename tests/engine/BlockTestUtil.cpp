#include "BlockTestUtil.h"

#include "engine/Messages.h"
#include "engine/Reader.h"

namespace shs::testing {
namespace {

ReadResult::Stop StopFor(std::string_view message) {
  using Stop = ReadResult::Stop;
  if (message == msg::kNoBlock) return Stop::NoBlock;
  if (message == msg::kParameterLineNotValid) return Stop::NotValid;
  if (message == msg::kStrongTerminated) return Stop::Terminated;
  if (message == msg::kStrongDamaged) return Stop::Damaged;
  if (message == msg::kPhraseMismatch || message == msg::kStrongMismatch) return Stop::PhraseMismatch;
  if (message.starts_with("This version of Shroudscript cannot handle")) return Stop::MethodTooHigh;
  return Stop::None;
}

}  // namespace

ReadResult ReadBlock(std::string_view text, std::string_view typedPhrase) {
  ReadResult result;
  TBlockReading reading(text);
  if (reading.Refusal()) {
    result.message = *reading.Refusal();
    result.stop = StopFor(result.message);
    return result;
  }
  if (reading.NeedsPhrase()) {
    if (const auto mismatch = reading.TryPhrase(typedPhrase)) {
      result.message = std::string(*mismatch);
      result.stop = StopFor(result.message);
      return result;
    }
  }
  result.decoded = reading.Finish();
  return result;
}

}  // namespace shs::testing
