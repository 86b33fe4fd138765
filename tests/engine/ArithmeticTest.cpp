/*
 * Checks the engine's arithmetic helpers: a byte sum weighted by position, addition checked for
 * overflow, a 16-bit CRC whose start value lets it chain, a keystream seeded from a number or a
 * phrase, and the running check value over cipher groups. Overflow in the sum or in the check
 * value must throw EngineError rather than wrap.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/internal/Arithmetic.h"

namespace shs {
namespace {

TEST(WeightedSum, WeighsEachByteByItsPosition) {
  EXPECT_EQ(WeightedSum(""), 0);
  // Weights start at 1: 97·1 + 98·2 + 99·3 = 590.
  EXPECT_EQ(WeightedSum("abc"), 97 + 2 * 98 + 3 * 99);
  EXPECT_EQ(WeightedSum(std::string("\xFF\x01", 2)), 255 + 2);  // bytes are unsigned
  // The largest phrase: 45 bytes of 255.
  EXPECT_EQ(WeightedSum(std::string(45, '\xFF')), 255 * 45 * 46 / 2);
}

TEST(WeightedSum, OverflowIsAnErrorNotAWrap) {
  // 255 * n(n+1)/2 passes 2^31 - 1 at n = 4104.
  EXPECT_NO_THROW(WeightedSum(std::string(4103, '\xFF')));
  EXPECT_THROW(WeightedSum(std::string(4104, '\xFF')), EngineError);
}

TEST(CheckedAdd, RefusesToLeaveTheRange) {
  EXPECT_EQ(CheckedAdd(2, 3), 5);
  EXPECT_EQ(CheckedAdd(INT_MAX, 0), INT_MAX);
  EXPECT_THROW(CheckedAdd(INT_MAX, 1), EngineError);
  EXPECT_THROW(CheckedAdd(INT_MIN, -1), EngineError);
}

TEST(ComputeCrc16, MatchesXmodemCheckValues) {
  // 0x31C3 is the standard XMODEM check value for "123456789". With no bytes, the start value
  // comes back unchanged.
  EXPECT_EQ(ComputeCrc16("123456789", 0), 0x31C3);
  EXPECT_EQ(ComputeCrc16("abc", 0), 0x9DD6);
  EXPECT_EQ(ComputeCrc16("", 0x1234), 0x1234);
}

TEST(ComputeCrc16, ChainsThroughItsStartValue) {
  const std::string text = "The quick brown fox";
  // Splits run from 0 to the full length, so an empty head and an empty tail are both covered. The
  // CRC of the tail, started from the CRC of the head, must equal the CRC of the whole text.
  for (std::size_t split = 0; split <= text.size(); ++split) {
    const auto head = ComputeCrc16(std::string_view(text).substr(0, split), 0);
    EXPECT_EQ(ComputeCrc16(std::string_view(text).substr(split), head), ComputeCrc16(text, 0)) << split;
  }
}

TEST(Keystream, FirstBytesFromSeedZero) {
  TKeystream keystream(0);
  const std::vector<int> expected = {0, 8, 220, 51, 69, 171, 81, 41, 95, 108, 20, 121};
  std::vector<int> got;
  for (std::size_t i = 0; i < expected.size(); ++i) got.push_back(keystream.NextByte());
  EXPECT_EQ(got, expected);
}

TEST(Keystream, SeedingStartsOver) {
  TKeystream keystream;
  keystream.SeedFromPhrase("ABC");
  const int first = keystream.NextByte();
  keystream.NextByte();
  // Reseeding with the same phrase must restart the sequence.
  keystream.SeedFromPhrase("ABC");
  EXPECT_EQ(keystream.NextByte(), first);
  // Seeding from a phrase must equal constructing with that phrase's WeightedSum as the seed.
  TKeystream fromSum(static_cast<std::uint32_t>(WeightedSum("ABC")));
  EXPECT_EQ(fromSum.NextByte(), first);
}

// "Hello" without a phrase: cipher groups 72 109 176 and 95 42 171.
TEST(CheckValue, HelloGroupsByMethod) {
  struct Row {
    int method;
    std::int32_t afterFirst;
    std::int32_t afterSecond;
  };
  // Methods 0 and 1 give the same values for these groups; method 2 gives different ones.
  for (const Row& row : {Row{0, 818, 1510}, Row{1, 818, 1510}, Row{2, 14702, 59576}}) {
    TCheckValue check;
    check.Begin();
    check.AddGroup(row.method, 72, 109, 176);
    EXPECT_EQ(check.Value(), row.afterFirst) << row.method;
    check.AddGroup(row.method, 95, 42, 171);
    EXPECT_EQ(check.Value(), row.afterSecond) << row.method;
  }
}

TEST(CheckValue, Method2IgnoresTheThirdByte) {
  TCheckValue a, b;
  // Groups that differ only in their third byte must give equal values under method 2 and
  // different values under method 1.
  a.AddGroup(2, 1, 2, 3);
  b.AddGroup(2, 1, 2, 250);
  EXPECT_EQ(a.Value(), b.Value());
  TCheckValue c, d;
  c.AddGroup(1, 1, 2, 3);
  d.AddGroup(1, 1, 2, 250);
  EXPECT_NE(c.Value(), d.Value());
}

TEST(CheckValue, SumOverflowOfAHandMadeBlockIsAnError) {
  TCheckValue check;
  check.Begin();
  // Each group of 255 255 255 adds 1530; 2^31 / 1530 groups fit, one more does not.
  const std::int64_t fitting = INT_MAX / 1530;
  for (std::int64_t i = 0; i < fitting; ++i) check.AddGroup(0, 255, 255, 255);
  EXPECT_THROW(check.AddGroup(0, 255, 255, 255), EngineError);
}

}  // namespace
}  // namespace shs
