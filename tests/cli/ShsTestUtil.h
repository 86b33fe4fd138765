// Helpers shared by the shs tests: a scratch folder, messages as shs writes them and rows of
// whole runs. The blocks they read are in tests/support/BlockFixtures.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace shs::cli::testing {

// A fresh folder under the test temporary folder, removed at the end of the test.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "shs-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a folder from " << pattern;
    fPath = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  // Writes the bytes into the folder's file `name` and gives its path.
  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::string path = Path(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) ADD_FAILURE() << "cannot write " << path;
    return path;
  }
  std::string Path(const std::string& name) const { return (fPath / name).string(); }

 private:
  std::filesystem::path fPath;
};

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
