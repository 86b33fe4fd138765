#include "engine/Phrase.h"

#include <algorithm>

#include "engine/Messages.h"
#include "engine/internal/Primitives.h"
#include "engine/internal/Utf8.h"

namespace shs {
namespace {

// The characters of a phrase; bytes that are not well-formed UTF-8 count as Windows-1252.
TSecretChars Characters(std::string_view text) {
  TSecretChars chars(text.size());
  for (std::size_t pos = 0; pos < text.size();) chars.Append(utf8::DecodeLenientAt(text, pos));
  return chars;
}

TSecretChars Composed(const TSecretChars& chars) {
  TSecretChars composed(3 * chars.Size());
  composed.Resize(composed.Room());
  composed.Resize(platform::ComposeNfc(chars.Data(), chars.Size(), composed.Data(), composed.Room()));
  return composed;
}

void Capitalise(TSecretChars& chars) {
  for (std::size_t i = 0; i < chars.Size(); ++i) chars[i] = PhraseCapital(chars[i]);
}

// The canonical form: NFC, capitals, NFC.
TSecretChars CanonicalCharacters(std::string_view text) {
  TSecretChars composed = Composed(Characters(text));
  Capitalise(composed);
  return Composed(composed);
}

TSecretBytes ToUtf8(const TSecretChars& chars) {
  TSecretBytes out(4 * chars.Size());
  for (char32_t c : chars.View()) {
    char bytes[4];
    const std::size_t size = utf8::Encode(c, bytes);
    out.Append(std::string_view(bytes, size));
  }
  return out;
}

// The Windows-1252 form, or nullopt when a character has none.
std::optional<TSecretBytes> ToCp1252(const TSecretChars& chars) {
  TSecretBytes out(chars.Size());
  for (char32_t c : chars.View()) {
    const std::optional<unsigned char> byte = utf8::Cp1252Byte(c);
    if (!byte) return std::nullopt;
    out.Append(static_cast<char>(*byte));
  }
  return out;
}

bool Fits(const TSecretChars& canonical) {
  if (canonical.Size() > kMaxPhraseChars) return false;
  const std::u32string_view chars = canonical.View();
  if (std::all_of(chars.begin(), chars.end(), [](char32_t c) { return utf8::Cp1252Byte(c).has_value(); }))
    return true;
  std::size_t bytes = 0;
  for (char32_t c : chars) bytes += utf8::EncodedSize(c);
  return bytes <= kMaxPhraseBytes;
}

TSecretBytes BlockBytes(const TSecretChars& canonical) {
  if (std::optional<TSecretBytes> singleByte = ToCp1252(canonical)) return std::move(*singleByte);
  return ToUtf8(canonical);
}

void AddReadForms(std::vector<TSecretBytes>& forms, const TSecretChars& chars) {
  auto add = [&forms](TSecretBytes form) {
    for (const TSecretBytes& known : forms)
      if (known == form) return;
    forms.push_back(std::move(form));
  };
  if (std::optional<TSecretBytes> singleByte = ToCp1252(chars)) add(std::move(*singleByte));
  add(ToUtf8(chars));
}

}  // namespace

char32_t PhraseCapital(char32_t c) {
  // The simple, one-character mapping ("ß" has none), independent of any locale.
  const char32_t capital = platform::SimpleUppercase(c);
  if (capital == c) return c;
  // A character that Windows-1252 holds keeps its own form when its capital is not held too
  // ("µ" would become a Greek capital), so that the phrase keeps its single-byte form.
  if (utf8::Cp1252Byte(c) && !utf8::Cp1252Byte(capital)) return c;
  return capital;
}

bool IsRefusedPhraseCharacter(char32_t c) { return c < 32 || (c >= 127 && c <= 159) || c == 0xFEFF; }

bool PhraseHoldsUnassignedCharacter(std::string_view utf8Text) {
  const TSecretChars chars = Characters(utf8Text);
  return std::any_of(chars.Data(), chars.Data() + chars.Size(), [](char32_t c) { return !platform::IsAssigned(c); });
}

bool PhraseHoldsRefusedCharacter(std::string_view utf8Text) {
  const TSecretChars chars = Characters(utf8Text);
  return std::any_of(chars.Data(), chars.Data() + chars.Size(), IsRefusedPhraseCharacter);
}

TSecretBytes PhraseCapitals(std::string_view utf8Text) { return ToUtf8(CanonicalCharacters(utf8Text)); }

bool SamePhrase(std::string_view first, std::string_view second) {
  return CanonicalCharacters(first) == CanonicalCharacters(second);
}

bool PhraseFits(std::string_view utf8Text) { return Fits(CanonicalCharacters(utf8Text)); }

std::optional<std::string_view> CheckPhrase(std::string_view utf8Text) {
  if (PhraseHoldsRefusedCharacter(utf8Text)) return msg::kPhraseRefusedCharacter;
  if (PhraseHoldsUnassignedCharacter(utf8Text)) return msg::kPhraseUnassignedCharacter;
  if (!PhraseFits(utf8Text)) return msg::kPhraseTooLong;
  return std::nullopt;
}

std::string TruncatePhraseToFit(std::string_view utf8Text) {
  // A longer start never has a shorter canonical form, so the first start that does not fit
  // ends the search.
  std::size_t kept = 0;
  std::size_t pos = 0;
  while (pos < utf8Text.size()) {
    std::size_t next = pos;
    utf8::DecodeLenientAt(utf8Text, next);
    if (!Fits(CanonicalCharacters(utf8Text.substr(0, next)))) break;
    kept = pos = next;
  }
  const TSecretChars chars = Characters(utf8Text.substr(0, kept));
  std::string out;
  for (char32_t c : chars.View()) utf8::Append(out, c);
  return out;
}

TPhraseBytes PhraseBlockBytes(std::string_view utf8Text) {
  return TPhraseBytes(BlockBytes(CanonicalCharacters(utf8Text)));
}

std::vector<TSecretBytes> PhraseReadForms(std::string_view utf8Text) {
  std::vector<TSecretBytes> forms;
  AddReadForms(forms, CanonicalCharacters(utf8Text));
  TSecretChars asGiven = Characters(utf8Text);
  Capitalise(asGiven);
  AddReadForms(forms, asGiven);
  return forms;
}

}  // namespace shs
