/*
 * Checks how the engine finds and reads a block inside any text. The tests cover line splitting at
 * every kind of line end, lenient number fields, the parameter and check lines, and versions kept
 * in hundredths. They also cover ReadBlock's stop reasons, decode outcome and check judgement for
 * intact, damaged and hand-made blocks. Phrase tests open blocks written by WriteBlock with a
 * TPhraseBytes phrase: case is ignored, and a non-ASCII phrase opens in either of its byte forms.
 * A data line is "C" plus up to 16 groups of four characters, three bytes each, and the truncation
 * rows rely on this. A last test covers the warning for a zero byte in a decrypted text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "BlockTestUtil.h"
#include "engine/Block.h"
#include "engine/Messages.h"
#include "engine/Reader.h"
#include "engine/internal/Arithmetic.h"
#include "engine/internal/BlockWriters.h"
#include "engine/internal/ParameterLine.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/MessageTexts.h"

namespace shs {
namespace {

using namespace test_support;
using testing::ReadBlock;
using Stop = testing::ReadResult::Stop;

const std::string kHeader(kHeaderLine);
// The "Hello" block without a phrase, written with method 2.
const std::string kHello = HelloBlock(2);

TEST(SplitLines, BreaksAtCrLfLfAndCr) {
  struct Row {
    std::string text;
    std::vector<std::string> lines;
  };
  // "\r\n" is one break, but "\r\r\n" and "\n\r" are two, with an empty line between them. A final
  // line end adds no empty last line.
  const Row rows[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n\r\n", {"", ""}},
  };
  for (const Row& row : rows) EXPECT_EQ(LinesOf(row.text), row.lines) << row.text;
}

TEST(ReadFieldNumber, LeadingBlanksSignAndDigitsUpToTheFirstOther) {
  struct Row {
    const char* field;
    std::int32_t value;
  };
  // Leading spaces, one sign and the digits up to the first other character are read. A tab, or a
  // blank after the sign, gives 0. Values wrap modulo 2^32: 4294967297 is 2^32 + 1 and reads as 1,
  // and 2147483648 reads as INT_MIN.
  const Row rows[] = {
      {"0123", 123},
      {" 2", 2},
      {"  -5", -5},
      {"+7", 7},
      {"12abc", 12},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"2 3", 2},
      {"\t5", 0},
      {"- 5", 0},
      {"4294967297", 1},
      {"2147483648", INT_MIN},
  };
  for (const Row& row : rows) EXPECT_EQ(ReadFieldNumber(row.field), row.value) << '"' << row.field << '"';
}

TEST(ParseParameterLine, ValidLinesAndTheirFields) {
  struct Row {
    const char* parameterLine;
    const char* checkLine;
    BlockParameters fields;  // version, method, phrase length, text length, stored check
  };
  // Each field is read as ReadFieldNumber reads it, so "xxxx" is 0 and "5y" is 5. The check value
  // is read up to the first non-digit after the tag. A negative method still parses, and a
  // trailing blank is allowed.
  const Row rows[] = {
      {"ShS/0123/02/0/1", "ShS/59576", {123, 2, 0, 1, 59576}},
      {"ShS/0123/ 2/0/5", "ShS/1", {123, 2, 0, 5, 1}},
      {"ShS/0200/02/0/10", "ShS/12/34", {200, 2, 0, 10, 12}},
      {"ShS/0123/-1/0/10", "ShS/", {123, -1, 0, 10, 0}},
      {"ShS/xxxx/02/x/5y", "ShS/abc", {0, 2, 0, 5, 0}},
      {"ShS/0123/02/3/0 ", "ShS/0", {123, 2, 3, 0, 0}},
  };
  for (const Row& row : rows) {
    const auto params = ParseParameterLine(row.parameterLine, row.checkLine);
    ASSERT_TRUE(params) << row.parameterLine;
    EXPECT_EQ(params->version, row.fields.version) << row.parameterLine;
    EXPECT_EQ(params->method, row.fields.method) << row.parameterLine;
    EXPECT_EQ(params->phraseLength, row.fields.phraseLength) << row.parameterLine;
    EXPECT_EQ(params->textLength, row.fields.textLength) << row.parameterLine;
    EXPECT_EQ(params->storedCheckValue, row.fields.storedCheckValue) << row.parameterLine;
  }
}

TEST(ParseParameterLine, NotValidLines) {
  // These must be refused: an empty or negative text length, a trailing "/", too few or too many
  // fields, or nothing after the tag.
  for (const char* line : {"ShS/0123/02/0/", "ShS/0123/02/0/100/", "ShS/0123/02/00000", "ShS/0123/02/0/-5",
                           "ShS/01/2/3/4/5/6", "ShS/"}) {
    EXPECT_FALSE(ParseParameterLine(line, "ShS/1")) << line;
  }
}

TEST(FormatVersion, HundredthsWithTwoDecimals) {
  // The value is in hundredths, so 123 is "1.23". INT_MIN prints in full, without overflowing.
  EXPECT_EQ(FormatVersion(123), "1.23");
  EXPECT_EQ(FormatVersion(200), "2.00");
  EXPECT_EQ(FormatVersion(0), "0.00");
  EXPECT_EQ(FormatVersion(-5), "-0.05");
  EXPECT_EQ(FormatVersion(7), "0.07");
  EXPECT_EQ(FormatVersion(INT_MIN), "-21474836.48");
  // Messages show the version in the same form.
  EXPECT_EQ(msg::MethodTooHigh(123), texts::MethodTooHigh("1.23"));
}

TEST(ReadBlock, WhereTheBlockStandsAndHowItIsFound) {
  const std::string fifty = "The fifty-byte text that fills one line and more.";
  // 50 bytes need 17 groups of 3 bytes, and a data line holds 16, so the 17th group goes on a
  // second line.
  const std::string twoLines = WriteBlock(fifty, TPhraseBytes());  // 17 groups: two data lines
  struct Row {
    const char* name;
    std::string text;
    Stop stop;
    std::string bytes;
  };
  // Lines count from 0, with the asterisk lines at 0 and 4, the parameter line at 1, data at 2 and
  // the check line at 3. WithChar columns count from 1, so column 1 is the "C". The tag must be
  // exactly "ShS" at the start of a line: another case or a leading blank means no block.
  const Row rows[] = {
      {"plain block", kHello, Stop::None, "Hello"},
      {"in a mail", "From: someone\r\nSubject: note\r\n\r\n" + kHello + "-- \r\nsignature", Stop::None,
       "Hello"},
      {"no asterisk lines", WithoutLine(WithoutLine(kHello, 4), 0), Stop::None, "Hello"},
      {"LF line ends", "x\n" + std::string(kHeader) + "\nShS/0123/02/0/5\nCWD1EVZup\nShS/59576\n", Stop::None,
       "Hello"},
      {"CR line ends", "ShS/0123/02/0/5\rCWD1EVZup\rShS/59576", Stop::None, "Hello"},
      {"two blocks: the first is read", kHello + WriteBlock("Other", TPhraseBytes()), Stop::None, "Hello"},
      {"data line not starting with C", WithChar(kHello, 2, 1, 'X'), Stop::None, "Hello"},
      {"characters past column 65", WithLine(twoLines, 2, LinesOf(twoLines)[2] + "junk!"), Stop::None, fifty},
      {"version field not compared", WithLine(kHello, 1, "ShS/0200/02/0/5"), Stop::None, "Hello"},
      {"small letters", WithLine(WithLine(kHello, 1, "shs/0123/02/0/5"), 3, "shs/59576"), Stop::NoBlock, ""},
      {"capitals", WithLine(WithLine(kHello, 1, "SHS/0123/02/0/5"), 3, "SHS/59576"), Stop::NoBlock, ""},
      {"blank before the tag", WithLine(kHello, 1, " ShS/0123/02/0/5"), Stop::NoBlock, ""},
      {"blanks only", "   \r\n \r\n", Stop::NoBlock, ""},
      {"check line missing", WithoutLine(kHello, 3), Stop::NoBlock, ""},
      {"parameter line too short", WithLine(kHello, 1, "ShS/0123/02/0/"), Stop::NotValid, ""},
      {"method 03", WithLine(kHello, 1, "ShS/0123/03/0/5"), Stop::MethodTooHigh, ""},
  };
  for (const Row& row : rows) {
    const auto result = ReadBlock(row.text);
    EXPECT_EQ(result.stop, row.stop) << row.name;
    if (row.stop != Stop::None) continue;
    EXPECT_EQ(result.decoded.outcome, DecodeOutcome::Complete) << row.name;
    EXPECT_EQ(result.decoded.check, CheckJudgement::Verified) << row.name;
    EXPECT_EQ(result.decoded.bytes, row.bytes) << row.name;
  }
}

TEST(ReadBlock, DamageAndItsJudgement) {
  const std::string fifty = "The fifty-byte text that fills one line and more.";
  const std::string twoLines = WriteBlock(fifty, TPhraseBytes());
  const std::string line2 = LinesOf(twoLines)[2];
  struct Row {
    const char* name;
    std::string text;
    DecodeOutcome outcome;
    CheckJudgement check;
    std::optional<std::string> bytes;  // the text placed, where it is known
  };
  // A line of just "C" leaves only the first 16 groups: 16 × 3 = 48 bytes. 63 characters are the
  // "C", 15 whole groups and two stray characters: 15 × 3 = 45 bytes.
  const Row rows[] = {
      {"check line without a value", WithLine(kHello, 3, "ShS/"), DecodeOutcome::Complete,
       CheckJudgement::Missing, "Hello"},
      {"check value 0", WithLine(kHello, 3, "ShS/0"), DecodeOutcome::Complete, CheckJudgement::Missing,
       "Hello"},
      {"wrong check value", WithLine(kHello, 3, "ShS/59577"), DecodeOutcome::Complete, CheckJudgement::Wrong,
       "Hello"},
      {"second character of a group changed", WithChar(kHello, 2, 3, 'E'), DecodeOutcome::Complete,
       CheckJudgement::Wrong, std::nullopt},
      // Method 2: the first character of a group only reaches the byte the check skips; here that
      // byte is the padding after "Hello", so even the text is unchanged.
      {"first character of the last group changed", WithChar(kHello, 2, 6, 'A'), DecodeOutcome::Complete,
       CheckJudgement::Verified, "Hello"},
      {"cut in the second line", WithLine(twoLines, 3, "C"), DecodeOutcome::Truncated,
       CheckJudgement::Verified, fifty.substr(0, 48)},
      {"cut inside a group", WithLine(twoLines, 2, line2.substr(0, 63)), DecodeOutcome::Truncated,
       CheckJudgement::Verified, fifty.substr(0, 45)},
      {"data lines missing", WithoutLine(twoLines, 3), DecodeOutcome::Truncated, CheckJudgement::Verified,
       fifty.substr(0, 48)},
      {"text length 0", CrLfLines({"ShS/0123/02/0/0", "ShS/0"}), DecodeOutcome::Complete,
       CheckJudgement::Missing, ""},
  };
  for (const Row& row : rows) {
    const auto result = ReadBlock(row.text);
    ASSERT_EQ(result.stop, Stop::None) << row.name;
    EXPECT_EQ(result.decoded.outcome, row.outcome) << row.name;
    // The judgement is compared only for complete texts.
    if (row.outcome == DecodeOutcome::Complete) {
      EXPECT_EQ(result.decoded.check, row.check) << row.name;
    }
    if (row.bytes) {
      EXPECT_EQ(result.decoded.bytes, *row.bytes) << row.name;
    }
  }
}

TEST(ReadBlock, FirstCharacterChangeInMethod2AltersOnlyTheThirdByte) {
  const std::string text = "abcdef";
  const std::string block = WriteBlock(text, TPhraseBytes());
  // Column 2 is the first character of the first group: its top six bits are those of byte 3.
  const char original = LinesOf(block)[2][1];
  // Any other letter would do; 'B' is used when the original is 'A'. The check stays verified
  // because method 2 skips byte 3.
  const auto result = ReadBlock(WithChar(block, 2, 2, original == 'A' ? 'B' : 'A'));
  ASSERT_EQ(result.stop, Stop::None);
  EXPECT_EQ(result.decoded.check, CheckJudgement::Verified);
  ASSERT_EQ(result.decoded.bytes.size(), text.size());
  EXPECT_EQ(result.decoded.bytes.substr(0, 2), "ab");
  EXPECT_NE(result.decoded.bytes[2], 'c');
  EXPECT_EQ(result.decoded.bytes.substr(3), "def");
}

TEST(ReadBlock, NegativeMethodDecodesZerosWithASumCheck) {
  const auto result = ReadBlock(CrLfLines({"ShS/0123/-3/0/5", "CWD1EVZup", "ShS/0"}));
  ASSERT_EQ(result.stop, Stop::None);
  EXPECT_EQ(result.decoded.outcome, DecodeOutcome::Complete);
  // Zero cipher bytes XOR the keystream from seed 0: 0 8 220 51 69.
  EXPECT_EQ(result.decoded.bytes, std::string("\x00\x08\xDC\x33\x45", 5));
  EXPECT_EQ(result.decoded.computedCheckValue, 0);
}

TEST(ReadBlock, OlderMethodsRead) {
  for (int method : {0, 1}) {
    // Each block is written with "KEY" and read with "key", once under method 0 and once under
    // method 1.
    const auto result = ReadBlock(WriteBlock("Hello, older method", TPhraseBytes("KEY"), method), "key");
    ASSERT_EQ(result.stop, Stop::None) << method;
    EXPECT_EQ(result.decoded.bytes, "Hello, older method");
    EXPECT_EQ(result.decoded.check, CheckJudgement::Verified);
  }
}

TEST(ReadBlock, HugeTextLengthReadsWhatIsThereWithoutAllocatingIt) {
  // The declared length is INT_MAX but there is one data line, so the text is truncated to what is
  // there. The capacity bound shows that no buffer was reserved from the declared length.
  const auto result = ReadBlock(CrLfLines({"ShS/0123/02/0/2147483647", "CWD1EVZup", "ShS/59576"}));
  ASSERT_EQ(result.stop, Stop::None);
  EXPECT_EQ(result.decoded.outcome, DecodeOutcome::Truncated);
  EXPECT_EQ(result.decoded.bytes.substr(0, 5), "Hello");
  EXPECT_LE(result.decoded.bytes.capacity(), 1024u);
}

TEST(ReadBlock, CheckSumOverflowOfAHandMadeBlockIsAnError) {
  // Method 0 groups "~~~~" are 255 255 255 and add 1530 each; INT_MAX / 1530 of them still fit.
  std::vector<std::string> lines = {"ShS/0123/00/0/2147483647"};
  const std::string full = "C" + std::string(64, '~');
  // 2147483647 / 1530 = 1403584, / 16 = 87724, + 2 = 87726 full lines. That makes 1403616 groups,
  // 32 more than fit, so the sum must throw.
  for (int i = 0; i < INT_MAX / 1530 / 16 + 2; ++i) lines.push_back(full);
  lines.push_back("ShS/1");
  const std::string text = CrLfLines(lines);
  EXPECT_THROW(ReadBlock(text), EngineError);
}

TEST(VerifyPhrase, TypedPhraseAgainstTheBlock) {
  const std::string block = WriteBlock("Secret text", TPhraseBytes("SESAME"));
  struct Row {
    const char* typed;
    bool matches;
  };
  // Case is ignored, but a changed, missing or extra letter, or an empty phrase, is a mismatch.
  for (const Row& row : {Row{"SESAME", true}, Row{"sesame", true}, Row{"SeSaMe", true}, Row{"SESAMI", false},
                         Row{"SESAM", false}, Row{"SESAMEE", false}, Row{"", false}}) {
    const auto result = ReadBlock(block, row.typed);
    if (row.matches) {
      ASSERT_EQ(result.stop, Stop::None) << row.typed;
      EXPECT_EQ(result.decoded.bytes, "Secret text");
      EXPECT_EQ(result.decoded.check, CheckJudgement::Verified);
    } else {
      EXPECT_EQ(result.stop, Stop::PhraseMismatch) << row.typed;
    }
  }
}

TEST(VerifyPhrase, LineTooShortForThePhraseGroupsIsAMismatch) {
  const std::string block = WriteBlock("Secret text", TPhraseBytes("SESAME"));
  const std::string line2 = LinesOf(block)[2];
  // The six characters of SESAME take two groups, 8 characters after the "C". A 9-character line
  // holds both; at 8 characters the second group is cut short.
  EXPECT_EQ(ReadBlock(WithLine(block, 2, line2.substr(0, 8)), "SESAME").stop, Stop::PhraseMismatch);
  EXPECT_EQ(ReadBlock(WithLine(block, 2, line2.substr(0, 9)), "SESAME").stop, Stop::None);
}

TEST(VerifyPhrase, ThePhraseGroupsStartOnTheLineAfterTheParameterLine) {
  // A 45-character phrase fills 15 groups of the first data line.
  const std::string phrase(45, 'Q');
  const std::string block = WriteBlock("abcd", TPhraseBytes(phrase));
  // The line is full at 65 columns, so all 15 phrase groups must be found on it, and the text runs
  // on past it.
  EXPECT_EQ(LinesOf(block)[2].size(), 65u);
  const auto result = ReadBlock(block, phrase);
  ASSERT_EQ(result.stop, Stop::None);
  EXPECT_EQ(result.decoded.bytes, "abcd");

  // The second phrase group moved to the next line, in the place where a reader that went on
  // to that line's column 2 would look for it: still a mismatch (the groups run on past a short
  // first line character by character, and meet the "C" first).
  const std::string sesame = WriteBlock("Secret text", TPhraseBytes("SESAME"));
  const std::string line2 = LinesOf(sesame)[2];
  const std::string split = WithLine(sesame, 2, line2.substr(0, 5) + "\r\nC" + line2.substr(5));
  ASSERT_EQ(LinesOf(split)[3], "C" + line2.substr(5));
  EXPECT_EQ(ReadBlock(split, "SESAME").stop, Stop::PhraseMismatch);
}

TEST(VerifyPhrase, EachFormOfThePhraseIsTriedWithItsOwnLength) {
  // "café" typed: Windows-1252 "CAF\xC9" (4 bytes) and UTF-8 "CAFÉ" (5 bytes). A block
  // written with either form opens, and the text is read with the keystream of that form.
  struct Row {
    std::string blockPhrase;
    const char* parameterLine;
  };
  // The parameter line gives 4 or 5 as the phrase length, the byte count of each form. "cafe",
  // without the accent, must open neither block.
  for (const Row& row : {Row{"CAF\xC9", "ShS/0123/02/4/11"}, Row{"CAF\xC3\x89", "ShS/0123/02/5/11"}}) {
    const std::string block = WriteBlock("Secret text", TPhraseBytes(row.blockPhrase));
    ASSERT_EQ(LinesOf(block)[1], row.parameterLine);
    const auto result = ReadBlock(block, "café");
    ASSERT_EQ(result.stop, Stop::None) << row.parameterLine;
    EXPECT_EQ(result.decoded.bytes, "Secret text") << row.parameterLine;
    EXPECT_EQ(result.decoded.check, CheckJudgement::Verified) << row.parameterLine;
    EXPECT_EQ(ReadBlock(block, "cafe").stop, Stop::PhraseMismatch) << row.parameterLine;
  }
}

}  // namespace
}  // namespace shs

// After a decrypted text is placed, a zero byte in it is said with how much was left out, the
// same words in the window and the page.
TEST(ZeroByteWarning, SaysWhatTheEditorLeftOut) {
  struct TRow {
    std::string bytes;
    std::optional<std::string> said;
  };
  using namespace std::string_literals;
  // The count covers all bytes after the first zero, later zeros included, so "\0a\0b" leaves 3
  // out. A single byte takes the singular, and a zero as the last byte gets its own sentence. No
  // zero, including an empty text, means no warning.
  const TRow rows[] = {
      {"Hello", std::nullopt},
      {"", std::nullopt},
      {"Hel\0lo"s,
       "The decrypted text holds a zero byte; the editor shows the text up to it.  "
       "2 bytes after it were left out."},
      {"Hell\0o"s,
       "The decrypted text holds a zero byte; the editor shows the text up to it.  "
       "1 byte after it was left out."},
      {"Hello\0"s, "The decrypted text ends with a zero byte, which was left out."},
      {"\0a\0b"s,
       "The decrypted text holds a zero byte; the editor shows the text up to it.  "
       "3 bytes after it were left out."},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.bytes));
    shs::DecodedText decoded;
    decoded.bytes = row.bytes;
    EXPECT_EQ(shs::ZeroByteWarning(decoded), row.said);
  }
}
