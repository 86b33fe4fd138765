// The group codec: three bytes <-> four printable characters.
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

// Four characters for the bytes b1 b2 b3 (b1 least significant in v = b1 + 256 b2 + 65536 b3,
// written from the top sextet down). Methods 0, 1 and 2; any other method number is
// treated as 2.
GroupChars EncodeGroup(const Group& bytes, int method);

// Three bytes for four characters. Defined for every input: characters outside the
// method's set count as value - 63 (method 0) or -1 (methods 1, 2), the four terms are
// summed in 32-bit two's complement and bits above 23 are dropped. Any other method
// number gives 0, 0, 0.
Group DecodeGroup(std::string_view fourChars, int method);

}  // namespace shs
