/*
 * Turns a typed phrase into the forms the block code uses. A TPhrase decodes lenient UTF-8 or
 * UTF-16 into characters and notes refused and unassigned characters from the typed text. It then
 * builds the canonical form (NFC, capitals, NFC), which every check, comparison and byte form
 * reads. It also keeps the typed characters capitalised but not composed, for reading older
 * blocks. The free functions taking typed text build a TPhrase or canonical characters afresh on
 * each call.
 */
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
  // The room is one character per byte, since each decode step takes at least one byte.
  TSecretChars chars(text.size());
  for (std::size_t pos = 0; pos < text.size();) chars.Append(utf8::DecodeLenientAt(text, pos));
  return chars;
}

TSecretChars Composed(const TSecretChars& chars) {
  // The data is first sized to the whole room so that ComposeNfc may write into it, then cut to
  // the count it returns.
  TSecretChars composed(3 * chars.Size());
  composed.Resize(composed.Room());
  composed.Resize(platform::ComposeNfc(chars.Data(), chars.Size(), composed.Data(), composed.Room()));
  return composed;
}

void Capitalise(TSecretChars& chars) {
  for (std::size_t i = 0; i < chars.Size(); ++i) chars[i] = PhraseCapital(chars[i]);
}

// The canonical form: NFC, capitals, NFC.
TSecretChars CanonicalOf(const TSecretChars& chars) {
  TSecretChars composed = Composed(chars);
  Capitalise(composed);
  // The second composition brings the capitals themselves to NFC, since capitalising a composed
  // text need not leave it composed.
  return Composed(composed);
}

TSecretChars CanonicalCharacters(std::string_view text) { return CanonicalOf(Characters(text)); }

TSecretBytes ToUtf8(std::u32string_view chars) {
  // Four bytes is the longest UTF-8 encoding. Each character grows the bytes by exactly its
  // encoded size, then is written in place at the old end.
  TSecretBytes out(4 * chars.size());
  for (char32_t c : chars) {
    const std::size_t at = out.Size();
    out.Resize(at + utf8::EncodedSize(c));
    utf8::Encode(c, out.Data() + at);
  }
  return out;
}

// The Windows-1252 form, or nullopt when a character has none.
std::optional<TSecretBytes> ToCp1252(std::u32string_view chars) {
  TSecretBytes out(chars.size());
  for (char32_t c : chars) {
    const std::optional<unsigned char> byte = utf8::Cp1252Byte(c);
    if (!byte) return std::nullopt;
    out.Append(static_cast<char>(*byte));
  }
  return out;
}

bool Fits(std::u32string_view chars) {
  // With every character in Windows-1252 the block bytes number as many as the characters, so 45
  // characters fit. Otherwise UTF-8 counts: 20 characters of three bytes each make 60 bytes and do
  // not fit.
  if (chars.size() > kMaxPhraseChars) return false;
  if (std::all_of(chars.begin(), chars.end(), [](char32_t c) { return utf8::Cp1252Byte(c).has_value(); }))
    return true;
  std::size_t bytes = 0;
  for (char32_t c : chars) bytes += utf8::EncodedSize(c);
  return bytes <= kMaxPhraseBytes;
}

TSecretBytes BlockBytes(std::u32string_view canonical) {
  if (std::optional<TSecretBytes> singleByte = ToCp1252(canonical)) return std::move(*singleByte);
  return ToUtf8(canonical);
}

void AddReadForms(std::vector<TSecretBytes>& forms, std::u32string_view chars) {
  // Forms are compared by value, so an all-ASCII phrase, whose two forms match, adds one form.
  auto add = [&forms](TSecretBytes form) {
    for (const TSecretBytes& known : forms)
      if (known == form) return;
    forms.push_back(std::move(form));
  };
  if (std::optional<TSecretBytes> singleByte = ToCp1252(chars)) add(std::move(*singleByte));
  add(ToUtf8(chars));
}

bool HoldsRefused(std::u32string_view chars) {
  return std::any_of(chars.begin(), chars.end(), IsRefusedPhraseCharacter);
}

bool HoldsUnassigned(std::u32string_view chars) {
  return std::any_of(chars.begin(), chars.end(), [](char32_t c) { return !platform::IsAssigned(c); });
}

}  // namespace

