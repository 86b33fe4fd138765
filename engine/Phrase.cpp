#include "engine/Phrase.h"

#include <unicode/uchar.h>

#include "engine/TextBytes.h"
#include "engine/internal/Utf8.h"

namespace shs {
namespace {

// The characters of a phrase; bytes that are not well-formed UTF-8 count as Windows-1252.
std::u32string Characters(std::string_view text) {
  std::u32string chars;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (auto c = utf8::DecodeAt(text, pos)) {
      chars.push_back(*c);
    } else {
      chars.push_back(utf8::Cp1252Char(static_cast<unsigned char>(text[pos])));
      ++pos;
    }
  }
  return chars;
}

std::string ToUtf8(const std::u32string& chars) {
  std::string out;
  for (char32_t c : chars) utf8::Append(out, c);
  return out;
}

bool Fits(const std::u32string& capitals) {
  if (capitals.size() > kMaxPhraseChars) return false;
  bool everyCp1252 = true;
  for (char32_t c : capitals) everyCp1252 = everyCp1252 && utf8::Cp1252Byte(c).has_value();
  return everyCp1252 || ToUtf8(capitals).size() <= kMaxPhraseBytes;
}

std::u32string CapitalCharacters(std::string_view text) {
  std::u32string chars = Characters(text);
  for (char32_t& c : chars) c = PhraseCapital(c);
  return chars;
}

}  // namespace

char32_t PhraseCapital(char32_t c) {
  // u_toupper is the simple, one-character mapping ("ß" has none), independent of any locale.
  const auto capital = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
  if (capital == c) return c;
  // A character that Windows-1252 holds keeps its own form when its capital is not held too
  // ("µ" would become a Greek capital), so that the phrase keeps its single-byte form.
  if (utf8::Cp1252Byte(c) && !utf8::Cp1252Byte(capital)) return c;
  return capital;
}

std::string PhraseCapitals(std::string_view utf8Text) { return ToUtf8(CapitalCharacters(utf8Text)); }

bool PhraseFits(std::string_view utf8Text) { return Fits(CapitalCharacters(utf8Text)); }

std::string TruncatePhraseToFit(std::string_view utf8Text) {
  const std::u32string chars = Characters(utf8Text);
  std::u32string kept;
  std::u32string keptCapitals;
  for (char32_t c : chars) {
    keptCapitals.push_back(PhraseCapital(c));
    if (!Fits(keptCapitals)) break;
    kept.push_back(c);
  }
  return ToUtf8(kept);
}

std::string PhraseBlockBytes(std::string_view utf8Text) {
  const std::string capitals = PhraseCapitals(utf8Text);
  if (auto singleByte = Utf8ToCp1252(capitals)) return *singleByte;
  return capitals;
}

std::vector<std::string> PhraseReadForms(std::string_view utf8Text) {
  const std::string capitals = PhraseCapitals(utf8Text);
  std::vector<std::string> forms;
  if (auto singleByte = Utf8ToCp1252(capitals)) forms.push_back(*singleByte);
  if (forms.empty() || forms.front() != capitals) forms.push_back(capitals);
  return forms;
}

}  // namespace shs
