#include "engine/GroupCodec.h"

namespace shs {
namespace {

// Weights of the four characters in the group value: 2^18, 2^12, 2^6, 2^0.
constexpr std::int32_t kSextetWeight[4] = {262144, 4096, 64, 1};

// Index of each byte in the group alphabet, -1 where it is not there.
struct AlphabetIndex {
  std::int8_t index[256];
  constexpr AlphabetIndex() : index{} {
    for (int c = 0; c < 256; ++c) index[c] = -1;
    for (int i = 0; i < 64; ++i) index[static_cast<unsigned char>(kGroupAlphabet[i])] = static_cast<std::int8_t>(i);
  }
};
constexpr AlphabetIndex kAlphabetIndex;

}  // namespace

GroupChars EncodeGroup(const Group& bytes, int method) {
  const std::uint32_t v = bytes[0] | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                          (static_cast<std::uint32_t>(bytes[2]) << 16);
  GroupChars out{};
  for (int i = 0; i < 4; ++i) {
    const unsigned sextet = (v / static_cast<std::uint32_t>(kSextetWeight[i])) & 63u;
    out[i] = method == 0 ? static_cast<char>(kMethod0Offset + static_cast<int>(sextet)) : kGroupAlphabet[sextet];
  }
  return out;
}

Group DecodeGroup(std::string_view fourChars, int method) {
  std::int32_t v = 0;
  if (method == 0) {
    for (int i = 0; i < 4; ++i) {
      const int code = static_cast<unsigned char>(fourChars[i]);
      v += (code - kMethod0Offset) * kSextetWeight[i];
    }
  } else if (method == 1 || method == 2) {
    for (int i = 0; i < 4; ++i) {
      v += kAlphabetIndex.index[static_cast<unsigned char>(fourChars[i])] * kSextetWeight[i];
    }
  }
  // |v| stays below 2^26, so the sums never overflow; the bytes are read from its
  // two's complement bit pattern.
  const auto bits = static_cast<std::uint32_t>(v);
  return Group{static_cast<std::uint8_t>(bits & 0xFFu), static_cast<std::uint8_t>((bits >> 8) & 0xFFu),
               static_cast<std::uint8_t>((bits >> 16) & 0xFFu)};
}

}  // namespace shs
