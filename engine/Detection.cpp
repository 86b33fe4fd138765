#include "engine/Detection.h"

#include "engine/Block.h"

namespace shs {

bool IsEncryptedLines(const std::vector<std::string_view>& lines) {
  bool first = false;
  for (std::string_view line : lines) {
    if (!StartsWithMarker(line)) continue;
    if (first) return true;
    first = true;
  }
  return false;
}

bool TextHoldsBlock(std::string_view text) { return IsEncryptedLines(SplitLines(text)); }

}  // namespace shs
