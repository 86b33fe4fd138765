// The reading workflow as the block tests run it; the blocks and line helpers they share with
// the shs and window tests are in tests/support/BlockFixtures.h.
#pragma once

#include <string>
#include <string_view>

#include "engine/Block.h"

namespace shs::testing {

// Runs the reading workflow over a whole text as the window and shs do, with one phrase as typed
// (tried only when the block asks for one).
struct ReadResult {
  enum class Stop {
    None,
    NoBlock,
    NotValid,
    MethodTooHigh,
    PhraseMismatch,
    Terminated,
    Damaged
  } stop = Stop::None;
  std::string message;  // the refusal or mismatch message shown, when stopped
  DecodedText decoded;
};

ReadResult ReadBlock(std::string_view text, std::string_view typedPhrase = "");

}  // namespace shs::testing
