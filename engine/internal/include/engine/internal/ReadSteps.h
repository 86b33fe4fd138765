// The steps of reading a block, behind the workflow of Reader.h (internal).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Block.h"
#include "engine/Phrase.h"
#include "engine/Reader.h"
#include "engine/Strong.h"
#include "engine/internal/GroupCodec.h"
#include "engine/internal/LineBreaks.h"

namespace shs::detail {

// Columns (1-based) of a data line that hold groups: 2 to 65; the first is never read.
inline constexpr std::int64_t kFirstGroupColumn = 2;

inline std::int64_t GroupCount(std::int64_t byteCount) { return byteCount <= 0 ? 0 : (byteCount + 2) / 3; }

// Room for the bytes of `groups` groups, but never more than `dataLines` can hold (four
// characters a group), whatever a block's text length claims.
inline std::size_t GroupBytesRoom(std::int64_t groups, std::string_view dataLines) {
  const auto fit = static_cast<std::int64_t>(dataLines.size() / 4 + 1);
  return static_cast<std::size_t>((groups < fit ? groups : fit) * 3);
}

// Reads up to `count` groups from `dataLines` (the lines between the parameter line and the
// check line), starting at `column` of the first line and going on in columns 2 to 65 of the
// next ones; calls visit(four characters) for each. Reading ends early at the end of the lines
// or at a line too short for the next group. Returns the number of groups read.
template <class Visit>
std::int64_t ReadGroups(std::string_view dataLines, std::int64_t column, std::int64_t count, Visit visit) {
  TLineCursor cursor(dataLines);
  std::string_view line;
  if (count <= 0 || !cursor.Next(line)) return 0;
  for (std::int64_t k = 0; k < count; ++k) {
    if (static_cast<std::int64_t>(line.size()) < column + 3) return k;
    visit(line.substr(static_cast<std::size_t>(column - 1), 4));
    column += 4;
    if (column > kDataLineLength) {
      column = kFirstGroupColumn;
      if (k + 1 < count && !cursor.Next(line)) return k + 1;
    }
  }
  return count;
}

// --- Line breaks a mail client moved ---------------------------------------------------

// True for a line between the parameter line and the check line that holds nothing but blanks,
// tabs and ">": a line a mail client left empty after its quote prefix, or the empty line that a
// doubled line end makes. No data line as written can be one (no group holds these characters,
// and a writer begins every data line with "C"); the reader skips it.
bool IsEmptyDataLine(std::string_view line);

// The number of groups the data lines of a block with these parameters carry when written:
// the phrase and text groups for methods 2 and below, the data groups for method 03.
std::int64_t WrittenGroupCount(const BlockParameters& params);

// The data lines (every line between the parameter line and the check line, breaks included)
// as the reader reads them, when they differ from `dataLines`; nullopt when they are read as
// they stand. When the characters of the lines number exactly what a writer makes of `groups`
// groups ("C" and 16 groups a line, the last line "C" and the rest: 4 * groups +
// ceil(groups / 16)), they are joined and cut again into lines of 65 characters, the last
// holding the rest: the lines as written, whatever breaks a client moved. Counted first with
// every character, then, when that count differs, without the blanks, tabs and ">" at the start
// and end of each line. Otherwise the lines are read as they stand, without the empty ones.
std::optional<std::string> DataLinesToRead(std::string_view dataLines, std::int64_t groups);

// --- Methods 0 to 2 --------------------------------------------------------------------

// True for the methods read with the keystream and a check value: 2 and below (a negative method
// decodes nothing).
inline bool IsReadWithKeystream(std::int32_t method) { return method <= kHighestKeystreamMethod; }

// The characters the phrase groups are read from: the first of `dataLines` (the data lines as
// read), or `checkLine` when there is none. When that line is too short for the groups of a
// phrase of `phraseLength` bytes, the lines after it are joined to it as far as the groups reach:
// a first line cut by a mail client in a block damaged besides is judged by its text, never
// taken for a wrong phrase.
std::string PhraseLine(std::string_view dataLines, std::string_view checkLine, std::int32_t phraseLength);

// The phrase bytes that match the block's phrase groups, taken from `phraseLine` (PhraseLine),
// or nullopt on a mismatch. Each of `candidates` (the forms
// the typed phrase may have been written in) is tried with its own length test. A line too
// short for the phrase groups is a mismatch.
std::optional<TSecretBytes> VerifyPhrase(const BlockParameters& params, std::string_view phraseLine,
                                         const std::vector<TSecretBytes>& candidates);

// Decodes the text groups of `dataLines`: right after the phrase groups on the first line,
// then on the following lines. Throws EngineError when a method 0/1 check sum overflows.
DecodedText DecodeText(std::string_view dataLines, const BlockParameters& params,
                       std::string_view phraseBytes);

// --- Method 03 -------------------------------------------------------------------------

// The key derivation's cost that a strong block's first group (scheme, passes, memory) gives, or
// nullopt when this version cannot read it: a scheme other than 1, or a cost outside `limits`
// (at least one pass).
std::optional<TStrongCost> StrongCostOf(const Group& first, const TReadLimits& limits);

// True when the block is read as a strong block: method 3 and version 2.00; or method 3 and a
// later version whose first group (columns 2 to 5 of `firstDataLine`) StrongCostOf reads.
// Every other block of a method above 2 gets the method message.
bool IsStrongBlock(const BlockParameters& params, std::string_view firstDataLine, const TReadLimits& limits);

// Why the data of a strong block cannot be opened: the lines ended first, the CRC differs or the
// padding is not spaces (damaged), or the first group asks for what this version cannot read.
enum class TStrongDataStop { None, Terminated, Damaged, Unreadable };

struct TStrongData {
  TStrongDataStop stop = TStrongDataStop::None;
  std::string bytes;  // every byte the groups carry, padding included; empty unless stop is None
  TStrongCost cost;
};

// Reads and checks the data of a strong block, in this order: the groups, the CRC over every byte
// they carry, the first group's scheme and cost, the padding.
TStrongData ReadStrongData(std::string_view dataLines, const BlockParameters& params,
                           const TReadLimits& limits);

// The text sealed in `data` when `phrase` opens it, else nullopt. The associated data is
// made from the parameter line's fields, never from its characters as found. Throws EngineError
// when the key derivation cannot get its memory.
[[nodiscard]] std::optional<std::string> OpenStrongData(const BlockParameters& params,
                                                        const TStrongData& data, const TPhrase& phrase);

}  // namespace shs::detail
