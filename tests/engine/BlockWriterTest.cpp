/*
 * Checks the shape of WriteBlock's output. It compares each method's "Hello" block with the
 * fixture and confirms that method 2 is the default. It also checks the 65-character header and
 * footer, how a one-byte text becomes its first group, and how phrase and text groups fill lines
 * of at most 16 groups. Finally, the largest text with a 45-byte phrase must stay within a size
 * bound and printable.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Block.h"
#include "engine/internal/BlockWriters.h"
#include "engine/internal/GroupCodec.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/MessageTexts.h"

namespace shs {
namespace {

using namespace test_support;

TEST(WriteBlock, HelloByMethod) {
  // The method is streamed with each failure, so a mismatch names the method that produced it.
  for (int method : {2, 1, 0})
    EXPECT_EQ(WriteBlock("Hello", TPhraseBytes(), method), HelloBlock(method)) << method;
  EXPECT_EQ(WriteBlock("Hello", TPhraseBytes()), WriteBlock("Hello", TPhraseBytes(), 2));
}

TEST(WriteBlock, HeaderAndFooterAreThe65CharacterFrames) {
  EXPECT_EQ(kHeaderLine.size(), 65u);
  EXPECT_EQ(kFooterLine.size(), 65u);
  EXPECT_EQ(kHeaderLine.substr(22), " START  Shroudscript **********************");
  EXPECT_EQ(kFooterLine.substr(22), "  END   Shroudscript **********************");
}

TEST(WriteBlock, OneByteTextCarriesTheZeroByteAndAnUnencryptedSpace) {
  // "A" without a phrase: 65 ^ 0, 0 ^ 8, then a plain space.
  const GroupChars group = EncodeGroup(Group{65, 8, 32}, 2);
  // Index 0 is the header and 1 the parameter line, so index 2 is the first data line: a C
  // followed by the group's four characters.
  EXPECT_EQ(LinesOf(WriteBlock("A", TPhraseBytes()))[2], "C" + std::string(group.data(), 4));
}

// How phrase groups and text groups are packed into lines of at most 16 groups.
TEST(WriteBlock, LinePacking) {
  struct Row {
    std::size_t phraseLength;
    std::size_t textLength;
    std::vector<std::size_t> dataLineLengths;
  };
  // Each group holds three bytes and a line holds a C plus 16 four-character groups, so 1 + 16 * 4
  // = 65. For example, 45 phrase bytes take 15 groups and a 4-byte text takes 2, so the 17th group
  // opens a 5-character line.
  const Row rows[] = {
      {0, 3, {5}},                      // one group; no zero byte carried
      {0, 1, {5}},      {0, 48, {65}},  // exactly one full line
      {0, 49, {65, 5}},                 // the 17th group opens a second line
      {45, 3, {65}},                    // 15 phrase groups + 1 text group
      {45, 4, {65, 5}}, {7, 39, {65}},  // 3 phrase groups + 13 text groups
      {7, 40, {65, 5}}, {0, 96, {65, 65}}, {0, 97, {65, 65, 5}},
  };
  for (const Row& row : rows) {
    const std::vector<std::string> lines = LinesOf(
        WriteBlock(std::string(row.textLength, 'x'), TPhraseBytes(std::string(row.phraseLength, 'P'))));
    // Besides the data lines a block has four more, two of them before the data.
    ASSERT_EQ(lines.size(), row.dataLineLengths.size() + 4) << row.phraseLength << "/" << row.textLength;
    for (std::size_t i = 0; i < row.dataLineLengths.size(); ++i) {
      EXPECT_EQ(lines[2 + i].size(), row.dataLineLengths[i]) << row.phraseLength << "/" << row.textLength;
      EXPECT_EQ(lines[2 + i][0], 'C');
    }
    // The parameter line ends with the phrase and text lengths in bytes, e.g. ShS/0123/02/45/4 for
    // the 45/4 row.
    EXPECT_EQ(lines[1],
              "ShS/0123/02/" + std::to_string(row.phraseLength) + "/" + std::to_string(row.textLength));
  }
}

TEST(WriteBlock, LargestBlockStaysWithinItsSize) {
  // Since 31 is odd, i * 31 + 7 runs through every residue mod 256, so all byte values appear.
  std::string text(kMaxTextBytes, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 31 + 7);
  const std::string block = WriteBlock(text, TPhraseBytes(std::string(45, '\xE9')));
  EXPECT_LE(block.size(), 31680u);
  // 22,528 bytes make 7,510 text groups; with 15 phrase groups that gives 7,525, filling 470 full
  // lines and one of 5 groups. That is 471 data lines, plus the 4 others.
  EXPECT_EQ(LinesOf(block).size(), 475u);
  EXPECT_EQ(block.substr(block.size() - 2), "\r\n");
  // Whatever bytes the text holds, the block uses only printable ASCII apart from its CR and LF
  // line ends.
  for (char c : block) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c <= 126));
}

}  // namespace
}  // namespace shs
