/*
 * Reports whether a text holds a block: true once a second line beginning with the marker turns
 * up, false with one or none.
 */
#include "engine/Detection.h"

#include "engine/internal/LineBreaks.h"

namespace shs {

bool TextHoldsBlock(std::string_view text) {
  detail::TLineCursor cursor(text);
  std::string_view line;
  bool first = false;
  while (cursor.Next(line)) {
    if (!StartsWithMarker(line)) continue;
    if (first) return true;
    first = true;
  }
  return false;
}

}  // namespace shs
