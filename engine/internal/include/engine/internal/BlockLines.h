// The lines of a block as both writers lay them out: the header line, the parameter line, data
// lines of "C" + up to 16 groups, the check line "ShS/<value>" and the footer line, each ended
// by CR LF. A full data line is ended only when another group follows, and a block without
// groups has no data line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Block.h"
#include "engine/internal/GroupCodec.h"

namespace shs::detail {

class TBlockLines {
 public:
  // Begins the block with its header and parameter lines, with room for `groups` groups.
  TBlockLines(std::string_view parameterLine, std::size_t groups) {
    fBlock.reserve(2 * (kHeaderLine.size() + kCrLf.size()) + parameterLine.size() + kCrLf.size() +
                   groups * 4 + (groups / kGroupsPerLine + 1) * (1 + kCrLf.size()) + 16);
    fBlock.append(kHeaderLine).append(kCrLf).append(parameterLine).append(kCrLf);
  }

  void AddGroup(const GroupChars& chars) {
    if (fInLine == kGroupsPerLine) {
      fBlock.append(kCrLf);
      fInLine = 0;
    }
    if (fInLine == 0) fBlock.push_back('C');
    fBlock.append(chars.data(), chars.size());
    ++fInLine;
  }

  // Ends the data lines and adds the check line with `checkValue` and the footer line.
  std::string Finish(std::int64_t checkValue) && {
    if (fInLine > 0) fBlock.append(kCrLf);
    fBlock.append(kMarker).append(std::to_string(checkValue)).append(kCrLf);
    fBlock.append(kFooterLine).append(kCrLf);
    return std::move(fBlock);
  }

 private:
  std::string fBlock;
  int fInLine = 0;
};

}  // namespace shs::detail
