// The detection rule: a text holds an encrypted block when at least two of its lines
// begin exactly with "ShS/".
#pragma once

#include <string_view>

#include "engine/Block.h"

namespace shs {

// True when the line's first four characters are exactly "ShS/" (case-sensitive).
[[nodiscard]] inline bool StartsWithMarker(std::string_view line) { return line.starts_with(kMarker); }

// True when at least two lines of the text (split as SplitLines splits it) begin with "ShS/";
// stops at the second.
[[nodiscard]] bool TextHoldsBlock(std::string_view text);

}  // namespace shs
