// What the kernel says about this process's own memory (/proc/self/smaps and status): whether
// the mapping that holds an address is kept out of core dumps and how much of it is locked.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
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

// The bytes a search looks for, kept XOR 0x5A so that the search itself never puts them in
// this process's memory: a search for a phrase's form must not find its own copy.
class TMaskedBytes {
 public:
  static constexpr unsigned char kMask = 0x5A;
  // Masks `plain`; the caller's copy of it must not outlive the call in memory that is searched.
  static TMaskedBytes Of(std::string_view plain) {
    TMaskedBytes masked;
    for (char c : plain) masked.fBytes.push_back(static_cast<unsigned char>(c) ^ kMask);
    return masked;
  }
  // The ASCII text as UTF-32LE, or as UTF-16LE, masked.
  static TMaskedBytes Utf32Of(std::string_view ascii) { return Wide(ascii, 4); }
  static TMaskedBytes Utf16Of(std::string_view ascii) { return Wide(ascii, 2); }

  bool MatchesAt(const unsigned char* at) const {
    for (std::size_t i = 0; i < fBytes.size(); ++i)
      if ((at[i] ^ kMask) != fBytes[i]) return false;
    return true;
  }
  std::size_t Size() const { return fBytes.size(); }

 private:
  static TMaskedBytes Wide(std::string_view ascii, std::size_t width) {
    TMaskedBytes masked;
    for (char c : ascii) {
      masked.fBytes.push_back(static_cast<unsigned char>(c) ^ kMask);
      for (std::size_t i = 1; i < width; ++i) masked.fBytes.push_back(kMask);
    }
    return masked;
  }
  std::vector<unsigned char> fBytes;
};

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
    // Chunks that overlap by the pattern's length, so that none is missed at a border.
    const std::size_t step = chunk.size() - wanted.Size();
    for (std::uintptr_t at = from; at < to; at += step) {
      const std::size_t want = std::min<std::uintptr_t>(chunk.size(), to - at);
      const ssize_t got = ::pread(mem, chunk.data(), want, static_cast<off_t>(at));
      if (got <= 0) break;
      const auto size = static_cast<std::size_t>(got);
      for (std::size_t i = 0; i + wanted.Size() <= size; ++i)
        found = found || wanted.MatchesAt(chunk.data() + i);
      if (size < want) break;
    }
  }
  std::fill(chunk.begin(), chunk.end(), 0);
  ::close(mem);
  return found;
}

}  // namespace shs::test_support
