// The engine's arithmetic: weighted sums, CRC-16, the keystream generator and the
// block's check value. Pure integer code; no locale, no allocation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/EngineError.h"

namespace shs {

[[noreturn]] void ThrowOverflow();

// a + b as a 32-bit signed integer; throws EngineError("Integer overflow") on overflow.
inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t sum;
  if (__builtin_add_overflow(a, b, &sum)) ThrowOverflow();
  return sum;
}

// 1*b1 + 2*b2 + ... + n*bn over the bytes (0..255 each); 0 for an empty string.
// Throws EngineError when the sum leaves the 32-bit signed range.
std::int32_t WeightedSum(std::string_view bytes);

// CRC-16 with polynomial 0x1021, most significant bit first, register starting at `start`,
// no reflection, no final XOR (CRC-16/XMODEM when start is 0). Chain by passing a result
// as the next start.
std::uint16_t ComputeCrc16(std::string_view bytes, std::uint16_t start);

// The keystream: a 32-bit linear congruential generator. Seed it with the phrase's
// WeightedSum; each NextByte advances state = state * 134775813 + 1 (mod 2^32) and
// gives the top 8 bits of the new state.
class TKeystream {
 public:
  explicit TKeystream(std::uint32_t seed = 0) : fState(seed) {}
  void Seed(std::uint32_t seed) { fState = seed; }
  // Seeds from WeightedSum(phrase), read as an unsigned 32-bit pattern.
  void SeedFromPhrase(std::string_view phraseBytes);
  std::uint8_t NextByte() {
    fState = fState * 134775813u + 1u;
    return static_cast<std::uint8_t>(fState >> 24);
  }

 private:
  std::uint32_t fState;
};

// The check value of a block, over its text groups as written (cipher bytes, padding
// included). Method numbers below 2 add WeightedSum of the group (checked, 32-bit signed);
// method 2 feeds the CRC-16 the bytes 0, c1, c2 (the third byte never enters).
class TCheckValue {
 public:
  void Begin() { fValue = 0; }
  // Throws EngineError when a method 0 or 1 sum leaves the 32-bit signed range.
  void AddGroup(int method, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3);
  std::int32_t Value() const { return fValue; }

 private:
  std::int32_t fValue = 0;
};

}  // namespace shs
