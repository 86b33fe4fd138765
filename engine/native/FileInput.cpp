#include "engine/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>

namespace shs {

namespace {

// The file descriptor, closed when it goes.
class TFd {
 public:
  explicit TFd(int fd) : fFd(fd) {}
  ~TFd() {
    if (fFd >= 0) ::close(fFd);
  }
  TFd(TFd&& other) noexcept : fFd(std::exchange(other.fFd, -1)) {}
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  TFd& operator=(TFd&&) = delete;
  int Get() const { return fFd; }

 private:
  int fFd;
};

// One read, again when a signal interrupted it; throws FileError when it fails.
std::size_t ReadSome(const std::string& path, int fd, char* into, std::size_t room) {
  for (;;) {
    const ssize_t got = ::read(fd, into, room);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileError(path, errno);
  }
}

// Throws FileError unless `status` is a regular file's.
void RequireRegularFile(const std::string& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) throw FileError(path, EISDIR);
  if (!S_ISREG(status.st_mode)) throw FileError(path, EINVAL);
}

TFd OpenForReading(const std::string& path, const TFileReadOptions& options) {
  if (options.regularFileOnly) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw FileError(path, errno);
    RequireRegularFile(path, status);
    TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) throw FileError(path, errno);
    if (::fstat(fd.Get(), &status) != 0) throw FileError(path, errno);
    RequireRegularFile(path, status);
    return fd;
  }
  const int flags = O_RDONLY | O_CLOEXEC | (options.openPipeWithoutWaiting ? O_NONBLOCK : 0);
  TFd fd(::open(path.c_str(), flags));
  if (fd.Get() < 0) throw FileError(path, errno);
  if (options.openPipeWithoutWaiting) {
    const int now = ::fcntl(fd.Get(), F_GETFL);
    if (now < 0 || ::fcntl(fd.Get(), F_SETFL, now & ~O_NONBLOCK) < 0) throw FileError(path, errno);
  }
  return fd;
}

// Reads `fd` as ReadFilePieces says.
bool ReadPieces(const std::string& path, int fd, std::size_t limit, std::span<char> buffer,
                const std::function<void(std::string_view)>& take, bool stopAtLineBreak = false) {
  if (buffer.empty()) throw std::logic_error("reading a file needs a buffer");
  std::size_t total = 0;
  while (total < limit) {
    const std::size_t got = ReadSome(path, fd, buffer.data(), std::min(buffer.size(), limit - total));
    if (got == 0) return true;
    total += got;
    const std::string_view piece(buffer.data(), got);
    take(piece);
    if (stopAtLineBreak && piece.find_first_of("\r\n") != std::string_view::npos) return true;
  }
  // Exactly `limit` bytes came: the file is whole when nothing follows. A reading that stops at
  // a line break does not look, since a pipe's writer may never write again.
  if (stopAtLineBreak) return false;
  return ReadSome(path, fd, buffer.data(), 1) == 0;
}

}  // namespace

FileError::FileError(const std::string& path, int systemError)
    : std::runtime_error("Cannot open file " + path), fSystemError(systemError) {}

bool ReadFilePieces(const std::string& path, std::size_t limit, std::span<char> buffer,
                    const std::function<void(std::string_view)>& take, const TFileReadOptions& options) {
  const TFd fd = OpenForReading(path, options);
  return ReadPieces(path, fd.Get(), limit, buffer, take, options.stopAtLineBreak);
}

std::optional<std::string> ReadFileUpTo(const std::string& path, std::size_t limit,
                                        const TFileReadOptions& options) {
  const TFd fd = OpenForReading(path, options);
  // A regular file says its size, and one too large is refused unread; a device or a pipe says
  // 0 and is read until it ends or passes the limit.
  struct stat status {};
  if (::fstat(fd.Get(), &status) != 0) throw FileError(path, errno);
  std::string bytes;
  // The pieces pass through a buffer that is never cleared first: for a regular file, one byte
  // more than it says it holds (so that its end is seen in one read), else 64 KiB. A buffer of
  // the largest size, zeroed, cost a small input more than the rest of its reading.
  std::size_t room = std::size_t{1} << 16;
  if (S_ISREG(status.st_mode)) {
    if (static_cast<std::uintmax_t>(status.st_size) > limit) return std::nullopt;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    room = std::min(static_cast<std::size_t>(status.st_size) + 1, std::size_t{1} << 20);
  }
  const std::unique_ptr<char[]> buffer(new char[room]);
  if (!ReadPieces(path, fd.Get(), limit, std::span<char>(buffer.get(), room),
                  [&bytes](std::string_view piece) { bytes.append(piece); }))
    return std::nullopt;
  return bytes;
}

}  // namespace shs
