// Helpers shared by the block tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Block.h"

namespace shs::testing {

// Joins lines with CR LF after each, as a block is written.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
  return lines;
}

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
