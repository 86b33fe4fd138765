// Small UTF-8 and Windows-1252 helpers shared by the engine's text and phrase code (internal).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shs::utf8 {

// Decodes the character at `pos` and advances `pos` past it; nullopt (pos unchanged) when the
// bytes there are not a well-formed character.
std::optional<char32_t> DecodeAt(std::string_view text, std::size_t& pos);

// The number of UTF-8 bytes of `c`, and its bytes written to `out` (room for 4); returns the number.
std::size_t EncodedSize(char32_t c);
std::size_t Encode(char32_t c, char* out);

void Append(std::string& out, char32_t c);

// The Windows-1252 character of a byte (bytes 81 8D 8F 90 9D map to the controls of that number).
char32_t Cp1252Char(unsigned char byte);

// Decodes the character at `pos` leniently and advances `pos` past it: a well-formed UTF-8
// character, or else the Windows-1252 character of the one byte there.
char32_t DecodeLenientAt(std::string_view text, std::size_t& pos);

// The Windows-1252 byte of a character, or nullopt when it has none.
std::optional<unsigned char> Cp1252Byte(char32_t c);

}  // namespace shs::utf8

namespace shs {

// The Windows-1252 bytes of a UTF-8 text, or nullopt when a character has no Windows-1252
// form (or the input is not valid UTF-8).
[[nodiscard]] std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

}  // namespace shs
