// Walking the lines of a text whose breaks are CR LF, a lone LF or a lone CR (internal).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace shs::detail {

// A cursor over the lines of a text, one at a time, keeping nothing per line: a text of
// millions of lines costs no more memory than one. The breaks are found with memchr, so long
// lines cost little. A text that ends with a break has no empty line after it; "" has no line.
class TLineCursor {
 public:
  explicit TLineCursor(std::string_view text)
      : fStart(text.data()),
        fEnd(text.data() + text.size()),
        fCr(Find(fStart, '\r')),
        fLf(Find(fStart, '\n')) {}

  // The next line without its break, and whether a break ended it; false when none is left.
  bool Next(std::string_view& line, bool& broken) {
    if (fStart >= fEnd) return false;
    if (fCr < fStart) fCr = Find(fStart, '\r');
    if (fLf < fStart) fLf = Find(fStart, '\n');
    const char* lineEnd = std::min(fCr, fLf);
    line = std::string_view(fStart, static_cast<std::size_t>(lineEnd - fStart));
    broken = lineEnd != fEnd;
    fStart = lineEnd == fEnd ? fEnd : lineEnd + 1;
    if (broken && *lineEnd == '\r' && fStart < fEnd && *fStart == '\n') ++fStart;
    return true;
  }
  bool Next(std::string_view& line) {
    bool broken = false;
    return Next(line, broken);
  }

  // Where the next line begins (the end of the text when none is left).
  const char* Position() const { return fStart; }

 private:
  // The next `c` at or after `from`, or the end of the text.
  const char* Find(const char* from, char c) const {
    if (from == fEnd) return fEnd;
    const void* found = std::memchr(from, c, static_cast<std::size_t>(fEnd - from));
    return found ? static_cast<const char*>(found) : fEnd;
  }

  const char* fStart;
  const char* fEnd;
  const char* fCr;  // the next CR and LF at or after fStart, each kept until the walk passes it
  const char* fLf;
};

// Calls visit(line, broken) for each line of the text, in order (see TLineCursor).
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
  TLineCursor cursor(text);
  std::string_view line;
  bool broken = false;
  while (cursor.Next(line, broken)) visit(line, broken);
}

}  // namespace shs::detail
