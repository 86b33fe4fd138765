// Text and bytes. The editor's text, taken as bytes, is UTF-8 with CR LF line breaks;
// bytes that are not valid UTF-8 are read as Windows-1252 (a whole file at once, a decrypted
// text byte by byte).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shs {

template <class Char>
class TSecret;

// The most bytes of text either front end reads: a file the window opens, the input that shs
// decrypts or checks. An endless input stops here instead of filling memory.
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

// Every lone CR and lone LF becomes CR LF; pairs stay pairs; other bytes pass unchanged.
[[nodiscard]] std::string NormalizeLineBreaks(std::string_view bytes);

// The bytes before the first zero byte (all of them when there is none).
[[nodiscard]] std::string_view CutAtZero(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8. The five bytes that Windows-1252 leaves undefined
// (81 8D 8F 90 9D) map to the control characters of the same number, so no byte is lost.
[[nodiscard]] std::string Cp1252ToUtf8(std::string_view bytes);

// The UTF-8 bytes of one Windows-1252 byte, written to `out` (room for 3); returns their number.
std::size_t Cp1252ByteToUtf8(unsigned char byte, char* out);

// Bytes as the editor shows them: kept when valid UTF-8, else read as Windows-1252.
[[nodiscard]] std::string DecodeTextBytes(std::string_view bytes);

// The same for bytes held as a secret (a phrase read from a file): the text is made straight in
// guarded memory and passes through no other.
TSecret<char> DecodeTextBytes(const TSecret<char>& bytes);

// What the editor holds after a file is loaded: cut at the first zero byte, decoded
// (DecodeTextBytes: a file has one encoding), every line break made CR LF.
[[nodiscard]] std::string EditorTextFromBytes(std::string_view bytes);

// What the editor holds after a decrypted text is placed: cut at the first zero byte; every
// well-formed UTF-8 character kept as it is, and each byte that does not begin one read as
// its Windows-1252 character, so a damaged byte costs only the characters it touches; every
// line break made CR LF. Valid UTF-8 comes back unchanged but for its line breaks.
[[nodiscard]] std::string DecryptedEditorText(std::string_view bytes);

}  // namespace shs
