// The group codec: three bytes <-> four printable characters. Inline: it runs once per group
// of every block read or written.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace shs {

using Group = std::array<std::uint8_t, 3>;
using GroupChars = std::array<char, 4>;

// The 64 characters of methods 1 and 2, indexed by sextet value.
inline constexpr std::string_view kGroupAlphabet =
    "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789+-";
static_assert(kGroupAlphabet.size() == 64);

// Method 0 writes a sextet s as the character 63 + s.
inline constexpr int kMethod0Offset = 63;

namespace detail {
// Weights of the four characters in the group value: 2^18, 2^12, 2^6, 2^0.
inline constexpr std::int32_t kSextetWeight[4] = {262144, 4096, 64, 1};

// Index of each byte in the group alphabet, -1 where it is not there.
inline constexpr std::array<std::int8_t, 256> kAlphabetIndex = [] {
  std::array<std::int8_t, 256> index{};
  for (auto& entry : index) entry = -1;
  for (int i = 0; i < 64; ++i)
    index[static_cast<unsigned char>(kGroupAlphabet[i])] = static_cast<std::int8_t>(i);
  return index;
}();
}  // namespace detail

// Four characters for the bytes b1 b2 b3 (b1 least significant in v = b1 + 256 b2 + 65536 b3,
// written from the top sextet down). Methods 0, 1 and 2; any other method number is
// treated as 2.
inline GroupChars EncodeGroup(const Group& bytes, int method) {
  const std::uint32_t v =
      bytes[0] | (static_cast<std::uint32_t>(bytes[1]) << 8) | (static_cast<std::uint32_t>(bytes[2]) << 16);
  const unsigned sextets[4] = {(v >> 18) & 63u, (v >> 12) & 63u, (v >> 6) & 63u, v & 63u};
  GroupChars out{};
  if (method == 0) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(kMethod0Offset + static_cast<int>(sextets[i]));
  } else {
    for (int i = 0; i < 4; ++i) out[i] = kGroupAlphabet[sextets[i]];
  }
  return out;
}

// Three bytes for four characters (fourChars.size() is 4). Defined for every input:
// characters outside the method's set count as code - 63 (method 0) or -1 (methods 1, 2),
// the four terms are summed in 32-bit two's complement and bits above 23 are dropped. Any
// other method number gives 0, 0, 0.
inline Group DecodeGroup(std::string_view fourChars, int method) {
  std::int32_t v = 0;
  if (method == 0) {
    for (int i = 0; i < 4; ++i) {
      v += (static_cast<unsigned char>(fourChars[i]) - kMethod0Offset) * detail::kSextetWeight[i];
    }
  } else if (method == 1 || method == 2) {
    for (int i = 0; i < 4; ++i) {
      v += detail::kAlphabetIndex[static_cast<unsigned char>(fourChars[i])] * detail::kSextetWeight[i];
    }
  }
  // |v| stays below 2^26, so the sums never overflow; the bytes are read from its two's
  // complement bit pattern.
  const auto bits = static_cast<std::uint32_t>(v);
  return Group{static_cast<std::uint8_t>(bits & 0xFFu), static_cast<std::uint8_t>((bits >> 8) & 0xFFu),
               static_cast<std::uint8_t>((bits >> 16) & 0xFFu)};
}

}  // namespace shs
