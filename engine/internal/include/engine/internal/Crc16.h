// The CRC-16 of Arithmetic.h one byte at a time, for the loops that feed it group by group
// (internal).
#pragma once

#include <array>
#include <cstdint>

namespace shs::detail {

// kCrc16Table[i] is the register after feeding the byte i into a register of 0.
extern const std::array<std::uint16_t, 256> kCrc16Table;

// One byte of ComputeCrc16.
inline std::uint16_t Crc16Step(std::uint16_t reg, std::uint8_t byte) {
  return static_cast<std::uint16_t>((reg << 8) ^ kCrc16Table[((reg >> 8) ^ byte) & 0xFFu]);
}

}  // namespace shs::detail
