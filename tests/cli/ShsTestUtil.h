// Helpers shared by the shs tests: a scratch folder, messages as shs writes them and rows of
// whole runs. The blocks they read are in tests/support/BlockFixtures.h.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace shs::cli::testing {

using test_support::TScratchFolder;

// A message as shs writes it to standard error.
inline std::string Says(std::string_view message) { return "shs: " + std::string(message) + "\n"; }

inline const std::string kNoTerminal =
    Says("There is no terminal to ask for the phrase.  Give the phrase with --phrase-file PATH.");

// One run of shs: its arguments (without the program) and standard input, and all it gives.
struct TRow {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err;
  int status;
};

}  // namespace shs::cli::testing
