// Walking the lines of a text whose breaks are CR LF, a lone LF or a lone CR (internal).
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

namespace shs::detail {

// Calls visit(line, broken) for each line, in order: the line without its break, and whether a
// break ended it. A text that ends with a break has no empty line after it; "" has no line.
// The breaks are found with memchr, so long lines cost little.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
  const char* const end = text.data() + text.size();
  // The next CR and the next LF at or after `from`, each kept until the walk passes it.
  const auto next = [end](const char* from, char c) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char*>(found) : end;
  };
  const char* start = text.data();
  const char* cr = next(start, '\r');
  const char* lf = next(start, '\n');
  while (start < end) {
    if (cr < start) cr = next(start, '\r');
    if (lf < start) lf = next(start, '\n');
    const char* lineEnd = std::min(cr, lf);
    visit(std::string_view(start, static_cast<std::size_t>(lineEnd - start)), lineEnd != end);
    if (lineEnd == end) break;
    start = lineEnd + 1;
    if (*lineEnd == '\r' && start < end && *start == '\n') ++start;
  }
}

}  // namespace shs::detail
