#include "engine/Arithmetic.h"

namespace shs {

std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t sum;
  if (__builtin_add_overflow(a, b, &sum)) throw EngineError("Integer overflow");
  return sum;
}

std::int32_t WeightedSum(std::string_view bytes) {
  std::int32_t sum = 0;
  std::int32_t position = 0;
  for (unsigned char byte : bytes) {
    position = CheckedAdd(position, 1);
    std::int32_t term;
    if (__builtin_mul_overflow(position, static_cast<std::int32_t>(byte), &term)) {
      throw EngineError("Integer overflow");
    }
    sum = CheckedAdd(sum, term);
  }
  return sum;
}

std::uint16_t ComputeCrc16(std::string_view bytes, std::uint16_t start) {
  std::uint32_t reg = start;
  for (unsigned char byte : bytes) {
    reg ^= static_cast<std::uint32_t>(byte) << 8;
    for (int bit = 0; bit < 8; ++bit) {
      reg = (reg & 0x8000u) ? ((reg << 1) ^ 0x1021u) : (reg << 1);
      reg &= 0xFFFFu;
    }
  }
  return static_cast<std::uint16_t>(reg);
}

void TKeystream::SeedFromPhrase(std::string_view phraseBytes) {
  Seed(static_cast<std::uint32_t>(WeightedSum(phraseBytes)));
}

void TCheckValue::AddGroup(int method, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3) {
  if (method < 2) {
    const char group[3] = {static_cast<char>(c1), static_cast<char>(c2), static_cast<char>(c3)};
    value_ = CheckedAdd(value_, WeightedSum(std::string_view(group, 3)));
  } else {
    const char crcInput[3] = {0, static_cast<char>(c1), static_cast<char>(c2)};
    // The running value of a method 2 block is always a 16-bit CRC.
    value_ = ComputeCrc16(std::string_view(crcInput, 3), static_cast<std::uint16_t>(value_));
  }
}

}  // namespace shs
