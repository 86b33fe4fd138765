#include <gtest/gtest.h>

#include <string>

#include "BlockTestUtil.h"
#include "engine/Block.h"
#include "engine/Phrase.h"
#include "engine/Strong.h"
#include "engine/internal/BlockWriters.h"
#include "engine/internal/PhraseForms.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/MessageTexts.h"

namespace shs {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Phrase, CapitalsCharacterByCharacter) {
  struct Row {
    const char* typed;
    const char* capitals;
  };
  const Row rows[] = {
      {"secret 42", "SECRET 42"},
      {"café", "CAFÉ"},
      {"straße", "STRAßE"},  // no single-character capital
      {"µ", "µ"},            // its capital is Greek, which Windows-1252 lacks
      {"ÿ", "Ÿ"},            // its capital is held at 9F
      {"žš", "ŽŠ"},
      {"привет", "ПРИВЕТ"},
      {"€", "€"},
      {"istanbul", "ISTANBUL"},  // no locale: a plain I
  };
  for (const Row& row : rows)
    EXPECT_EQ(PhraseCapitals(TTypedPhrase(row.typed)).View(), row.capitals) << row.typed;
}

TEST(Phrase, BytesWrittenIntoABlock) {
  struct Row {
    std::string typed;
    std::string bytes;
  };
  const Row rows[] = {
      {"café", "CAF\xC9"},
      {"straße",
       "STRA\xDF"
       "E"},
      {"µ", "\xB5"},
      {"€", "\x80"},
      {"ÿ", "\x9F"},
      {"привет", "ПРИВЕТ"},  // no Windows-1252 form: UTF-8
      {"", ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(PhraseBlockBytes(TTypedPhrase(row.typed)).View(), row.bytes) << row.typed;
}

TEST(Phrase, Limits) {
  struct Row {
    std::string typed;
    bool fits;
  };
  const Row rows[] = {
      {std::string(45, 'a'), true},  {std::string(46, 'a'), false},
      {Repeat("é", 45), true},  // 45 characters, 45 bytes in Windows-1252 (90 in UTF-8)
      {Repeat("é", 46), false},      {Repeat("Ж", 22), true},  // 44 UTF-8 bytes
      {Repeat("Ж", 23), false},                                // 46 UTF-8 bytes
      {Repeat("a", 43) + "Ж", true}, {Repeat("a", 44) + "Ж", false},
  };
  for (const Row& row : rows) EXPECT_EQ(PhraseFits(TTypedPhrase(row.typed)), row.fits) << row.typed;
}

TEST(Phrase, TruncatingKeepsWholeCharactersThatFit) {
  EXPECT_EQ(TruncatePhraseToFit(TTypedPhrase(std::string(60, 'x'))).View(), std::string(45, 'x'));
  EXPECT_EQ(TruncatePhraseToFit(TTypedPhrase(Repeat("Ж", 30))).View(), Repeat("Ж", 22));
  EXPECT_EQ(TruncatePhraseToFit(TTypedPhrase(Repeat("é", 50))).View(), Repeat("é", 45));
  EXPECT_EQ(TruncatePhraseToFit(TTypedPhrase("short")).View(), "short");
}

std::vector<std::string> ReadForms(std::string_view typed) {
  std::vector<std::string> forms;
  for (const TSecretBytes& form : PhraseReadForms(TTypedPhrase(typed))) forms.emplace_back(form.View());
  return forms;
}

TEST(Phrase, ReadFormsTrySingleByteThenUtf8) {
  EXPECT_EQ(ReadForms("abc"), (std::vector<std::string>{"ABC"}));
  EXPECT_EQ(ReadForms("é"), (std::vector<std::string>{"\xC9", "É"}));
  EXPECT_EQ(ReadForms("Ж"), (std::vector<std::string>{"Ж"}));
  EXPECT_EQ(ReadForms(""), (std::vector<std::string>{""}));
}

// A phrase typed composed or decomposed is the same phrase: composition comes before the
// capitals and again after them, and the limits count the result. Each row: the canonical form
// (UTF-8), then the phrase as typed in the forms a keyboard or another program may give it.
TEST(Phrase, ComposedAndDecomposedFormsAreOnePhrase) {
  struct Row {
    const char* name;
    std::string canonical;
    std::vector<std::string> typed;
  };
  const Row rows[] = {
      // The diaeresis with accent has no capital of its own: the simple mapping keeps it.
      {"ταΐζω", "ΤΑΐΖΩ", {"ταΐζω", "τα\u03B9\u0308\u0301ζω", "ΤΑΐΖΩ"}},
      // Alpha with ypogegrammeni: its simple capital is the one character with prosgegrammeni.
      {"ᾳ", "\u1FBC", {"\u1FB3", "\u03B1\u0345", "\u1FBC"}},
      // j with caron has no capital at all; decomposed, its j must not turn into a J.
      {"ǰ", "\u01F0", {"\u01F0", "j\u030C"}},
      {"café", "CAFÉ", {"café", "cafe\u0301", "CAFE\u0301"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TPhraseBytes blockBytes = PhraseBlockBytes(TTypedPhrase(row.canonical));
    for (const std::string& typed : row.typed) {
      EXPECT_EQ(PhraseCapitals(TTypedPhrase(typed)).View(), row.canonical) << typed;
      EXPECT_EQ(PhraseBlockBytes(TTypedPhrase(typed)).View(), blockBytes.View()) << typed;
      EXPECT_EQ(StrongPhraseBytes(TTypedPhrase(typed)).View(), row.canonical) << typed;
      EXPECT_TRUE(SamePhrase(TTypedPhrase(typed), TTypedPhrase(row.typed.front()))) << typed;
    }
    // Written with one form, opened with every other, by method 2 and by the strong method.
    for (const std::string& writtenWith : row.typed) {
      const std::string method2 = WriteBlock("Hello", PhraseBlockBytes(TTypedPhrase(writtenWith)));
      const std::string strong =
          WriteStrongBlock("Hello", TTypedPhrase(writtenWith), test_support::FixedStrong());
      for (const std::string& typed : row.typed) {
        EXPECT_EQ(testing::ReadBlock(method2, typed).decoded.bytes, "Hello") << writtenWith << " / " << typed;
        EXPECT_EQ(testing::ReadBlock(strong, typed).decoded.bytes, "Hello") << writtenWith << " / " << typed;
      }
    }
  }
}

TEST(Phrase, LimitsCountTheComposedPhrase) {
  const std::string decomposedE = "e\u0301";
  EXPECT_TRUE(PhraseFits(TTypedPhrase(Repeat(decomposedE, 45))));  // 90 characters typed, 45 composed
  EXPECT_FALSE(PhraseFits(TTypedPhrase(Repeat(decomposedE, 46))));
  EXPECT_EQ(PhraseBlockBytes(TTypedPhrase(Repeat(decomposedE, 45))).View(), std::string(45, '\xC9'));
  EXPECT_EQ(TruncatePhraseToFit(TTypedPhrase(Repeat(decomposedE, 50))).View(), Repeat(decomposedE, 45));
}

// A block written before composition was part of the rules, with a phrase whose capitals alone
// are not composed, still opens: reading also tries the capitals of the characters as typed.
TEST(Phrase, BlocksWrittenWithCapitalsNotComposedStillOpen) {
  const std::string typed = "j\u030C";  // j + caron: its capitals alone are J + caron
  const std::string oldBytes = "J\u030C";
  const std::string block = WriteBlock("Hello", TPhraseBytes(oldBytes));
  EXPECT_EQ(testing::ReadBlock(block, typed).decoded.bytes, "Hello");
  EXPECT_NE(PhraseBlockBytes(TTypedPhrase(typed)).View(), oldBytes);
}

TEST(Phrase, ControlCharactersAndByteOrderMarksAreRefused) {
  struct Row {
    std::string typed;
    bool refused;
  };
  const Row rows[] = {
      {"secret", false},
      {"sec\tret", true},
      {std::string("sec\0ret", 7), true},
      {"\x1B", true},
      {"\x7F", true},
      {"\u0085", true},
      {"\u009F", true},
      {"\u00A0", false},
      {"\uFEFF"
       "secret",
       true},
      {"sec\uFEFFret", true},
      // Not UTF-8: read as Windows-1252, where 85 is "…" and 81 (undefined there) a control.
      {"\x85", false},
      {"\x81", true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(PhraseHoldsRefusedCharacter(TTypedPhrase(row.typed)), row.refused) << row.typed;
}

// A toolkit's UTF-16 string read straight into guarded memory: pairs joined, a surrogate
// without its partner read as "?", as the toolkit's own conversion writes it.
TEST(Phrase, Utf16IsReadAsCharactersAndUtf8) {
  struct Row {
    std::u16string utf16;
    std::u32string chars;
    std::string utf8;
  };
  const Row rows[] = {
      {u"", U"", ""},
      {u"SECRET", U"SECRET", "SECRET"},
      {u"CAF\u00C9 \u0416", U"CAF\u00C9 \u0416", "CAF\xC3\x89 \xD0\x96"},
      {u"A\xD83D\xDE00"
       u"B",
       U"A\U0001F600"
       U"B",
       "A\xF0\x9F\x98\x80"
       "B"},
      {u"A\xD83D", U"A?", "A?"},
      {u"\xDE00"
       u"A",
       U"?A", "?A"},
      {u"\xDE00\xD83D", U"??", "??"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CharactersOfUtf16(row.utf16).View(), row.chars);
    EXPECT_EQ(Utf8OfUtf16(row.utf16).View(), row.utf8);
  }
}

// The rules are those of Unicode 15.0 in every build: a code point that 15.0 does not assign
// could be composed or capitalised otherwise by a later version, so no phrase may hold one.
// Private use characters and noncharacters are assigned and stay allowed.
TEST(Phrase, CodePointsThatUnicode15DoesNotAssignAreRefused) {
  struct Row {
    const char* name;
    std::string typed;
    bool refused;
  };
  const Row rows[] = {
      {"Todhri with a dot (composed by 16.0)", "\U000105D2\u0307", true},
      {"Todhri alone", "ab\U000105D2", true},
      {"unassigned in Greek", "\u0378", true},
      {"unassigned past the tags", "\U000E0080", true},
      {"unassigned in plane 3", "\U0003134B", true},
      {"Arabic mark of 15.0", "\u0628\U00010EFD", false},
      {"Kawi sign of 15.0", "\U00011F41", false},
      {"Nag Mundari sign of 15.0", "\U0001E4EC", false},
      {"Cyrillic modifier of 15.0", "\U0001E08F", false},
      {"private use", "\uE000\U0010FFFD", false},
      {"noncharacters", "\uFDD0\uFFFF", false},
      {"plain", "secret", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PhraseHoldsUnassignedCharacter(TTypedPhrase(row.typed)), row.refused);
    const std::optional<std::string_view> refusal = CheckPhrase(TTypedPhrase(row.typed));
    if (row.refused) {
      EXPECT_EQ(refusal, test_support::texts::kPhraseUnassignedCharacter);
    } else {
      EXPECT_FALSE(refusal.has_value());
    }
  }
}

// A block protected with such a phrase (written by an older build) is refused with the same
// message when the phrase is typed to open it, by method 2 and by the strong method alike:
// never called a wrong phrase.
TEST(Phrase, ReadingRefusesAPhraseWithAnUnassignedCodePoint) {
  const std::string todhri = "\U000105D2\u0307";
  const std::string method2 = WriteBlock("Hello", PhraseBlockBytes(TTypedPhrase(todhri)));
  const std::string strong = WriteStrongBlock("Hello", TTypedPhrase(todhri), test_support::FixedStrong());
  for (const std::string& block : {method2, strong}) {
    const testing::ReadResult read = testing::ReadBlock(block, todhri);
    EXPECT_EQ(read.message, test_support::texts::kPhraseUnassignedCharacter);
    EXPECT_TRUE(read.decoded.bytes.empty());
  }
}

}  // namespace
}  // namespace shs
