/*
 * Runs one text through TBlockReading the way the block tests need it. A refusal stops at once, a
 * block that asks for a phrase is given the one typed, and only then is the reading finished into
 * decoded bytes. Each message shown on the way is mapped back to a Stop by comparing it with the
 * shared message texts, so tests check the kind of stop rather than its wording.
 */
#include "BlockTestUtil.h"

#include "engine/Reader.h"
#include "tests/support/MessageTexts.h"

namespace shs::testing {
namespace {

namespace texts = test_support::texts;

// The stop that a message shown by the reading stands for, by its text as the user reads it.
ReadResult::Stop StopFor(std::string_view message) {
  using Stop = ReadResult::Stop;
  if (message == texts::kNoBlock) return Stop::NoBlock;
  if (message == texts::kNotValid) return Stop::NotValid;
  if (message == texts::kStrongTerminated) return Stop::Terminated;
  if (message == texts::kStrongDamaged) return Stop::Damaged;
  if (message == texts::kPhraseMismatch || message == texts::kStrongMismatch) return Stop::PhraseMismatch;
  // Matched by its opening words only, so any wording after them still maps to MethodTooHigh.
  if (message.starts_with("This version of Shroudscript cannot handle")) return Stop::MethodTooHigh;
  // Any other message, an empty one included, leaves the stop at None.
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
  // TryPhrase is called only when the block asks for a phrase, because calling it on a block
  // without one throws std::logic_error.
  if (reading.NeedsPhrase()) {
    if (const auto mismatch = reading.TryPhrase(TPhrase(TTypedPhrase(typedPhrase)))) {
      result.message = std::string(*mismatch);
      result.stop = StopFor(result.message);
      return result;
    }
  }
  // Reached only with no refusal and no mismatch; calling Finish while a phrase is still needed
  // would throw.
  result.decoded = reading.Finish();
  return result;
}

}  // namespace shs::testing
