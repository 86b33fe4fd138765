#include <gtest/gtest.h>

#include <string>

#include "engine/Phrase.h"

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
  for (const Row& row : rows) EXPECT_EQ(PhraseCapitals(row.typed).View(), row.capitals) << row.typed;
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
  for (const Row& row : rows) EXPECT_EQ(PhraseBlockBytes(row.typed).View(), row.bytes) << row.typed;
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
  for (const Row& row : rows) EXPECT_EQ(PhraseFits(row.typed), row.fits) << row.typed;
}

TEST(Phrase, TruncatingKeepsWholeCharactersThatFit) {
  EXPECT_EQ(TruncatePhraseToFit(std::string(60, 'x')), std::string(45, 'x'));
  EXPECT_EQ(TruncatePhraseToFit(Repeat("Ж", 30)), Repeat("Ж", 22));
  EXPECT_EQ(TruncatePhraseToFit(Repeat("é", 50)), Repeat("é", 45));
  EXPECT_EQ(TruncatePhraseToFit("short"), "short");
}

std::vector<std::string> ReadForms(std::string_view typed) {
  std::vector<std::string> forms;
  for (const TSecretBytes& form : PhraseReadForms(typed)) forms.emplace_back(form.View());
  return forms;
}

TEST(Phrase, ReadFormsTrySingleByteThenUtf8) {
  EXPECT_EQ(ReadForms("abc"), (std::vector<std::string>{"ABC"}));
  EXPECT_EQ(ReadForms("é"), (std::vector<std::string>{"\xC9", "É"}));
  EXPECT_EQ(ReadForms("Ж"), (std::vector<std::string>{"Ж"}));
  EXPECT_EQ(ReadForms(""), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace shs