TPhrase::TPhrase(TTypedPhrase typed) : TPhrase(Characters(typed.View())) {}

TPhrase::TPhrase(std::u16string_view typed) : TPhrase(CharactersOfUtf16(typed)) {}

// The flags are taken from the characters as typed, before canonicalisation. The typed characters
// are capitalised only after CanonicalOf has read them.
TPhrase::TPhrase(TSecretChars typed)
    : fHoldsRefused(HoldsRefused(typed.View())), fHoldsUnassigned(HoldsUnassigned(typed.View())) {
  // The one place a phrase is made canonical: everything after reads this.
  fCanonical = CanonicalOf(typed);
  fFits = Fits(fCanonical.View());
  Capitalise(typed);
  fCapitalsAsTyped = std::move(typed);
}

std::optional<std::string_view> TPhrase::Refusal() const noexcept {
  // A refused character is reported before an unassigned one, and both before length.
  if (fHoldsRefused) return msg::kPhraseRefusedCharacter;
  if (fHoldsUnassigned) return msg::kPhraseUnassignedCharacter;
  if (!fFits) return msg::kPhraseTooLong;
  return std::nullopt;
}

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
  return HoldsUnassigned(Characters(phrase.View()).View());
}

bool PhraseHoldsRefusedCharacter(TTypedPhrase phrase) {
  return HoldsRefused(Characters(phrase.View()).View());
}

std::optional<std::string_view> CheckPhrase(TTypedPhrase phrase) { return TPhrase(phrase).Refusal(); }

bool SamePhrase(TTypedPhrase first, TTypedPhrase second) {
  return CanonicalCharacters(first.View()) == CanonicalCharacters(second.View());
}

bool PhraseFits(TTypedPhrase phrase) { return Fits(CanonicalCharacters(phrase.View()).View()); }

TSecretBytes TruncatePhraseToFit(TTypedPhrase phrase) {
  const std::string_view utf8Text = phrase.View();
  // A longer start never has a shorter canonical form, so the first start that does not fit
  // ends the search.
  std::size_t kept = 0;
  std::size_t pos = 0;
  while (pos < utf8Text.size()) {
    std::size_t next = pos;
    utf8::DecodeLenientAt(utf8Text, next);
    if (!Fits(CanonicalCharacters(utf8Text.substr(0, next)).View())) break;
    kept = pos = next;
  }
  // The kept start is decoded again and written as UTF-8, so lone Windows-1252 bytes come out as
  // their UTF-8 characters.
  return ToUtf8(Characters(utf8Text.substr(0, kept)).View());
}

TSecretBytes PhraseCapitals(const TPhrase& phrase) { return ToUtf8(phrase.Canonical()); }

TSecretBytes PhraseCapitals(TTypedPhrase phrase) { return PhraseCapitals(TPhrase(phrase)); }

TPhraseBytes PhraseBlockBytes(const TPhrase& phrase) { return TPhraseBytes(BlockBytes(phrase.Canonical())); }

TPhraseBytes PhraseBlockBytes(TTypedPhrase phrase) { return PhraseBlockBytes(TPhrase(phrase)); }

std::vector<TSecretBytes> PhraseReadForms(const TPhrase& phrase) {
  // Forms of the canonical characters come first, then those of the typed capitals. Duplicates are
  // skipped, so there are one to four forms.
  std::vector<TSecretBytes> forms;
  AddReadForms(forms, phrase.Canonical());
  AddReadForms(forms, phrase.CapitalsAsTyped());
  return forms;
}

std::vector<TSecretBytes> PhraseReadForms(TTypedPhrase phrase) { return PhraseReadForms(TPhrase(phrase)); }

TSecretChars CharactersOfUtf16(std::u16string_view utf16) {
  TSecretChars chars(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // A high surrogate followed by a low one makes one character. D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      chars.Append(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{utf16[++i]} - 0xDC00));
    } else {
      // A surrogate without its partner becomes "?".
      chars.Append(high || low ? U'?' : char32_t{unit});
    }
  }
  return chars;
}

TSecretBytes Utf8OfUtf16(std::u16string_view utf16) { return ToUtf8(CharactersOfUtf16(utf16).View()); }

}  // namespace shs
