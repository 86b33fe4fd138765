// A block whose line breaks a mail client moved (lines cut and re-wrapped, joined, line ends
// doubled, quote marks kept or dropped on a continuation) opens to exactly its text, in every
// method; a block that also lost or changed a character reads as that damaged block does with
// its lines as written.
#include <gtest/gtest.h>

#include <random>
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
using testing::ReadResult;
using Stop = ReadResult::Stop;

struct TMethodBlock {
  std::string name;
  std::string block;
  std::string typed;  // the phrase as typed at reading
};

// Blocks of every method, with and without a phrase where the method has one.
std::vector<TMethodBlock> BlocksOfEveryMethod(const std::string& text) {
  std::vector<TMethodBlock> blocks;
  for (int method : {0, 1, 2}) {
    const std::string number = std::to_string(method);
    blocks.push_back({"method " + number + ", no phrase", WriteBlock(text, TPhraseBytes(), method), ""});
    blocks.push_back(
        {"method " + number + ", phrase sesame", WriteBlock(text, TPhraseBytes("SESAME"), method), "sesame"});
  }
  blocks.push_back({"method 03", WriteStrongBlock(text, TTypedPhrase("sesame"), CheapStrong()), "sesame"});
  return blocks;
}

void ExpectSameReading(const ReadResult& actual, const ReadResult& expected) {
  EXPECT_EQ(actual.stop, expected.stop);
  EXPECT_EQ(actual.message, expected.message);
  EXPECT_EQ(actual.decoded.bytes, expected.decoded.bytes);
  EXPECT_EQ(actual.decoded.outcome, expected.decoded.outcome);
  if (actual.decoded.outcome == DecodeOutcome::Complete) {
    EXPECT_EQ(actual.decoded.check, expected.decoded.check);
  }
}

const std::string kLetter =
    "Dear Bob,\r\nthe key is under the mat, the code of the gate is the year we met, and the dog "
    "knows you. Water the plants on Sunday.\r\nAlice";

TEST(MovedLineBreaks, EveryMethodOpensAfterEachTransport) {
  for (const TMethodBlock& method : BlocksOfEveryMethod(kLetter)) {
    // Three data lines or more, so that a cut, a join and a doubled end all fall inside the data.
    ASSERT_GE(LinesOf(method.block).size(), 7u) << method.name;
    for (const TLineBreakTransport& transport : LineBreakTransports()) {
      SCOPED_TRACE(method.name + ", " + transport.name);
      const std::string carried = transport.carry(method.block);
      ASSERT_NE(LinesOf(carried), LinesOf(method.block));
      const ReadResult result = ReadBlock(carried, method.typed);
      ASSERT_EQ(result.stop, Stop::None) << result.message;
      EXPECT_EQ(result.decoded.outcome, DecodeOutcome::Complete);
      EXPECT_EQ(result.decoded.check, CheckJudgement::Verified);
      EXPECT_EQ(result.decoded.bytes, kLetter);
      // The detection answers as the reading finds the block: by its "ShS/" lines as they stand.
      EXPECT_EQ(TextHoldsBlock(carried), !transport.quoted);
    }
  }
}

TEST(MovedLineBreaks, EmptyLinesInsideABlockAreSkipped) {
  const std::string block = WriteBlock(kLetter, TPhraseBytes("SESAME"));
  std::string quotedEmpty = Quoted(WithLineBreaks(block, "\r\n\r\n"), "> ");
  for (std::size_t at; (at = quotedEmpty.find("> \r\n")) != std::string::npos;) quotedEmpty.erase(at + 1, 1);
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"an empty line after every line", WithLineBreaks(block, "\r\n\r\n")},
      {"an empty line after every line, LF", WithLineBreaks(block, "\n\n")},
      {"blanks on the empty lines", WithLineBreaks(block, "\r\n  \r\n")},
      {"quoted, the empty lines quoted \"> \"", Quoted(WithLineBreaks(block, "\r\n\r\n"), "> ")},
      {"quoted, the empty lines quoted \">\"", quotedEmpty},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ReadResult result = ReadBlock(row.text, "sesame");
    ASSERT_EQ(result.stop, Stop::None) << result.message;
    EXPECT_EQ(result.decoded.bytes, kLetter);
    EXPECT_EQ(result.decoded.check, CheckJudgement::Verified);
  }
}

