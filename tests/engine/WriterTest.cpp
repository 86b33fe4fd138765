// The writing workflow that Encrypt and Encrypt Strongly follow in every front end.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Block.h"
#include "engine/Strong.h"
#include "engine/Writer.h"
#include "engine/internal/BlockWriters.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/MessageTexts.h"

namespace shs {
namespace {

using namespace test_support;

// A phrase as typed, a phrase made at the door and the bytes a block carries for it are
// different things: the writers take only their own.
template <class Phrase>
concept WritesBlockWith = requires(Phrase phrase) {
  // Each concept holds only when the call would compile for that argument type. The static_asserts
  // below therefore test overload sets at compile time, without running anything.
  WriteBlock(std::string_view(), phrase);
};
template <class Phrase>
concept WritesStrongBlockWith = requires(Phrase phrase) {
  WriteStrongBlock(std::string_view(), phrase);
};
template <class Phrase>
concept EncryptsWith = requires(Phrase phrase) {
  EncryptText(std::string_view(), phrase);
};

// The method 2 writer accepts only TPhraseBytes: neither raw text nor a typed phrase converts to
// it.
static_assert(WritesBlockWith<const TPhraseBytes&>);
static_assert(!WritesBlockWith<const char*>);
static_assert(!WritesBlockWith<std::string_view>);
static_assert(!WritesBlockWith<TTypedPhrase>);
// The strong writer takes a typed phrase or a TPhrase, but not the bytes made for a method 2
// block.
static_assert(WritesStrongBlockWith<TTypedPhrase>);
static_assert(!WritesStrongBlockWith<const char*>);
static_assert(!WritesStrongBlockWith<const TPhraseBytes&>);
static_assert(WritesStrongBlockWith<const TPhrase&>);
// The workflow takes only a phrase made at the door (TPhrase): a phrase as typed would be made
// canonical again at every step.
static_assert(EncryptsWith<const TPhrase&>);
static_assert(!EncryptsWith<TTypedPhrase>);
static_assert(!EncryptsWith<const char*>);
static_assert(!EncryptsWith<const TPhraseBytes&>);

// Limits are counted in bytes: empty text is refused, kMaxTextBytes is the largest accepted, and
// one byte more is refused.
TEST(CheckTextForEncrypt, LimitsInBytes) {
  EXPECT_EQ(CheckTextForEncrypt(""), texts::kNoTextToEncrypt);
  EXPECT_EQ(CheckTextForEncrypt(std::string(kMaxTextBytes, 'a')), std::nullopt);
  EXPECT_EQ(CheckTextForEncrypt(std::string(kMaxTextBytes + 1, 'a')), texts::kTextTooLong);
}

// The second argument selects the strong method. The empty phrase is the only row where the
// methods differ: method 2 accepts it and the strong method refuses it. 45 bytes fit and 46 do
// not, and a tab or a leading byte-order mark is refused.
TEST(CheckNewPhrase, RefusalsByMethod) {
  struct Row {
    std::string typed;
    std::optional<std::string_view> plain;
    std::optional<std::string_view> strong;
  };
  const Row rows[] = {
      {"", std::nullopt, texts::kStrongNeedsPhrase},
      {"sesame", std::nullopt, std::nullopt},
      {std::string(45, 'a'), std::nullopt, std::nullopt},
      {std::string(46, 'a'), texts::kPhraseTooLong, texts::kPhraseTooLong},
      {std::string(23, '\xE2'), std::nullopt, std::nullopt},  // 23 bytes read as Windows-1252
      {"tab\there", texts::kPhraseRefusedCharacter, texts::kPhraseRefusedCharacter},
      {"\xEF\xBB\xBF"
       "bom",
       texts::kPhraseRefusedCharacter, texts::kPhraseRefusedCharacter},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CheckNewPhrase(TPhrase(TTypedPhrase(row.typed)), false), row.plain) << row.typed;
    EXPECT_EQ(CheckNewPhrase(TPhrase(TTypedPhrase(row.typed)), true), row.strong) << row.typed;
  }
}

// Both sides go through the phrase rules before comparing, so case and composed versus decomposed
// accents do not matter, while a trailing blank does. Only a non-empty phrase asks for
// confirmation.
TEST(ConfirmsPhrase, ComparesAfterThePhraseRules) {
  struct Row {
    std::string_view phrase, confirmation;
    bool confirms;
  };
  const Row rows[] = {
      {"sesame", "sesame", true},
      {"sesame", "SESAME", true},
      {"caf\xC3\xA9", "CAFE\xCC\x81", true},  // composed and decomposed, capitals
      {"sesame", "sesame ", false},
      {"sesame", "", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ConfirmsPhrase(TPhrase(TTypedPhrase(row.phrase)), TPhrase(TTypedPhrase(row.confirmation))),
              row.confirms)
        << row.phrase << " / " << row.confirmation;
  EXPECT_FALSE(NeedsConfirmation(TPhrase(TTypedPhrase(""))));
  EXPECT_TRUE(NeedsConfirmation(TPhrase(TTypedPhrase("sesame"))));
}

// An empty phrase writes the same block as HelloBlock(2), and a phrase is written as its capitals.
// The option {true, ...} switches to the strong method.
TEST(EncryptText, WritesMethod2OrTheStrongMethod) {
  EXPECT_EQ(EncryptText("Hello", TPhrase(TTypedPhrase(""))), HelloBlock(2));
  EXPECT_EQ(EncryptText("Hello", TPhrase(TTypedPhrase("sesame"))),
            WriteBlock("Hello", TPhraseBytes("SESAME")));
  EXPECT_EQ(EncryptText("Hello", TPhrase(TTypedPhrase("sesame")), {true, FixedStrong()}),
            WriteStrongBlock("Hello", TTypedPhrase("SESAME"), FixedStrong()));
}

// Encrypting repeats the checks and throws std::logic_error wherever they would refuse, including
// an empty phrase under the strong method.
TEST(EncryptText, RefusesWhatTheChecksRefuse) {
  EXPECT_THROW((void)EncryptText("", TPhrase(TTypedPhrase("sesame"))), std::logic_error);
  EXPECT_THROW((void)EncryptText(std::string(kMaxTextBytes + 1, 'a'), TPhrase(TTypedPhrase(""))),
               std::logic_error);
  EXPECT_THROW((void)EncryptText("Hello", TPhrase(TTypedPhrase(std::string(46, 'a')))), std::logic_error);
  EXPECT_THROW((void)EncryptText("Hello", TPhrase(TTypedPhrase("tab\there"))), std::logic_error);
  EXPECT_THROW((void)EncryptText("Hello", TPhrase(TTypedPhrase("")), {true, CheapStrong()}),
               std::logic_error);
}

}  // namespace
}  // namespace shs
