/*
 * Turns raw bytes into editor text. The bytes are cut at the first zero byte, kept as they are
 * when well-formed UTF-8 or otherwise read as Windows-1252, and every line break becomes CR LF.
 */
#include "engine/TextBytes.h"

#include <cstdint>
#include <cstring>

#include "engine/Secret.h"
#include "engine/internal/LineBreaks.h"
#include "engine/internal/Utf8.h"

namespace shs {

std::string NormalizeLineBreaks(std::string_view bytes) {
  std::string out;
  // The extra 1/32 is room for breaks that grow from one byte to two.
  out.reserve(bytes.size() + bytes.size() / 32);
  detail::ForEachLine(bytes, [&out](std::string_view line, bool broken) {
    out.append(line);
    if (broken) out.append("\r\n");
  });
  return out;
}

std::string_view CutAtZero(std::string_view bytes) {
  const std::size_t zero = bytes.find('\0');
  return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Plain ASCII eight bytes at a time.
    if (pos + 8 <= bytes.size()) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + pos, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {
        pos += 8;
        continue;
      }
    }
    if (!utf8::DecodeAt(bytes, pos)) return false;
  }
  return true;
}

std::size_t Cp1252ByteToUtf8(unsigned char byte, char* out) {
  return utf8::Encode(utf8::Cp1252Char(byte), out);
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (unsigned char byte : bytes) utf8::Append(out, utf8::Cp1252Char(byte));
  return out;
}

std::string DecodeTextBytes(std::string_view bytes) {
  // One malformed sequence makes every byte of the text read as Windows-1252, not just the bad
  // ones.
  return IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

TSecretBytes DecodeTextBytes(const TSecretBytes& bytes) {
  if (IsValidUtf8(bytes.View())) return TSecretBytes(bytes.View());
  // Each byte's character is written in place: at most 3 bytes each.
  TSecretBytes text(3 * bytes.Size());
  for (unsigned char byte : bytes.View()) {
    const std::size_t at = text.Size();
    text.Resize(at + 3);
    text.Resize(at + Cp1252ByteToUtf8(byte, text.Data() + at));
  }
  return text;
}

std::string EditorTextFromBytes(std::string_view bytes) {
  return NormalizeLineBreaks(DecodeTextBytes(CutAtZero(bytes)));
}

std::string DecryptedEditorText(std::string_view bytes) {
  const std::string_view text = CutAtZero(bytes);
  // Unlike EditorTextFromBytes, invalid text is decoded character by character with
  // DecodeLenientAt rather than all as Windows-1252.
  if (IsValidUtf8(text)) return NormalizeLineBreaks(text);
  std::string decoded;
  decoded.reserve(text.size() + text.size() / 4);
  for (std::size_t pos = 0; pos < text.size();) utf8::Append(decoded, utf8::DecodeLenientAt(text, pos));
  return NormalizeLineBreaks(decoded);
}

}  // namespace shs
