// Method 03, strong encryption: Argon2id turns the phrase into a key, XChaCha20-Poly1305 seals
// the text, and the block keeps the look and the line rules of every other block.
//
//   parameter line  "ShS/0200/03/0/" + T (the text's length in bytes); version 2.00, phrase
//                   length always 0, so the block does not reveal the phrase's length
//   data bytes      D = T + 59:  0 scheme (1)  1 Argon2id passes t  2 memory as log2 of KiB m
//                   3-18 salt  19-42 nonce  43.. the sealed text and its 16-byte tag
//   groups          the data bytes three to a group, the last filled up with spaces, written
//                   with the group alphabet (EncodeGroup, method 2), 16 to a data line
//   check line      "ShS/" + ComputeCrc16 from 0 over every byte the groups carry
//   key             32 bytes of Argon2id 1.3, one lane, t passes, 1024 * 2^m bytes of memory,
//                   over the phrase's capitals in NFC and UTF-8, with the salt
//   associated data the parameter line as the writer writes it (no line end), rebuilt from its
//                   fields when read ("ShS/", the version as four digits, "/03/0/", T in
//                   decimal), + data bytes 0 to 42; so blanks at the end of a line never matter
//   padding         the bytes after the tag up to the end of the last group are spaces
//
// What is sealed: the text, its length and the parameters. What is not: the layout around them
// (the first character of a data line, characters after column 65, the star lines, the line
// breaks); a block whose layout alone changed still opens with the exact text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace shs {

inline constexpr int kStrongMethod = 3;
inline constexpr int kStrongVersionField = 200;  // written as "0200": version 2.00
inline constexpr std::uint8_t kStrongScheme = 1;
inline constexpr std::size_t kStrongSaltBytes = 16;
inline constexpr std::size_t kStrongNonceBytes = 24;
inline constexpr std::size_t kStrongTagBytes = 16;
inline constexpr std::size_t kStrongHeaderBytes = 3 + kStrongSaltBytes + kStrongNonceBytes;  // 43
inline constexpr std::size_t kStrongOverheadBytes = kStrongHeaderBytes + kStrongTagBytes;    // 59

// The cost of the key derivation. The program writes 3 passes over 256 MiB (libsodium's
// "moderate" limits); tests use 1 pass over 8 MiB, the fuzz target 1 pass over 8 KiB.
struct TStrongCost {
  std::uint8_t passes = 3;
  std::uint8_t memoryLog2KiB = 18;
};

// Salt and nonce given instead of drawn at random: for tests only, never for a real block.
struct TStrongFixedRandom {
  std::array<std::uint8_t, kStrongSaltBytes> salt{};
  std::array<std::uint8_t, kStrongNonceBytes> nonce{};
};

struct TStrongOptions {
  TStrongCost cost;
  std::optional<TStrongFixedRandom> fixedRandom;
};

}  // namespace shs
