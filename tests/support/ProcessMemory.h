// What the kernel says about this process's own memory (/proc/self/smaps and status): whether
// the mapping that holds an address is kept out of core dumps and how much of it is locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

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
    if (line.starts_with("VmFlags:")) facts->keptOutOfCoreDumps = (line + " ").find(" dd ") != std::string::npos;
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

}  // namespace shs::test_support
