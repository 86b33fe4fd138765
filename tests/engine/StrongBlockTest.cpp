// The strong method (03): its known answers, round trips and refusals, through the same reading
// workflow as every block. The key derivation runs at its cheapest (1 pass, 8 MiB) except in the
// one known-answer test at the writer's own cost.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BlockTestUtil.h"
#include "engine/Block.h"
#include "engine/Reader.h"
#include "engine/Strong.h"
#include "engine/internal/Arithmetic.h"
#include "engine/internal/BlockWriters.h"
#include "engine/internal/GroupCodec.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/MessageTexts.h"

namespace shs {
namespace {

using namespace test_support;
using testing::ReadBlock;
using Stop = testing::ReadResult::Stop;

TEST(StrongBlock, WorkedExampleAtTheWritersOwnCost) {
  const std::string block = WriteStrongBlock("Hello", TTypedPhrase("SECRET"), FixedStrong({3, 18}));
  EXPECT_EQ(block, StrongHelloBlock());
  const auto result = ReadBlock(block, "secret");
  ASSERT_EQ(result.stop, Stop::None) << result.message;
  EXPECT_EQ(result.decoded.bytes, "Hello");
  EXPECT_FALSE(ReadWarning(result.decoded));
}

TEST(StrongBlock, PhraseBytesAreCapitalsInNfc) {
  struct Row {
    const char* typed;
    const char* bytes;
  };
  const Row rows[] = {
      {"secret", "SECRET"},
      {"caf\xC3\xA9", "CAF\xC3\x89"},   // "café": É as one character, never Windows-1252
      {"cafe\xCC\x81", "CAF\xC3\x89"},  // "cafe" + combining acute: composed
      {"stra\xC3\x9F"
       "e",
       "STRA\xC3\x9F"
       "E"},  // "ß" keeps its form
      {"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C",
       "\xD0\x9F\xD0\x90\xD0\xA0\xD0\x9E\xD0\x9B\xD0\xAC"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(StrongPhraseBytes(TTypedPhrase(row.typed)).View(), row.bytes) << row.typed;
}

// A text of every byte value, and texts whose lengths turn groups and lines over.
TEST(StrongBlock, TextsAndPhrasesComeBackWhole) {
  struct Row {
    std::string text;
    std::string phrase;  // as written
    std::string typed;   // as typed to open it
  };
  const std::string cyrillic = "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C";  // "пароль"
  const std::string lettersOf45(45, 'Q');
  const Row rows[] = {
      {"x", "k", "K"},
      {"abc", lettersOf45, lettersOf45},
      {"abcd", "caf\xC3\xA9", "CAF\xC3\x89"},
      {std::string(48, 'a'), cyrillic, cyrillic},
      {std::string(49, 'b'), "correct horse battery staple", "CORRECT HORSE BATTERY STAPLE"},
      {EveryByte(), "k", "k"},
      {"line one\r\nline two\r\n", "k", "k"},
      {std::string(kMaxTextBytes, 'z'), "cafe\xCC\x81", "caf\xC3\xA9"},
  };
  for (const Row& row : rows) {
    const std::string block = WriteStrongBlock(row.text, TTypedPhrase(row.phrase), FixedStrong());
    const std::vector<std::string> lines = LinesOf(block);
    ASSERT_EQ(lines[1], "ShS/0200/03/0/" + std::to_string(row.text.size()));
    // Every data line but the last holds 16 groups.
    for (std::size_t i = 2; i + 3 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 65u) << i;
    const std::size_t groups = (row.text.size() + kStrongOverheadBytes + 2) / 3;
    EXPECT_EQ(lines.size(), 4 + (groups + 15) / 16);
    const auto result = ReadBlock(block, row.typed);
    ASSERT_EQ(result.stop, Stop::None) << row.text.size() << " " << result.message;
    EXPECT_EQ(result.decoded.bytes, row.text);
    EXPECT_FALSE(ReadWarning(result.decoded));
  }
}

TEST(StrongBlock, SaltAndNonceAreDrawnAtRandom) {
  const std::string first = WriteStrongBlock("Hello", TTypedPhrase("SECRET"), CheapStrong());
  const std::string second = WriteStrongBlock("Hello", TTypedPhrase("SECRET"), CheapStrong());
  EXPECT_NE(LinesOf(first)[2], LinesOf(second)[2]);
  EXPECT_EQ(ReadBlock(second, "SECRET").decoded.bytes, "Hello");
}

// The block's data bytes (as the groups carry them) with `change` applied, written back with a
// check line that fits them, as a forger would.
template <class Change>
std::string Reforged(const std::string& block, Change change) {
  std::vector<std::string> lines = LinesOf(block);
  std::string data;
  for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
    for (std::size_t c = 1; c + 4 <= lines[i].size(); c += 4) {
      for (std::uint8_t b : DecodeGroup(std::string_view(lines[i]).substr(c, 4), 2))
        data.push_back(static_cast<char>(b));
    }
  }
  change(data);
  std::vector<std::string> out = {lines[0], lines[1]};
  for (std::size_t g = 0; g < data.size() / 3; ++g) {
    if (g % 16 == 0) out.push_back("C");
    const Group group{static_cast<std::uint8_t>(data[3 * g]), static_cast<std::uint8_t>(data[3 * g + 1]),
                      static_cast<std::uint8_t>(data[3 * g + 2])};
    const GroupChars chars = EncodeGroup(group, 2);
    out.back().append(chars.data(), 4);
  }
  out.push_back("ShS/" + std::to_string(ComputeCrc16(data, 0)));
  out.push_back(lines.back());
  return CrLfLines(out);
}

TEST(StrongBlock, DamageIsRefusedNeverPlaced) {
  const std::string text = "A text of fifty bytes that fills more than a line.";
  const std::string block = WriteStrongBlock(text, TTypedPhrase("SESAME"), FixedStrong());
  const std::vector<std::string> lines = LinesOf(block);
  ASSERT_EQ(lines.size(), 7u);  // 37 groups: three data lines

  struct Row {
    const char* name;
    std::string text;
    std::string message;
  };
  const std::string methodMessage = texts::MethodTooHigh("2.00");
  const Row rows[] = {
      {"a data line removed", WithoutLine(block, 3), std::string(texts::kStrongTerminated)},
      {"the last data line cut", WithLine(block, 4, lines[4].substr(0, 8)),
       std::string(texts::kStrongTerminated)},
      {"check value changed", WithLine(block, 5, "ShS/1"), std::string(texts::kStrongDamaged)},
      {"check value missing", WithLine(block, 5, "ShS/"), std::string(texts::kStrongDamaged)},
      {"ciphertext changed, check line made to fit",
       Reforged(block, [](std::string& data) { data[50] ^= 1; }), std::string(texts::kStrongMismatch)},
      {"salt changed, check line made to fit", Reforged(block, [](std::string& data) { data[5] ^= 1; }),
       std::string(texts::kStrongMismatch)},
      {"text length changed, same number of groups", WithLine(block, 1, "ShS/0200/03/0/51"),
       std::string(texts::kStrongMismatch)},
      {"text length changed, fewer groups", WithLine(block, 1, "ShS/0200/03/0/46"),
       std::string(texts::kStrongDamaged)},
      {"huge text length", WithLine(block, 1, "ShS/0200/03/0/2147483647"),
       std::string(texts::kStrongTerminated)},
      {"phrase length given", WithLine(block, 1, "ShS/0200/03/4/50"), std::string(texts::kNotValid)},
      {"text length 0", WithLine(block, 1, "ShS/0200/03/0/0"), std::string(texts::kNotValid)},
      {"version 1.23", WithLine(block, 1, "ShS/0123/03/0/50"), texts::MethodTooHigh("1.23")},
      // A later version is read as a strong block, but the parameter line is sealed with the text.
      {"later version", WithLine(block, 1, "ShS/0305/03/0/50"), std::string(texts::kStrongMismatch)},
      {"method 04", WithLine(block, 1, "ShS/0200/04/0/50"), methodMessage},
      // Read as strong: its groups end before a strong block's data would.
      {"method 2 data under a method 03 line",
       WithLine(WriteBlock("Hello, older method", TPhraseBytes()), 1, "ShS/0200/03/0/10"),
       std::string(texts::kStrongTerminated)},
      {"scheme 2", Reforged(block, [](std::string& data) { data[0] = 2; }), methodMessage},
      {"0 passes", Reforged(block, [](std::string& data) { data[1] = 0; }), methodMessage},
      {"11 passes", Reforged(block, [](std::string& data) { data[1] = 11; }), methodMessage},
      {"255 passes", Reforged(block, [](std::string& data) { data[1] = static_cast<char>(255); }),
       methodMessage},
      {"4 MiB", Reforged(block, [](std::string& data) { data[2] = 12; }), methodMessage},
      {"2 GiB", Reforged(block, [](std::string& data) { data[2] = 21; }), methodMessage},
      {"2^255 KiB", Reforged(block, [](std::string& data) { data[2] = static_cast<char>(255); }),
       methodMessage},
      // The data of 50 + 59 bytes fills 37 groups: the last two bytes are padding, which must be
      // spaces, so that no character of a block can change unseen once the CRC is made to fit.
      {"padding byte changed, check line made to fit",
       Reforged(block, [](std::string& data) { data.back() = 'x'; }), std::string(texts::kStrongDamaged)},
      {"padding byte a zero, check line made to fit",
       Reforged(block, [](std::string& data) { data.back() = 0; }), std::string(texts::kStrongDamaged)},
  };
  for (const Row& row : rows) {
    const auto result = ReadBlock(row.text, "SESAME");
    EXPECT_EQ(result.message, row.message) << row.name;
    EXPECT_TRUE(result.decoded.bytes.empty()) << row.name;
  }
  EXPECT_EQ(ReadBlock(block, "SESAMI").message, texts::kStrongMismatch);
  EXPECT_EQ(ReadBlock(block, "").message, texts::kStrongMismatch);
  EXPECT_EQ(ReadBlock(block, "sesame").decoded.bytes, text);
}

TEST(StrongBlock, AnyChangedCharacterOfTheDataLinesIsRefusedBeforeThePhraseIsAsked) {
  const std::string block = WriteStrongBlock("A text of fifty bytes that fills more than a line.",
                                             TTypedPhrase("SESAME"), FixedStrong());
  const std::vector<std::string> lines = LinesOf(block);
  for (std::size_t line = 2; line + 2 < lines.size(); ++line) {
    for (std::size_t column = 2; column <= lines[line].size(); ++column) {
      std::string changed = lines[line];
      changed[column - 1] = changed[column - 1] == 'A' ? 'B' : 'A';
      TBlockReading reading(WithLine(block, line, changed));
      ASSERT_TRUE(reading.Refusal()) << line << ":" << column;
      // The first group too: damage is told as damage, never as a block of a later version.
      EXPECT_EQ(*reading.Refusal(), texts::kStrongDamaged) << line << ":" << column;
    }
  }
}

// Terminals and mail programs pad or trim lines, or indent them; the layout is not sealed, so the
// right phrase stays right and the text comes back exact.
TEST(StrongBlock, BlanksAroundTheLinesNeverMakeTheRightPhraseWrong) {
  const std::string text = "A text of fifty bytes that fills more than a line.";
  const std::string block = WriteStrongBlock(text, TTypedPhrase("SESAME"), FixedStrong());
  std::vector<std::string> padded = LinesOf(block);
  for (std::string& line : padded) line += " \t ";
  struct Row {
    const char* name;
    std::string text;
  };
  const Row rows[] = {
      {"a blank after the parameter line", WithLine(block, 1, LinesOf(block)[1] + " ")},
      {"a tab after the parameter line", WithLine(block, 1, LinesOf(block)[1] + "\t")},
      {"blanks and a tab after every line", CrLfLines(padded)},
      {"a blank before the text length", WithLine(block, 1, "ShS/0200/03/0/ 50")},
      {"indented by four blanks", Quoted(block, "    ")},
      {"quoted in a reply", Reply(Quoted(block, "> "))},
  };
  for (const Row& row : rows) {
    const auto result = ReadBlock(row.text, "sesame");
    ASSERT_EQ(result.stop, Stop::None) << row.name << ": " << result.message;
    EXPECT_EQ(result.decoded.bytes, text) << row.name;
    EXPECT_FALSE(ReadWarning(result.decoded)) << row.name;
  }
}

TEST(StrongBlock, KeyDerivationWithoutItsMemoryIsAFailureNotAWrongPhrase) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#else
  // 1 GiB asked for, by a block whose check line fits; the child process may have 512 MiB.
  const std::string block = Reforged(WriteStrongBlock("Hello", TTypedPhrase("SESAME"), FixedStrong()),
                                     [](std::string& data) { data[2] = 20; });
  const auto readWithLittleMemory = [&block] {
    const rlimit limit{std::size_t{512} << 20, std::size_t{512} << 20};
    setrlimit(RLIMIT_AS, &limit);
    TBlockReading reading(block);
    if (reading.Refusal()) std::exit(2);
    try {
      std::exit(reading.TryPhrase(TPhrase(TTypedPhrase("SESAME"))) ? 3 : 4);
    } catch (const EngineError&) {
      std::exit(5);
    }
  };
  EXPECT_EXIT(readWithLittleMemory(), ::testing::ExitedWithCode(5), "");
#endif
}

}  // namespace
}  // namespace shs
