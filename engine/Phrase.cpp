#include "engine/Phrase.h"

#include <algorithm>

#include "engine/Messages.h"
#include "engine/internal/PhraseForms.h"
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
    const std::size_t at = out.Size();
    out.Resize(at + utf8::EncodedSize(c));
    utf8::Encode(c, out.Data() + at);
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

bool PhraseHoldsUnassignedCharacter(TTypedPhrase phrase) {
  const TSecretChars chars = Characters(phrase.View());
  return std::any_of(chars.Data(), chars.Data() + chars.Size(),
                     [](char32_t c) { return !platform::IsAssigned(c); });
}

bool PhraseHoldsRefusedCharacter(TTypedPhrase phrase) {
  const TSecretChars chars = Characters(phrase.View());
  return std::any_of(chars.Data(), chars.Data() + chars.Size(), IsRefusedPhraseCharacter);
}

TSecretBytes PhraseCapitals(TTypedPhrase phrase) { return ToUtf8(CanonicalCharacters(phrase.View())); }

bool SamePhrase(TTypedPhrase first, TTypedPhrase second) {
  return CanonicalCharacters(first.View()) == CanonicalCharacters(second.View());
}

bool PhraseFits(TTypedPhrase phrase) { return Fits(CanonicalCharacters(phrase.View())); }

std::optional<std::string_view> CheckPhrase(TTypedPhrase phrase) {
  if (PhraseHoldsRefusedCharacter(phrase)) return msg::kPhraseRefusedCharacter;
  if (PhraseHoldsUnassignedCharacter(phrase)) return msg::kPhraseUnassignedCharacter;
  if (!PhraseFits(phrase)) return msg::kPhraseTooLong;
  return std::nullopt;
}

TSecretBytes TruncatePhraseToFit(TTypedPhrase phrase) {
  const std::string_view utf8Text = phrase.View();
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
  return ToUtf8(Characters(utf8Text.substr(0, kept)));
}

TPhraseBytes PhraseBlockBytes(TTypedPhrase phrase) {
  return TPhraseBytes(BlockBytes(CanonicalCharacters(phrase.View())));
}

std::vector<TSecretBytes> PhraseReadForms(TTypedPhrase phrase) {
  std::vector<TSecretBytes> forms;
  AddReadForms(forms, CanonicalCharacters(phrase.View()));
  TSecretChars asGiven = Characters(phrase.View());
  Capitalise(asGiven);
  AddReadForms(forms, asGiven);
  return forms;
}

TSecretChars CharactersOfUtf16(std::u16string_view utf16) {
  TSecretChars chars(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      chars.Append(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{utf16[++i]} - 0xDC00));
    } else {
      chars.Append(high || low ? U'?' : char32_t{unit});
    }
  }
  return chars;
}

TSecretBytes Utf8OfUtf16(std::u16string_view utf16) { return ToUtf8(CharactersOfUtf16(utf16)); }

}  // namespace shs
