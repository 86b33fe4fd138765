// What the kernel says about this process's own memory (/proc/self/smaps and status): whether
// the mapping that holds an address is kept out of core dumps and how much of it is locked. And
// a search for bytes in this process's writable memory or in a core dump of it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace shs::test_support {

struct TMappingFacts {
  bool keptOutOfCoreDumps = false;  // VmFlags holds "dd"
  std::size_t lockedKiB = 0;        // Locked:
};

// The facts of the mapping that holds `address`, or nullopt when none does.
inline std::optional<TMappingFacts> MappingOf(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  std::optional<TMappingFacts> facts;
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
      if (inside) return facts;
      inside = from <= at && at < to;
      if (inside) facts = TMappingFacts{};
      continue;
    }
    if (!inside) continue;
    if (line.starts_with("Locked:")) facts->lockedKiB = std::stoul(line.substr(7));
    if (line.starts_with("VmFlags:"))
      facts->keptOutOfCoreDumps = (line + " ").find(" dd ") != std::string::npos;
  }
  return facts;
}

// A field of /proc/self/status ("VmLck", say) in kB, or nullopt when it is missing.
inline std::optional<std::size_t> StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(field + ":")) return std::stoul(line.substr(field.size() + 1));
  return std::nullopt;
}

// A text written masked at compile time, so that the program never holds it plain (not even
// in its read-only data): constexpr auto kWord = MaskedLiteral("word");
template <std::size_t N>
struct TMaskedLiteral {
  std::array<unsigned char, N - 1> bytes;
};
template <std::size_t N>
consteval TMaskedLiteral<N> MaskedLiteral(const char (&plain)[N]) {
  TMaskedLiteral<N> masked{};
  for (std::size_t i = 0; i + 1 < N; ++i) masked.bytes[i] = static_cast<unsigned char>(plain[i]) ^ 0x5A;
  return masked;
}

// The bytes a search looks for, kept XOR 0x5A so that the search itself never puts them in
// this process's memory: a search for a phrase's form must not find its own copy.
class TMaskedBytes {
 public:
  static constexpr unsigned char kMask = 0x5A;
  template <std::size_t N>
  static TMaskedBytes Of(const TMaskedLiteral<N>& literal) {
    TMaskedBytes masked;
    masked.fBytes.assign(literal.bytes.begin(), literal.bytes.end());
    return masked;
  }
  // Masks `plain`; the caller's copy of it must not outlive the call in memory that is searched.
  static TMaskedBytes Of(std::string_view plain) {
    TMaskedBytes masked;
    for (char c : plain) masked.fBytes.push_back(static_cast<unsigned char>(c) ^ kMask);
    return masked;
  }
  // The ASCII text as UTF-32LE, or as UTF-16LE, masked.
  static TMaskedBytes Utf32Of(std::string_view ascii) { return Wide(ascii, 4); }
  static TMaskedBytes Utf16Of(std::string_view ascii) { return Wide(ascii, 2); }

  // These bytes, an ASCII text, in capitals; as UTF-32LE; as UTF-16LE.
  TMaskedBytes AsciiCapitals() const {
    TMaskedBytes capitals = *this;
    for (unsigned char& b : capitals.fBytes) {
      if (const unsigned char plain = b ^ kMask; plain >= 'a' && plain <= 'z')
        b = (plain - 'a' + 'A') ^ kMask;
    }
    return capitals;
  }
  TMaskedBytes Utf32() const { return Widened(4); }
  TMaskedBytes Utf16() const { return Widened(2); }
  // The bytes from `from` up to `to`.
  TMaskedBytes Part(std::size_t from, std::size_t to) const {
    TMaskedBytes part;
    to = std::min(to, Size());
    if (from < to)
      part.fBytes.assign(fBytes.begin() + static_cast<std::ptrdiff_t>(from),
                         fBytes.begin() + static_cast<std::ptrdiff_t>(to));
    return part;
  }
  // The byte at `i` as it is, for pressing it as a key: one byte is no copy of a text.
  char PlainAt(std::size_t i) const { return static_cast<char>(fBytes.at(i) ^ kMask); }

  bool MatchesAt(const unsigned char* at) const {
    for (std::size_t i = 0; i < fBytes.size(); ++i)
      if ((at[i] ^ kMask) != fBytes[i]) return false;
    return true;
  }
  std::size_t Size() const { return fBytes.size(); }