TEST(MovedLineBreaks, DamageReadsAsWithTheLinesAsWritten) {
  // Each row: the block damaged with its lines as written, then carried with its breaks moved.
  const std::string block = WriteBlock(kLetter, TPhraseBytes("SESAME"));
  const std::string strong = WriteStrongBlock(kLetter, TTypedPhrase("sesame"), CheapStrong());
  const std::vector<std::string> lines = LinesOf(block);
  struct Row {
    const char* name;
    std::string damaged;
    bool charactersLost;
  };
  const Row rows[] = {
      {"a text character changed", WithChar(block, 3, 30, lines[3][29] == 'A' ? 'B' : 'A'), false},
      {"a phrase character changed", WithChar(block, 2, 3, lines[2][2] == 'A' ? 'B' : 'A'), false},
      {"a character changed into a blank", WithChar(block, 3, 64, ' '), false},
      {"a character lost", WithLine(block, 3, lines[3].substr(0, 30) + lines[3].substr(31)), true},
      {"the last group lost", WithLine(block, 4, lines[4].substr(0, lines[4].size() - 4)), true},
      {"strong: a character changed", WithChar(strong, 3, 30, LinesOf(strong)[3][29] == 'A' ? 'B' : 'A'),
       false},
      {"strong: a character lost",
       WithLine(strong, 3, LinesOf(strong)[3].substr(0, 30) + LinesOf(strong)[3].substr(31)), true},
  };
  for (const Row& row : rows) {
    const ReadResult asWritten = ReadBlock(row.damaged, "sesame");
    // Damage that moved breaks must not hide: the block as written is read damaged.
    EXPECT_FALSE(asWritten.stop == Stop::None && asWritten.decoded.bytes == kLetter &&
                 asWritten.decoded.check == CheckJudgement::Verified)
        << row.name;
    for (const TLineBreakTransport& transport : LineBreakTransports()) {
      SCOPED_TRACE(std::string(row.name) + ", " + transport.name);
      const ReadResult carried = ReadBlock(transport.carry(row.damaged), "sesame");
      if (row.charactersLost) {
        // A lost character leaves the lines short of what the writer made: they are read as
        // they stand, damaged, and never as the text.
        EXPECT_FALSE(carried.stop == Stop::None && carried.decoded.bytes == kLetter &&
                     carried.decoded.check == CheckJudgement::Verified);
        EXPECT_NE(carried.stop, Stop::PhraseMismatch);
      } else {
        ExpectSameReading(carried, asWritten);
      }
    }
  }
}

TEST(MovedLineBreaks, PhraseGroupsRunOnPastAFirstLineCutShort) {
  // A 45-character phrase fills 61 characters of the first data line; cut at 40, its last groups
  // stand on the next line.
  const std::string phrase(45, 'Q');
  const std::string block = WriteBlock(kLetter, TPhraseBytes(phrase));
  const std::vector<std::string> lines = LinesOf(block);
  const std::string lost = WithLine(block, 3, lines[3].substr(0, 30) + lines[3].substr(31));

  const ReadResult cut = ReadBlock(Rewrapped(block, 40), phrase);
  ASSERT_EQ(cut.stop, Stop::None) << cut.message;
  EXPECT_EQ(cut.decoded.bytes, kLetter);
  EXPECT_EQ(cut.decoded.check, CheckJudgement::Verified);

  // With a character lost further on, the lines are read as they stand: the phrase still
  // matches, and the text ends where the cut first line ends.
  const ReadResult cutAndLost = ReadBlock(Rewrapped(lost, 40), phrase);
  ASSERT_EQ(cutAndLost.stop, Stop::None) << cutAndLost.message;
  EXPECT_EQ(cutAndLost.decoded.outcome, DecodeOutcome::Truncated);
  EXPECT_EQ(cutAndLost.decoded.bytes, "");
  EXPECT_EQ(ReadBlock(Rewrapped(lost, 40), std::string(44, 'Q') + "R").stop, Stop::PhraseMismatch);

  // A phrase group that lost a character is a mismatch, cut or not.
  const std::string phraseGroupLost = WithLine(block, 2, lines[2].substr(0, 10) + lines[2].substr(11));
  EXPECT_EQ(ReadBlock(phraseGroupLost, phrase).stop, Stop::PhraseMismatch);
  EXPECT_EQ(ReadBlock(Rewrapped(phraseGroupLost, 40), phrase).stop, Stop::PhraseMismatch);
}

// --- Property: random blocks, breaks moved at random --------------------------------------

class TRandom {
 public:
  explicit TRandom(unsigned seed) : fEngine(seed) {}
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(fEngine); }
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  template <class T>
  const T& OneOf(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))];
  }

  std::string Bytes(int low, int high) {
    std::string bytes(static_cast<std::size_t>(Between(low, high)), '\0');
    for (char& byte : bytes) byte = static_cast<char>(Between(0, 255));
    return bytes;
  }

  // A phrase of capitals and digits, so that it is typed as it is stored.
  std::string Phrase() {
    std::string phrase(static_cast<std::size_t>(Between(0, static_cast<int>(kMaxPhraseChars))), ' ');
    for (char& c : phrase) c = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[Between(0, 35)];
    return phrase;
  }

 private:
  std::mt19937 fEngine;
};

