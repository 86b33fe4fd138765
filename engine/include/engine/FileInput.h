// Reading a file up to a limit: the one way shs and the window read a file, with one message
// when it cannot be read. Not in the browser page, which reads no files.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace shs {

// A file that cannot be opened or read: missing, a folder, not readable, or failing while read.
// what() is the message both front ends show, "Cannot open file <path>"; SystemError() is the
// system's error number behind it, for a front end that says more.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& path, int systemError);
  [[nodiscard]] int SystemError() const noexcept { return fSystemError; }

 private:
  int fSystemError;
};

struct TFileReadOptions {
  // Open a named pipe without waiting for a writer, so that one nobody writes to reads as
  // empty instead of blocking the open (the window must not hang); reading then waits as usual.
  bool openPipeWithoutWaiting = false;
  // Read a regular file and nothing else. A pipe, a device or a socket is refused with
  // FileError (EINVAL) before it is opened, so nothing waits for a writer or for input, and a
  // folder with EISDIR; should the path change into one of those between the look and the
  // opening, the open does not wait and the same refusal follows.
  bool regularFileOnly = false;
};

// Reads the file at `path` through `buffer`, handing each piece to `take`, until the file ends
// or `limit` bytes came (so an endless device neither hangs nor fills memory); `take` never gets
// more than `limit` bytes. Returns true when the file ended within them, false when it holds
// more. Throws FileError.
[[nodiscard]] bool ReadFilePieces(const std::string& path, std::size_t limit, std::span<char> buffer,
                                  const std::function<void(std::string_view)>& take,
                                  const TFileReadOptions& options = {});

// The whole file, or nullopt when it holds more than `limit` bytes (a regular file whose size
// says so is not read at all). Throws FileError.
[[nodiscard]] std::optional<std::string> ReadFileUpTo(const std::string& path, std::size_t limit,
                                                      const TFileReadOptions& options = {});

}  // namespace shs
