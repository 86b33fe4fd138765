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
// A phrase never holds a control character (below 32, 127, 128 to 159) or U+FEFF.
//
// Everything made from a phrase here lives in guarded memory (Secret.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Secret.h"

namespace shs {

inline constexpr std::size_t kMaxPhraseChars = 45;
inline constexpr std::size_t kMaxPhraseBytes = 45;

// The capital of one character by the phrase rules (the character itself when it has none).
char32_t PhraseCapital(char32_t c);

// True for a character no phrase may hold: a control character (below 32, 127, 128 to 159)
// or U+FEFF, the byte-order mark.
bool IsRefusedPhraseCharacter(char32_t c);

// True when the phrase holds a character that IsRefusedPhraseCharacter refuses.
bool PhraseHoldsRefusedCharacter(std::string_view utf8);

// The canonical form of the phrase, as UTF-8.
TSecretBytes PhraseCapitals(std::string_view utf8);

// True when the two phrases have the same canonical form: they open the same blocks.
bool SamePhrase(std::string_view first, std::string_view second);

// True when the canonical form keeps within the limits: at most 45 characters, and at most 45
// UTF-8 bytes unless every character has a Windows-1252 form.
bool PhraseFits(std::string_view utf8);

// The longest start of the phrase (whole characters as given) whose canonical form fits; for
// a field that cuts pasted text.
std::string TruncatePhraseToFit(std::string_view utf8);

// The bytes written into a block of methods 0 to 2 for this phrase: the canonical form's
// Windows-1252 form when there is one, else its UTF-8 form. The caller has checked PhraseFits.
TSecretBytes PhraseBlockBytes(std::string_view utf8);

// The forms a block's phrase may have been written in, for reading: the Windows-1252 form
// (when there is one) first, then the UTF-8 form when it differs; then, for blocks written
// before the canonical composition was part of the rules, the same forms of the capitals of
// the characters as given, where they differ.
std::vector<TSecretBytes> PhraseReadForms(std::string_view utf8);

}  // namespace shs
