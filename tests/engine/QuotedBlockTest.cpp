// A block quoted in a mail reply ("> " before every line, once or more) opens as it stands;
// other prefixes, or quote prefixes that differ between the block's two "ShS/" lines, do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockTestUtil.h"
#include "engine/Block.h"
#include "engine/Detection.h"
#include "engine/Messages.h"
#include "engine/Strong.h"

namespace shs {
namespace {

using testing::LinesOf;
using testing::ReadBlock;
using Stop = testing::ReadResult::Stop;

// `text` with `prefix` before every line, as a mail program quotes it in a reply.
std::string Quoted(const std::string& text, const std::string& prefix) {
  std::string quoted;
  for (const std::string& line : LinesOf(text)) quoted += prefix + line + "\r\n";
  return quoted;
}

// A reply around a quoted message: the reply above, the quoted message, a signature below.
std::string Reply(const std::string& quotedMessage) {
  return "Thanks, see below.\r\n\r\nOn Monday a friend wrote:\r\n" + quotedMessage + "\r\n-- \r\nme\r\n";
}

TStrongOptions Cheap() {
  TStrongOptions options;
  options.cost = {1, 13};
  return options;
}

struct TMethodBlock {
  const char* name;
  std::string block;
  std::string phrase;
};

std::vector<TMethodBlock> BlockOfEachMethod(const std::string& text) {
  return {
      {"method 0", WriteBlock(text, "SESAME", 0), "sesame"},
      {"method 1", WriteBlock(text, "", 1), ""},
      {"method 2", WriteBlock(text, "SESAME"), "sesame"},
      {"method 03", WriteStrongBlock(text, "sesame", Cheap()), "sesame"},
  };
}

TEST(QuotedBlock, EveryMethodOpensQuotedOnceOrTwice) {
  const std::string text = "Meet me at noon, by the old bridge.\r\nBring the map.";
  for (const TMethodBlock& method : BlockOfEachMethod(text)) {
    for (const std::string prefix : {"> ", ">", "> > ", ">> ", ">>", "> >"}) {
      SCOPED_TRACE(std::string(method.name) + " quoted with \"" + prefix + "\"");
      const std::string reply = Reply(Quoted("Here it is:\r\n" + method.block + "Cheers\r\n", prefix));
      // The detection answers for blocks as they stand.
      EXPECT_FALSE(TextHoldsBlock(reply));
      const auto result = ReadBlock(reply, method.phrase);
      ASSERT_EQ(result.stop, Stop::None) << result.message;
      EXPECT_EQ(result.decoded.bytes, text);
      EXPECT_EQ(result.decoded.check, CheckJudgement::Verified);
    }
  }
}

TEST(QuotedBlock, DamageShowsAsInAnyBlock) {
  const std::string text = "Meet me at noon, by the old bridge.";
  for (const TMethodBlock& method : BlockOfEachMethod(text)) {
    SCOPED_TRACE(method.name);
    std::vector<std::string> lines = LinesOf(Quoted(method.block, "> "));
    // The second character of the line's last group: a text byte that every check covers.
    char& c = lines[2][lines[2].size() - 3];
    c = c == 'A' ? 'B' : 'A';
    std::string damaged;
    for (const std::string& line : lines) damaged += line + "\r\n";
    const auto result = ReadBlock(damaged, method.phrase);
    if (method.block.find("ShS/0200") != std::string::npos) {
      EXPECT_EQ(result.message, msg::kStrongDamaged);
    } else {
      ASSERT_EQ(result.stop, Stop::None) << result.message;
      EXPECT_EQ(result.decoded.check, CheckJudgement::Wrong);
    }
  }
}

TEST(QuotedBlock, WhatIsNotAQuotedBlock) {
  const std::string hello = WriteBlock("Hello", "");
  std::string smallLetters = hello;
  for (std::size_t at; (at = smallLetters.find("ShS/")) != std::string::npos;)
    smallLetters.replace(at, 4, "shs/");
  std::vector<std::string> mixed = LinesOf(Quoted(hello, "> "));
  mixed[3] = ">> " + mixed[3].substr(2);  // the check line quoted once more
  std::string mixedText;
  for (const std::string& line : mixed) mixedText += line + "\r\n";
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"prefixes differ between the two lines", mixedText},
      {"bar", Quoted(hello, "| ")},
      {"hash", Quoted(hello, "# ")},
      {"blank before the quote mark", Quoted(hello, " > ")},
      {"two blanks after the quote mark", Quoted(hello, ">  ")},
      {"small letters", Quoted(smallLetters, "> ")},
  };
  for (const Row& row : rows) {
    const auto result = ReadBlock(row.text);
    EXPECT_EQ(result.message, msg::kNoBlock) << row.name;
  }
}

TEST(QuotedBlock, ABlockAsItStandsComesFirstAndLinesWithoutThePrefixAreReadAsTheyStand) {
  const std::string hello = WriteBlock("Hello", "");
  const std::string other = WriteBlock("Other", "");
  // A block as it stands wins over a quoted one before it.
  EXPECT_EQ(ReadBlock(Quoted(other, "> ") + hello).decoded.bytes, "Hello");
  // One "ShS/" line as it stands is not a block: the quoted block is read.
  EXPECT_EQ(ReadBlock("ShS/ is our tag\r\n" + Quoted(other, "> ")).decoded.bytes, "Other");
  // A data line that lost its quote mark is read as it stands.
  std::vector<std::string> lines = LinesOf(Quoted(hello, "> "));
  lines[2] = lines[2].substr(2);
  std::string partly;
  for (const std::string& line : lines) partly += line + "\r\n";
  const auto result = ReadBlock(partly);
  EXPECT_EQ(result.decoded.bytes, "Hello");
  EXPECT_EQ(result.decoded.check, CheckJudgement::Verified);
}

}  // namespace
}  // namespace shs
