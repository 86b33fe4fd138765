// Phrases: the optional text that password-protects a block. Owned here so that the window,
// shs and the browser page agree on every block.
//
// A phrase is given as UTF-8 (bytes that are not well-formed UTF-8 are read as Windows-1252
// characters). The phrase rules turn it into its canonical form: the canonical composition
// (NFC), then every character its capital, then NFC again. A capital is the simple one-character
// mapping, and a character that Windows-1252 holds keeps its own form when its capital is not
// held too: "ß" and "µ" stay. The canonical form has at most 45 characters. Its bytes in a block
// of methods 0 to 2 are its Windows-1252 form when every character has one, else its UTF-8 form,
// which may then have at most 45 bytes; a strong block derives its key from the UTF-8 form.
// A phrase never holds a control character (below 32, 127, 128 to 159) or U+FEFF, nor a code
// point that Unicode 15.0 does not assign: the rules are those of Unicode 15.0 in every build.
//
// Everything made from a phrase here lives in guarded memory (Secret.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Secret.h"

namespace shs {

inline constexpr std::size_t kMaxPhraseChars = 45;
inline constexpr std::size_t kMaxPhraseBytes = 45;

// A phrase as the user typed it, as UTF-8: what the writer of a strong block and EncryptText
// (Writer.h) take. A type of its own, so that it cannot be passed where the phrase's block bytes
// are wanted, nor they where it is. It views the caller's memory (a TSecretBytes, as a rule).
class TTypedPhrase {
 public:
  explicit constexpr TTypedPhrase(std::string_view utf8) noexcept : fUtf8(utf8) {}
  constexpr std::string_view View() const noexcept { return fUtf8; }
  constexpr bool Empty() const noexcept { return fUtf8.empty(); }

 private:
  std::string_view fUtf8;
};

// The capital of one character by the phrase rules (the character itself when it has none).
[[nodiscard]] char32_t PhraseCapital(char32_t c);

// True for a character no phrase may hold: a control character (below 32, 127, 128 to 159)
// or U+FEFF, the byte-order mark.
[[nodiscard]] bool IsRefusedPhraseCharacter(char32_t c);

// Every function below reads the phrase where the caller keeps it and makes each form of it
// (characters, capitals, UTF-8, Windows-1252) in guarded memory only.

// True when the phrase holds a character that IsRefusedPhraseCharacter refuses.
[[nodiscard]] bool PhraseHoldsRefusedCharacter(TTypedPhrase phrase);

// True when the phrase holds a code point that Unicode 15.0 does not assign. Such a phrase is
// refused, for writing and for reading: the rules are those of Unicode 15.0, and a later
// version may compose or capitalise the character otherwise.
[[nodiscard]] bool PhraseHoldsUnassignedCharacter(TTypedPhrase phrase);

// The message that refuses a typed phrase, or nullopt, checked in this order: a character that
// IsRefusedPhraseCharacter refuses, a code point that Unicode 15.0 does not assign, or a
// canonical form that does not fit (PhraseFits).
[[nodiscard]] std::optional<std::string_view> CheckPhrase(TTypedPhrase phrase);

// True when the two phrases have the same canonical form: they open the same blocks.
[[nodiscard]] bool SamePhrase(TTypedPhrase first, TTypedPhrase second);

// True when the canonical form keeps within the limits: at most 45 characters, and at most 45
// UTF-8 bytes unless every character has a Windows-1252 form.
[[nodiscard]] bool PhraseFits(TTypedPhrase phrase);

// The longest start of the phrase (whole characters as given, as UTF-8) whose canonical form
// fits; for a field that cuts pasted text.
[[nodiscard]] TSecretBytes TruncatePhraseToFit(TTypedPhrase phrase);

// The characters of UTF-16 text (a toolkit's string) and their UTF-8 form, made in guarded
// memory without another copy on the way; an unpaired surrogate becomes "?".
[[nodiscard]] TSecretChars CharactersOfUtf16(std::u16string_view utf16);
[[nodiscard]] TSecretBytes Utf8OfUtf16(std::u16string_view utf16);

}  // namespace shs
