// A scratch folder for tests that write files, without Qt.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace shs::test_support {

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

}  // namespace shs::test_support