// The index of the check line in the lines of a block as written (the second "ShS/" line).
std::size_t CheckLineIndex(const std::vector<std::string>& lines) {
  std::size_t index = 2;
  while (!lines[index].starts_with(kMarker)) ++index;
  return index;
}

struct TMoved {
  std::string text;
  std::string how;  // what was done, for the failure message
  bool quoted = false;
};

// The block with its line breaks moved at random: data lines joined, every line quoted with a
// prefix or not, lines cut at a width of 20 characters or more (after the prefix) with the
// prefix kept or dropped on the continuation, line ends doubled before or after the quoting.
TMoved MoveLineBreaks(const std::string& block, TRandom& random) {
  TMoved moved;
  std::string text = block;
  const std::size_t dataLines = CheckLineIndex(LinesOf(block)) - 2;
  for (int joins = random.Between(0, 2); joins > 0 && dataLines >= 2; --joins) {
    const std::size_t first =
        2 + static_cast<std::size_t>(random.Between(0, static_cast<int>(dataLines) - 2));
    if (first + 1 >= CheckLineIndex(LinesOf(text))) continue;
    text = JoinedWithNext(text, first);
    moved.how += "joined " + std::to_string(first) + "; ";
  }
  const bool doubleFirst = random.Chance(50);
  const bool doubled = random.Chance(30);
  if (doubled && doubleFirst) text = WithLineBreaks(text, "\r\r\n");
  const std::string prefix =
      random.OneOf(std::vector<std::string>{"", "", "> ", ">", "> > > > ", ">> ", "\t", "    ", "  > "});
  if (!prefix.empty()) text = Reply(Quoted(text, prefix));
  moved.quoted = !prefix.empty();
  if (random.Chance(80)) {
    const int width = random.Between(20, 80);
    const bool keep = random.Chance(50);
    text = Rewrapped(text, static_cast<std::size_t>(width) + prefix.size(), prefix, keep);
    moved.how += "cut at " + std::to_string(width) + (keep ? ", prefix kept; " : ", prefix dropped; ");
  }
  if (doubled && !doubleFirst) text = WithLineBreaks(text, "\r\r\n");
  moved.how += "prefix \"" + prefix + "\"" + (doubled ? ", doubled" : "");
  moved.text = std::move(text);
  return moved;
}

TEST(MovedLineBreaks, RandomBlocksWithMovedBreaksOpenToTheirTextAndDamageReadsAsWritten) {
  TRandom random(20261213);
  for (int round = 0; round < 300; ++round) {
    // One strong block in ten: its key derivation is the slow part.
    const int method = round % 10 == 0 ? 3 : random.Between(0, 2);
    const std::string text = random.Bytes(1, 700);
    std::string phrase = random.Phrase();
    if (method == 3 && phrase.empty()) phrase = "X";
    const std::string block = method == 3 ? WriteStrongBlock(text, TTypedPhrase(phrase), CheapStrong())
                                          : WriteBlock(text, TPhraseBytes(phrase), method);
    TRandom sameMoves = random;
    const TMoved moved = MoveLineBreaks(block, random);
    SCOPED_TRACE("round " + std::to_string(round) + ", method " + std::to_string(method) + ": " + moved.how);

    const ReadResult result = ReadBlock(moved.text, phrase);
    ASSERT_EQ(result.stop, Stop::None) << result.message;
    ASSERT_EQ(result.decoded.outcome, DecodeOutcome::Complete);
    EXPECT_EQ(result.decoded.check, CheckJudgement::Verified);
    ASSERT_EQ(result.decoded.bytes, text);
    EXPECT_EQ(TextHoldsBlock(moved.text), !moved.quoted);

    // One character of a data line changed, then the same breaks moved: read as the damaged
    // block is with its lines as written. (Not into ">": at the start of a line whose quote
    // mark was dropped it would be taken for that mark.)
    std::vector<std::string> lines = LinesOf(block);
    const std::size_t line =
        2 + static_cast<std::size_t>(random.Between(0, static_cast<int>(CheckLineIndex(lines)) - 3));
    const std::size_t column =
        static_cast<std::size_t>(random.Between(1, static_cast<int>(lines[line].size())));
    char replacement;
    do replacement = static_cast<char>(random.Between(32, 126));
    while (replacement == lines[line][column - 1] || replacement == '>');
    const std::string damaged = WithChar(block, line, column, replacement);
    const ReadResult asWritten = ReadBlock(damaged, phrase);
    const TMoved damagedMoved = MoveLineBreaks(damaged, sameMoves);
    ExpectSameReading(ReadBlock(damagedMoved.text, phrase), asWritten);
  }
}

}  // namespace
}  // namespace shs
