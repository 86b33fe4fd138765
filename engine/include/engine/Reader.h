// Reading a block back: the one workflow that Decrypt in the window, shs, the tests and the fuzz
// target all run, each with its own way of asking for the phrase and of showing messages.
//
//   TBlockReading reading(text);                     // finds the block and checks it
//   if (reading.Refusal())      -> show it as an error and stop
//   while (reading.NeedsPhrase())                    // ask; Cancel stops quietly
//     if (auto mismatch = reading.TryPhrase(TPhrase(typed))) -> show it with Cancel and Retry
//   DecodedText decoded = reading.Finish();          // place decoded.bytes
//   if (auto warning = ReadWarning(decoded))         -> show it as a warning
//
// The block is the first two lines that begin exactly with "ShS/": the parameter line and
// the check line. Only when no line at all begins with "ShS/", a block quoted in a mail reply
// or indented by a mail client is looked for: lines that begin with the same prefix (up to 8
// blanks or tabs, then any number of ">", each followed by at most one blank; not empty)
// directly followed by "ShS/"; that prefix is removed from every line of the block that carries
// it, and the block is read as any other. A text with a single "ShS/" line holds a cut block:
// it is refused as it stands, never read from a quoted block elsewhere.
//
// Between the parameter line and the check line, a line of nothing but blanks, tabs and ">" is
// skipped (an empty line, also one left by a doubled line end or by its quote prefix). When the
// lines hold exactly as many characters (counted whole, else without the blanks, tabs and ">" at
// their ends) as a writer puts into the data lines of the block's groups, they are joined and
// cut again every 65 characters, so a block whose lines a
// mail client cut, re-wrapped or joined opens to exactly its text; otherwise they are read as
// they stand (DataLinesToRead in the engine's reading steps). The phrase groups of methods 0 to
// 2 start on the first data line and run on into the next ones when it is too short for them.
//
// Methods 0 to 2 keep a phrase check of their own and judge their check value after the text is
// placed. Method 03 (Strong.h) is checked before the phrase is asked, in this order: phrase
// length 0 and a text length of at least 1 (else the parameter line is not valid), the groups
// (cut short), the CRC over every byte they carry (damaged), the first group's scheme and cost
// (method message), the padding (damaged). It opens only with the right phrase, and gives either
// the exact text or nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Block.h"
#include "engine/Phrase.h"

namespace shs {

// The costs of the key derivation that a strong block may ask for; a block that asks for
// others is refused with the method message, before any key is derived. The program
// reads 1 to 10 passes over 8 MiB to 1 GiB; the fuzz target only the cheapest it writes.
struct TReadLimits {
  int maxPasses = 10;
  int minMemoryLog2KiB = 13;  // 8 MiB
  int maxMemoryLog2KiB = 20;  // 1 GiB
};

class TBlockReading {
 public:
  // Finds the block in `text` and checks everything that can be checked without a phrase.
  // `text` must outlive the reading; nothing is kept per line, so a text of millions of lines
  // costs no more than its own bytes and at most one copy of the block's lines.
  explicit TBlockReading(std::string_view text, const TReadLimits& limits = {});
  ~TBlockReading();
  TBlockReading(TBlockReading&&) noexcept;
  TBlockReading& operator=(TBlockReading&&) noexcept;

  // The error that ends the reading before any phrase is asked ("There is no text to
  // decrypt.", no block, parameter line not valid, method too high, a strong block cut short
  // or damaged), or nullopt when the block can be read.
  [[nodiscard]] const std::optional<std::string>& Refusal() const;

  // The fields of the parameter line and the check line; meaningful when the refusal is none
  // or came after the parameter line was read.
  [[nodiscard]] const BlockParameters& Parameters() const;

  // True while a phrase is needed: the block is protected and no phrase has opened it yet.
  [[nodiscard]] bool NeedsPhrase() const;

  // True when the block is read as a strong block (method 03), refused or not. Trying a phrase
  // then derives a key: it takes about a second and much memory, so a window runs it aside.
  [[nodiscard]] bool IsStrong() const;

  // Tries a phrase (made at the door: TPhrase). nullopt when it opens the block; otherwise the
  // mismatch message, or the refusal of a phrase holding a code point that Unicode 15.0 does not
  // assign, which is shown with Cancel and Retry. Throws
  // EngineError when the key derivation cannot get its memory: that is a failure, never a
  // wrong phrase. Requires NeedsPhrase() (else throws std::logic_error). The reading may be
  // tried on another thread than the one that made it, one call at a time.
  [[nodiscard]] std::optional<std::string_view> TryPhrase(const TPhrase& phrase);

  // The text. Requires no refusal and no phrase still needed (else throws std::logic_error).
  // Throws EngineError when a check sum of a hand-made block of method 0 or 1 overflows.
  // Allocates no more than the block's lines can hold, whatever its text length claims.
  [[nodiscard]] DecodedText Finish();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> fImpl;
};

// The warning to show after the decrypted text is placed (cut short, check value missing or
// wrong), or nullopt.
[[nodiscard]] std::optional<std::string_view> ReadWarning(const DecodedText& decoded);

// What to say, after ReadWarning, when the decrypted text holds a zero byte: an editor's text
// ends there, so the bytes after it are left out, and said (msg::ZeroByteLeftOut); else nullopt.
[[nodiscard]] std::optional<std::string> ZeroByteWarning(const DecodedText& decoded);

}  // namespace shs
