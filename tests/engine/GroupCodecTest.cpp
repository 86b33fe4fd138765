/*
 * Tests the three-byte group codec, where EncodeGroup turns a Group into four characters under a
 * method number and DecodeGroup turns four characters back. Worked rows are checked both ways.
 * Characters outside a method's set are summed as out-of-range values. Method numbers other than 0
 * to 2 decode to zeros. Encoded characters must come from the method's set, and a broad sweep
 * checks that decoding inverts encoding.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/internal/GroupCodec.h"

namespace shs {
namespace {

// Copies the fixed-size encoder output into a std::string so EXPECT_EQ can compare it with a
// literal and print both on failure.
std::string Chars(const GroupChars& chars) { return std::string(chars.data(), chars.size()); }

// Worked examples of the codec, checked in both directions.
struct CodecRow {
  Group bytes;
  int method;
  const char* chars;
};

// Methods 1 and 2 share each row's characters, so their encodings agree on these groups.
const CodecRow kCodecRows[] = {
    {{0, 0, 0}, 0, "????"},       {{0, 0, 0}, 1, "AAAA"},       {{0, 0, 0}, 2, "AAAA"},
    {{255, 255, 255}, 0, "~~~~"}, {{255, 255, 255}, 1, "----"}, {{255, 255, 255}, 2, "----"},
    {{72, 109, 176}, 0, "kEtG"},  {{72, 109, 176}, 1, "WD1E"},  {{72, 109, 176}, 2, "WD1E"},
    {{97, 98, 99}, 0, "WuH`"},    {{97, 98, 99}, 1, "M2eq"},    {{97, 98, 99}, 2, "M2eq"},
};

TEST(GroupCodec, WorkedExamplesBothWays) {
  for (const CodecRow& row : kCodecRows) {
    EXPECT_EQ(Chars(EncodeGroup(row.bytes, row.method)), row.chars) << row.chars << " method " << row.method;
    EXPECT_EQ(DecodeGroup(row.chars, row.method), row.bytes) << row.chars << " method " << row.method;
  }
}

// The rows show the first byte as the lowest: 0xFF000001 keeps its low 24 bits, giving {1, 0, 0}.
TEST(GroupCodec, DecodeSumsOutOfRangeCharactersInTwosComplement) {
  struct Row {
    std::string chars;
    int method;
    Group bytes;
  };
  const Row rows[] = {
      {"AAA ", 1, {255, 255, 255}},  // space is not in the alphabet: v = -1
      {"AAA ", 2, {255, 255, 255}},
      {"\x7F???", 0, {0, 0, 0}},                    // v = 2^24: the carry past bit 23 is lost
      {">???", 0, {0, 0, 252}},                     // v = -262144
      {"/AAA", 2, {0, 0, 252}},                     // -1 * 2^18 = 0xFFFC0000
      {std::string(4, '\0'), 0, {1, 0, 0}},         // -63 * (2^18+2^12+2^6+1) = -(2^24-1) = 0xFF000001
      {"\x80\x80\x80\x80", 2, {0xBF, 0xEF, 0xFB}},  // four times -1: -266305 = 0xFFFBEFBF
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DecodeGroup(row.chars, row.method), row.bytes) << row.chars;
  }
}

// Any method number outside 0 to 2, negative or huge, yields an all-zero group whatever the
// characters.
TEST(GroupCodec, OtherMethodNumbersDecodeToZeros) {
  for (int method : {3, 4, 99, -1, -2, 1 << 30}) {
    for (const char* chars : {"WD1E", "kEtG", "----", "~~~~"}) {
      EXPECT_EQ(DecodeGroup(chars, method), (Group{0, 0, 0})) << chars << " method " << method;
    }
  }
}

// All three bytes vary with b; the third wraps to a byte, so b = 40 gives 280, stored as 24.
// Method 1 is not checked here.
TEST(GroupCodec, EncodeUsesOnlyTheMethodsCharacters) {
  for (int b = 0; b < 256; ++b) {
    const Group group{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(255 - b),
                      static_cast<std::uint8_t>(b * 7)};
    for (char c : EncodeGroup(group, 0)) EXPECT_TRUE(c >= '?' && c <= '~');
    for (char c : EncodeGroup(group, 2)) EXPECT_NE(kGroupAlphabet.find(c), std::string_view::npos);
  }
}

TEST(GroupCodec, DecodeInvertsEncodeForEveryGroupValue) {
  // Every first and second byte, with a spread of third bytes.
  for (int method = 0; method <= 2; ++method) {
    // b3 takes 18 values, 0, 15 and so on up to 255, so each method runs 65536 × 18 groups. ASSERT
    // stops the sweep at the first failure.
    for (int b3 = 0; b3 < 256; b3 += 15) {
      for (int b2 = 0; b2 < 256; ++b2) {
        for (int b1 = 0; b1 < 256; ++b1) {
          const Group group{static_cast<std::uint8_t>(b1), static_cast<std::uint8_t>(b2),
                            static_cast<std::uint8_t>(b3)};
          const GroupChars chars = EncodeGroup(group, method);
          ASSERT_EQ(DecodeGroup(std::string_view(chars.data(), 4), method), group)
              << b1 << ' ' << b2 << ' ' << b3;
        }
      }
    }
  }
}

}  // namespace
}  // namespace shs
