// A whole file's bytes in tests, without Qt: the one reading helper of the engine, shs and
// window tests (TestFiles.h reads through it too).
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace shs::test_support {

// The file's bytes, or "<missing>" when it cannot be opened.
inline std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace shs::test_support