 private:
  static TMaskedBytes Wide(std::string_view ascii, std::size_t width) { return Of(ascii).Widened(width); }
  TMaskedBytes Widened(std::size_t width) const {
    TMaskedBytes wide;
    for (unsigned char b : fBytes) {
      wide.fBytes.push_back(b);
      for (std::size_t i = 1; i < width; ++i) wide.fBytes.push_back(kMask);
    }
    return wide;
  }
  std::vector<unsigned char> fBytes;
};

// True when the bytes stand in what `source` reads from offset `from` up to `to`: read in
// chunks that overlap by the pattern's length, so that none is missed at a border. `chunk` is
// the buffer, filled with zeros by the caller once the search is over.
inline bool ReadHolds(int source, std::uintptr_t from, std::uintptr_t to, const TMaskedBytes& wanted,
                      std::vector<unsigned char>& chunk) {
  const std::size_t step = chunk.size() - wanted.Size();
  for (std::uintptr_t at = from; at < to; at += step) {
    const std::size_t want = std::min<std::uintptr_t>(chunk.size(), to - at);
    const ssize_t got = ::pread(source, chunk.data(), want, static_cast<off_t>(at));
    if (got <= 0) return false;
    const auto size = static_cast<std::size_t>(got);
    for (std::size_t i = 0; i + wanted.Size() <= size; ++i)
      if (wanted.MatchesAt(chunk.data() + i)) return true;
    if (size < want) return false;
  }
  return false;
}

// True when the bytes stand anywhere in this process's writable memory (heap, stacks, the data
// of every library), freed memory included.
inline bool WritableMemoryHolds(const TMaskedBytes& wanted) {
  std::ifstream maps("/proc/self/maps");
  const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (mem < 0) throw std::runtime_error("cannot read /proc/self/mem");
  std::vector<unsigned char> chunk(std::size_t{1} << 20);
  bool found = false;
  std::string line;
  while (!found && std::getline(maps, line)) {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    char dash = 0;
    std::string perms;
    std::istringstream fields(line);
    if (!(fields >> std::hex >> from >> dash >> to >> perms) || perms.size() < 2 || perms[0] != 'r' ||
        perms[1] != 'w' || line.find("[vvar]") != std::string::npos)
      continue;
    // A sanitizer's shadow memory: terabytes reserved, never a copy of anything.
    if (to - from > (std::uintptr_t{1} << 32)) continue;
    found = ReadHolds(mem, from, to, wanted, chunk);
  }
  std::fill(chunk.begin(), chunk.end(), 0);
  ::close(mem);
  return found;
}

// True when the bytes stand anywhere in the file at `path` (a core dump, say).
inline bool FileHolds(const std::string& path, const TMaskedBytes& wanted) {
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) throw std::runtime_error("cannot read " + path);
  struct stat facts {};
  if (::fstat(file, &facts) != 0) {
    ::close(file);
    throw std::runtime_error("cannot read " + path);
  }
  std::vector<unsigned char> chunk(std::size_t{1} << 20);
  const bool found = ReadHolds(file, 0, static_cast<std::uintptr_t>(facts.st_size), wanted, chunk);
  std::fill(chunk.begin(), chunk.end(), 0);
  ::close(file);
  return found;
}

// A core dump of this process as it stands, taken by gdb's gcore (package gdb) from a child
// process: what the kernel would write were the process to crash with dumps allowed, less the
// memory kept out of dumps. Only root may take one of a process that turned its dumps off.
struct TCoreDump {
  std::string path;     // the dump's file, when one was written
  std::string failure;  // why there is none
  bool gcoreMissing = false;
};
inline TCoreDump DumpThisProcess(const std::string& prefix) {
  TCoreDump dump;
  const std::string pid = std::to_string(::getpid());
  std::vector<std::string> args = {"gcore", "-o", prefix, pid};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string log = prefix + ".log";
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, "gcore", &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    dump.gcoreMissing = spawned == ENOENT;
    dump.failure = std::string("cannot run gcore: ") + std::strerror(spawned);
    return dump;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      dump.failure = "lost gcore";
      return dump;
    }
  }
  const std::string path = prefix + "." + pid;
  struct stat facts {};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || ::stat(path.c_str(), &facts) != 0 ||
      facts.st_size == 0) {
    std::ifstream said(log);
    dump.failure = "gcore wrote no dump: " + std::string(std::istreambuf_iterator<char>(said), {});
    return dump;
  }
  dump.path = path;
  return dump;
}

}  // namespace shs::test_support
