// The phrase rules' Unicode data on utf8proc, which carries Unicode 15.0 itself: the rules do
// not move with the system's other Unicode libraries. The canonical composition is Compose.cpp.
#include <utf8proc.h>

#include "engine/internal/Primitives.h"

namespace shs::platform {

char32_t SimpleUppercase(char32_t c) {
  // utf8proc gives "ß" the capital U+1E9E, which UnicodeData.txt does not: it has none.
  if (c == 0xDF) return c;
  return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

bool IsAssigned(char32_t c) {
  if (c > 0x10FFFF) return false;
  const bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
  return nonCharacter || utf8proc_category(static_cast<utf8proc_int32_t>(c)) != UTF8PROC_CATEGORY_CN;
}

}  // namespace shs::platform
