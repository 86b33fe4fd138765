// Phrases: the optional text that password-protects a block. Owned here so that the window,
// shs and the browser page agree on every block.
//
// A phrase is given as UTF-8 (bytes that are not well-formed UTF-8 are read as Windows-1252
// characters) or as UTF-16. The phrase rules turn it into its canonical form: the canonical composition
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

// A phrase as the user typed it, as UTF-8: what a TPhrase is made from, and what the helpers of a
// phrase field below read. A type of its own, so that it cannot be passed where the phrase's
// block bytes are wanted, nor they where it is. It views the caller's memory (a TSecretBytes, as
// a rule).
class TTypedPhrase {
 public:
  explicit constexpr TTypedPhrase(std::string_view utf8) noexcept : fUtf8(utf8) {}
  constexpr std::string_view View() const noexcept { return fUtf8; }
  constexpr bool Empty() const noexcept { return fUtf8.empty(); }

 private:
  std::string_view fUtf8;
};

// A phrase at the engine's door: what the user typed, read by the phrase rules and made
// canonical once, in guarded memory. Every front end makes one from each phrase typed and hands
// it to the writing and reading workflows (Writer.h, Reader.h), which read its checks, its
// capitals, the bytes a block stores and the strong key's password from it; none of them
// normalises the phrase again.
//
//   const TPhrase phrase(TTypedPhrase(typed.View()));  // or TPhrase(utf16) from a toolkit
//   if (auto refusal = CheckNewPhrase(phrase, strong)) -> show it and ask again
//   block = EncryptText(text, phrase, options);
class TPhrase {
 public:
  // From UTF-8; bytes that are not well-formed UTF-8 are read as Windows-1252 characters.
  explicit TPhrase(TTypedPhrase typed);
  // From UTF-16 (a toolkit's string); an unpaired surrogate becomes "?".
  explicit TPhrase(std::u16string_view typed);

  // The message that refuses the phrase, or nullopt, checked in this order: a character that
  // IsRefusedPhraseCharacter refuses, a code point that Unicode 15.0 does not assign, or a
  // canonical form that does not fit (PhraseFits).
  [[nodiscard]] std::optional<std::string_view> Refusal() const noexcept;

  // True when it holds a character that IsRefusedPhraseCharacter refuses.
  [[nodiscard]] bool HoldsRefusedCharacter() const noexcept { return fHoldsRefused; }

  // True when it holds a code point that Unicode 15.0 does not assign (PhraseHoldsUnassignedCharacter).
  [[nodiscard]] bool HoldsUnassignedCharacter() const noexcept { return fHoldsUnassigned; }

  // True when nothing was typed: a block without a phrase.
  [[nodiscard]] bool Empty() const noexcept { return fCanonical.Empty(); }

  // The canonical form: NFC, every character its capital, NFC again.
  [[nodiscard]] std::u32string_view Canonical() const noexcept { return fCanonical.View(); }

  // The capitals of the characters as typed, not composed: how blocks written before the
  // canonical composition was part of the rules carry the phrase.
  [[nodiscard]] std::u32string_view CapitalsAsTyped() const noexcept { return fCapitalsAsTyped.View(); }

 private:
  explicit TPhrase(TSecretChars typed);

  TSecretChars fCanonical;
  TSecretChars fCapitalsAsTyped;
  bool fHoldsRefused = false;
  bool fHoldsUnassigned = false;
  bool fFits = false;
};

// The capital of one character by the phrase rules (the character itself when it has none).
[[nodiscard]] char32_t PhraseCapital(char32_t c);

// True for a character no phrase may hold: a control character (below 32, 127, 128 to 159)
// or U+FEFF, the byte-order mark.
[[nodiscard]] bool IsRefusedPhraseCharacter(char32_t c);

// The helpers of a phrase field below, like TPhrase, read the phrase where the caller keeps it
// and make each form of it (characters, capitals, UTF-8, Windows-1252) in guarded memory only.

// True when the phrase holds a character that IsRefusedPhraseCharacter refuses.
[[nodiscard]] bool PhraseHoldsRefusedCharacter(TTypedPhrase phrase);

// True when the phrase holds a code point that Unicode 15.0 does not assign. Such a phrase is
// refused, for writing and for reading: the rules are those of Unicode 15.0, and a later
// version may compose or capitalise the character otherwise.
[[nodiscard]] bool PhraseHoldsUnassignedCharacter(TTypedPhrase phrase);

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
