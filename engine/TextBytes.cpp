#include "engine/TextBytes.h"

#include <cstdint>
#include <cstring>

#include "engine/Secret.h"
#include "engine/internal/LineBreaks.h"
#include "engine/internal/Utf8.h"

namespace shs {
namespace utf8 {

std::optional<char32_t> DecodeAt(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length;
  char32_t c;
  char32_t minimum;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1Fu, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0Fu, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07u, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (pos + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0u) != 0x80u) return std::nullopt;
    c = (c << 6) | (next & 0x3Fu);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  pos += length;
  return c;
}

std::size_t EncodedSize(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::size_t Encode(char32_t c, char* out) {
  const std::size_t size = EncodedSize(c);
  if (size == 1) {
    out[0] = static_cast<char>(c);
  } else if (size == 2) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
  } else if (size == 3) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
  }
  return size;
}

void Append(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, Encode(c, bytes));
}

namespace {
// Characters of the bytes 80 to 9F; the rest of Windows-1252 equals Latin-1.
constexpr char16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

char32_t Cp1252Char(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

char32_t DecodeLenientAt(std::string_view text, std::size_t& pos) {
  if (const auto c = DecodeAt(text, pos)) return *c;
  return Cp1252Char(static_cast<unsigned char>(text[pos++]));
}

std::optional<unsigned char> Cp1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace utf8

std::string NormalizeLineBreaks(std::string_view bytes) {
  std::string out;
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

std::optional<std::string> Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto c = utf8::DecodeAt(text, pos);
    if (!c) return std::nullopt;
    const auto byte = utf8::Cp1252Byte(*c);
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

std::string DecodeTextBytes(std::string_view bytes) {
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
  if (IsValidUtf8(text)) return NormalizeLineBreaks(text);
  std::string decoded;
  decoded.reserve(text.size() + text.size() / 4);
  for (std::size_t pos = 0; pos < text.size();) utf8::Append(decoded, utf8::DecodeLenientAt(text, pos));
  return NormalizeLineBreaks(decoded);
}

}  // namespace shs
