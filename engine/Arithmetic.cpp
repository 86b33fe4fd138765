#include "engine/internal/Arithmetic.h"

#include <array>

#include "engine/internal/Crc16.h"

namespace shs {

namespace detail {
namespace {
// The register after feeding one byte into a register of 0, bit by bit.
constexpr std::uint16_t Crc16OfByte(unsigned byte) {
  std::uint32_t reg = byte << 8;
  for (int bit = 0; bit < 8; ++bit) reg = ((reg & 0x8000u) ? ((reg << 1) ^ 0x1021u) : (reg << 1)) & 0xFFFFu;
  return static_cast<std::uint16_t>(reg);
}

constexpr std::array<std::uint16_t, 256> MakeCrc16Table() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) table[i] = Crc16OfByte(i);
  return table;
}
}  // namespace

constexpr std::array<std::uint16_t, 256> kCrc16Table = MakeCrc16Table();
static_assert(kCrc16Table[1] == 0x1021);
}  // namespace detail

void ThrowOverflow() { throw EngineError("Integer overflow"); }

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
  std::uint16_t reg = start;
  for (unsigned char byte : bytes) reg = detail::Crc16Step(reg, byte);
  return reg;
}

void TCheckValue::AddGroup(int method, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3) {
  if (method < 2) {
    // c1 + 2 c2 + 3 c3 is at most 1530; only the running sum can overflow.
    fValue = CheckedAdd(fValue, c1 + 2 * c2 + 3 * c3);
  } else {
    // The running value of a method 2 block is always a 16-bit CRC.
    std::uint16_t reg = static_cast<std::uint16_t>(fValue);
    reg = detail::Crc16Step(reg, 0);
    reg = detail::Crc16Step(reg, c1);
    fValue = detail::Crc16Step(reg, c2);
  }
}

void TKeystream::SeedFromPhrase(std::string_view phraseBytes) {
  Seed(static_cast<std::uint32_t>(WeightedSum(phraseBytes)));
}

}  // namespace shs
