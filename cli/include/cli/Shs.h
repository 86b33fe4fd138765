// shs: the engine from the command line.
//
//   shs encrypt [FILE]   the bytes of FILE (or standard input) -> the block on standard output
//                        (--strong: a strong block, method 03; --page: the browser page
//                        holding the block)
//   shs decrypt [FILE]   a text that holds a block anywhere -> the decrypted bytes
//                        (--strong: only a strong block is accepted)
//   shs check [FILE]     exit 0 when the text holds a block, 1 when not
//
// The commands run in-process over replaceable streams, so tests drive them without a
// child process; main.cpp only wires the real streams and the terminal to RunShs.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Secret.h"
#include "engine/Strong.h"

namespace shs::cli {

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;  // no text, too long, no block, not valid, phrase wrong, damaged
inline constexpr int kExitFailure = 2;  // usage, file or unexpected failure
inline constexpr int kExitWarning = 3;  // decrypted, but the text is incomplete or unverified

// How many phrases a terminal user may type before shs gives up.
inline constexpr int kTerminalTries = 3;

// The longest phrase line read from a terminal or a phrase file; far beyond any phrase that
// fits, so a longer line is refused as too long all the same.
inline constexpr std::size_t kMaxPhraseLineBytes = 4096;

// Where the phrase comes from when no --phrase-file is given: the user's terminal, or a
// script in tests.
class TPhraseSource {
 public:
  virtual ~TPhraseSource() = default;
  // True when there is a terminal to ask on.
  virtual bool CanAsk() = 0;
  // Shows the prompt and reads one line without echo, its line end removed, into guarded memory.
  // nullopt when the user ends the input instead (end of file) or the terminal fails.
  virtual std::optional<TSecretBytes> Ask(std::string_view prompt) = 0;
};

// Runs one shs command line (`args` without the program name). The data comes from `in`
// when FILE is absent or "-"; the block or the decrypted bytes go to `out`; messages go to
// `err` as "shs: " + text. A read error of `in` must make it bad (see FdInput.h), never look
// like its end. `strongOptions` are the strong method's cost and randomness: tests make them
// cheap and fixed; the program keeps the defaults. `programFolder` is where encrypt --page looks
// for the browser page (see engine/CarrierPage.h); empty: the folder of the running program.
// Returns the exit status.
int RunShs(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           TPhraseSource& phrases, const TStrongOptions& strongOptions = {},
           const std::string& programFolder = {});

// The text of --help.
std::string_view UsageText();

}  // namespace shs::cli
