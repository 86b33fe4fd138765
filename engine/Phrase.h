// Phrases: the optional text that password-protects a block. Owned here so that the
// window and shs agree on every block.
//
// A phrase is given as UTF-8. Letters become capitals one character at a time, and only
// where the capital is a single character (and, for a character that Windows-1252 holds,
// only where the capital is held too): "ß" and "µ" stay. A phrase has at most 45
// characters. Its bytes in a block are its Windows-1252 form when every character has
// one, else its UTF-8 form, which may then have at most 45 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shs {

inline constexpr std::size_t kMaxPhraseChars = 45;
inline constexpr std::size_t kMaxPhraseBytes = 45;

// The capital of one character by the phrase rules (the character itself when it has none).
char32_t PhraseCapital(char32_t c);

// The phrase with every character turned into its capital. Invalid UTF-8 sequences are
// read as Windows-1252 characters.
std::string PhraseCapitals(std::string_view utf8);

// True when the phrase keeps within the limits: at most 45 characters, and at most 45
// UTF-8 bytes unless every character has a Windows-1252 form.
bool PhraseFits(std::string_view utf8);

// The longest start of the phrase (whole characters) that fits; for a field that cuts
// pasted text.
std::string TruncatePhraseToFit(std::string_view utf8);

// The bytes written into a block for this phrase (capitalised first): the Windows-1252
// form when there is one, else the UTF-8 form. The caller has checked PhraseFits.
std::string PhraseBlockBytes(std::string_view utf8);

// The forms a block's phrase may have been written in, for reading: the Windows-1252 form
// (when there is one) first, then the UTF-8 form when it differs. Both capitalised.
std::vector<std::string> PhraseReadForms(std::string_view utf8);

}  // namespace shs
