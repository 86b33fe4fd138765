// Asking for a phrase on the controlling terminal (/dev/tty) with echo off, whatever
// standard input and output are connected to.
#pragma once

#include "cli/Shs.h"

namespace shs::cli {

class TTerminalPhraseSource : public TPhraseSource {
 public:
  // True when the process has a controlling terminal that can be opened.
  bool CanAsk() override;
  // Writes the prompt to the terminal and reads a line with echo off. The terminal's settings
  // come back on every way out, also when SIGINT, SIGTERM, SIGHUP or SIGQUIT arrives while
  // the line is read (the signal then takes its usual course) or SIGTSTP stops the process
  // (echo goes off again when it continues).
  std::optional<TSecretBytes> Ask(std::string_view prompt) override;
};

}  // namespace shs::cli
