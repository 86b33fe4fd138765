// A block quoted in a mail reply ("> " before every line, once or more) or indented by a mail
// client that shows a quoted reply as text opens as it stands; other prefixes, or prefixes that
// differ between the block's two "ShS/" lines, do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlockTestUtil.h"
#include "engine/Block.h"
#include "engine/Detection.h"
#include "engine/Strong.h"
#include "engine/internal/BlockWriters.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/MessageTexts.h"

namespace shs {
namespace {

using namespace test_support;
using testing::ReadBlock;
using Stop = testing::ReadResult::Stop;

struct TMethodBlock {
  const char* name;
  std::string block;
  std::string phrase;
};

std::vector<TMethodBlock> BlockOfEachMethod(const std::string& text) {
  return {
      {"method 0", WriteBlock(text, TPhraseBytes("SESAME"), 0), "sesame"},
      {"method 1", WriteBlock(text, TPhraseBytes(), 1), ""},
      {"method 2", WriteBlock(text, TPhraseBytes("SESAME")), "sesame"},
      {"method 03", WriteStrongBlock(text, TTypedPhrase("sesame"), CheapStrong()), "sesame"},
  };
}

TEST(QuotedBlock, EveryMethodOpensQuotedOnceOrTwiceOrIndented) {
  const std::string text = "Meet me at noon, by the old bridge.\r\nBring the map.";
  for (const TMethodBlock& method : BlockOfEachMethod(text)) {
    for (const std::string prefix :
         {"> ", ">", "> > ", ">> ", ">>", "> >", "    ", "\t", "        ", "  > ", "\t> > ", " >"}) {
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
    const auto result = ReadBlock(CrLfLines(lines), method.phrase);
    if (method.block.find("ShS/0200") != std::string::npos) {
      EXPECT_EQ(result.message, texts::kStrongDamaged);
    } else {
      ASSERT_EQ(result.stop, Stop::None) << result.message;
      EXPECT_EQ(result.decoded.check, CheckJudgement::Wrong);
    }
  }
}

TEST(QuotedBlock, WhatIsNotAQuotedBlock) {
  const std::string hello = WriteBlock("Hello", TPhraseBytes());
  std::string smallLetters = hello;
  for (std::size_t at; (at = smallLetters.find("ShS/")) != std::string::npos;)
    smallLetters.replace(at, 4, "shs/");
  const std::string quotedHello = Quoted(hello, "> ");
  // The check line quoted once more.
  const std::string mixedText = WithLine(quotedHello, 3, ">" + LinesOf(quotedHello)[3]);
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"prefixes differ between the two lines", mixedText},
      {"bar", Quoted(hello, "| ")},
      {"hash", Quoted(hello, "# ")},
      {"nine blanks before the block", Quoted(hello, "         ")},
      {"indents differ between the two lines", WithLine(Quoted(hello, "  "), 3, "    " + LinesOf(hello)[3])},
      {"letters before the block", Quoted(hello, "Re: ")},
      {"two blanks after the quote mark", Quoted(hello, ">  ")},
      {"small letters", Quoted(smallLetters, "> ")},
  };
  for (const Row& row : rows) {
    const auto result = ReadBlock(row.text);
    EXPECT_EQ(result.message, texts::kNoBlock) << row.name;
  }
}

TEST(QuotedBlock, ABlockAsItStandsComesFirstAndLinesWithoutThePrefixAreReadAsTheyStand) {
  const std::string hello = WriteBlock("Hello", TPhraseBytes());
  const std::string other = WriteBlock("Other", TPhraseBytes());
  // A block as it stands wins over a quoted one before it.
  EXPECT_EQ(ReadBlock(Quoted(other, "> ") + hello).decoded.bytes, "Hello");
  // One "ShS/" line as it stands is a cut block: it is refused as it stands, never read from a
  // quoted block elsewhere (a new block cut short above an older one quoted in the reply).
  const std::string cutNew = WithLine(hello, 3, "");
  for (const std::string& text :
       {"ShS/ is our tag\r\n" + Quoted(other, "> "), cutNew + Quoted(other, "> ")}) {
    const auto refused = ReadBlock(text);
    EXPECT_EQ(refused.message, texts::kNoBlock);
    EXPECT_TRUE(refused.decoded.bytes.empty());
  }
  // A data line that lost its quote mark is read as it stands.
  const std::string quoted = Quoted(hello, "> ");
  const auto result = ReadBlock(WithLine(quoted, 2, LinesOf(quoted)[2].substr(2)));
  EXPECT_EQ(result.decoded.bytes, "Hello");
  EXPECT_EQ(result.decoded.check, CheckJudgement::Verified);
}

}  // namespace
}  // namespace shs
