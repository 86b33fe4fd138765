/*
 * Runs the engine's text-byte conversions against tables of inputs and exact expected outputs:
 * line breaks, UTF-8 validity, Windows-1252 in both directions, and the text an editor receives
 * from bytes. Each test feeds every row to one function, and the failure message carries the input
 * or the row's name. Two fallback rules are contrasted. Decoding and placing read the whole text
 * as Windows-1252 once any byte is not UTF-8. Decrypted text keeps every valid UTF-8 sequence and
 * reads only the stray bytes as Windows-1252.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Secret.h"
#include "engine/TextBytes.h"
#include "engine/internal/Utf8.h"

namespace shs {
namespace {

using namespace std::string_literals;

// A lone LF, a lone CR and a CR LF each become one CR LF, so "\r\r\n" gives two breaks and "\n\r"
// also gives two, because LF followed by CR is not taken as a pair.
TEST(TextBytes, LineBreaksBecomeCrLf) {
  struct Row {
    std::string in;
    std::string out;
  };
  const Row rows[] = {
      {"a\nb", "a\r\nb"},       {"a\rb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\r\r\nb", "a\r\n\r\nb"},
      {"a\n\rb", "a\r\n\r\nb"}, {"\n", "\r\n"},     {"end\r", "end\r\n"}, {"", ""},
      {"no break", "no break"},
  };
  for (const Row& row : rows) EXPECT_EQ(NormalizeLineBreaks(row.in), row.out);
}

// Each refused row breaks a different rule of well-formed UTF-8: a stray Windows-1252 byte, an
// overlong form of zero, an encoded surrogate, a code point above U+10FFFF, and a sequence cut
// short.
TEST(TextBytes, Utf8Validity) {
  struct Row {
    std::string bytes;
    bool valid;
  };
  const Row rows[] = {
      {"plain", true},
      {"caf\xC3\xA9", true},
      {"\xE2\x82\xAC", true},
      {"\xF0\x9F\x94\x92", true},
      {"caf\xE9", false},           // Windows-1252
      {"\xC0\x80", false},          // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE2\x82", false},          // cut short
  };
  for (const Row& row : rows) EXPECT_EQ(IsValidUtf8(row.bytes), row.valid) << row.bytes;
}

TEST(TextBytes, Windows1252BothWays) {
  EXPECT_EQ(Cp1252ToUtf8("\x80\xE9\x93"), "€é“");
  // The five bytes Windows-1252 leaves unassigned map to the C1 control with the same number, so
  // every byte from 1 to 255 has a character and the round trip below is exact.
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  // No Windows-1252 form exists for a character outside that set, or for input that is not UTF-8,
  // so both give nullopt.
  EXPECT_EQ(Utf8ToCp1252("Ж"), std::nullopt);
  EXPECT_EQ(Utf8ToCp1252("caf\xE9"), std::nullopt);
}

// The secret overload must decode exactly as the plain one. In "\xE9\xC3\xA9" the first byte is
// not UTF-8, so all three bytes are read as Windows-1252 and the valid "é" after it becomes "Ã©".
TEST(TextBytes, SecretBytesAreDecodedAsPlainOnes) {
  std::string every;
  for (int b = 1; b < 256; ++b) every.push_back(static_cast<char>(b));
  struct Row {
    std::string bytes;
    std::string text;
  };
  const Row rows[] = {
      {"", ""},
      {"plain", "plain"},
      {"caf\xC3\xA9 \xF0\x9F\x94\x92", "caf\xC3\xA9 \xF0\x9F\x94\x92"},  // UTF-8 kept
      {"caf\xE9", "café"},                                               // else Windows-1252
      {"\x80\x93\x81", "€“\u0081"},
      {"\xE9\xC3\xA9", "éÃ©"},  // one byte that is not UTF-8 turns every byte
      {every, Cp1252ToUtf8(every)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DecodeTextBytes(row.bytes), row.text) << row.bytes;
    EXPECT_EQ(DecodeTextBytes(TSecretBytes(row.bytes)).View(), row.text) << row.bytes;
  }
}

TEST(TextBytes, WhatTheEditorHoldsAfterPlacingBytes) {
  struct Row {
    std::string bytes;
    std::string editor;
  };
  // Placing decodes, normalizes line breaks and stops at the first zero byte, so "before\0after"
  // gives "before". In the last row the lone A0 turns E2 80 A8 into three characters instead of
  // the line separator.
  const Row rows[] = {
      {"one\ntwo", "one\r\ntwo"},
      {std::string("before\0after", 12), "before"},
      {"caf\xE9\r", "café\r\n"},  // not UTF-8: Windows-1252
      {"caf\xC3\xA9", "café"},
      {"\xC2\xA0 and \xE2\x80\xA8", "\xC2\xA0 and \xE2\x80\xA8"},  // no-break space, line separator kept
      // One byte that is not UTF-8 makes the whole text Windows-1252.
      {"\xA0 and \xE2\x80\xA8", "\u00A0 and \u00E2\u20AC\u00A8"},
  };
  for (const Row& row : rows) EXPECT_EQ(EditorTextFromBytes(row.bytes), row.editor) << row.bytes;
}

// Unlike placing, only each invalid byte is read as Windows-1252 and the valid sequences around it
// stay. In "first byte lost", the stray A9 becomes "©" while both "é" pairs are kept. The ""s
// literals keep the zero byte inside the string, where it ends the text.
TEST(TextBytes, DecryptedTextFallsBackToWindows1252ByteByByte) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string editor;
  };
  const Row rows[] = {
      {"valid UTF-8", "caf\xC3\xA9 \xE2\x82\xAC\n\xF0\x9F\x94\x92",
       "caf\xC3\xA9 \xE2\x82\xAC\r\n\xF0\x9F\x94\x92"},
      {"byte-order mark kept", "\xEF\xBB\xBFtext", "\xEF\xBB\xBFtext"},
      {"one Windows-1252 byte among UTF-8", "\xC3\xA9t\xE9 \xC3\xA9", "\xC3\xA9t\xC3\xA9 \xC3\xA9"},
      {"first byte of an \"é\" lost", "\xC3\xA9\xA9\xC3\xA9", "\xC3\xA9\xC2\xA9\xC3\xA9"},
      {"second byte of an \"é\" changed", "\xC3\xA9\xC3\x29\xC3\xA9", "\xC3\xA9\xC3\x83)\xC3\xA9"},
      {"sequence cut at the end", "caf\xC3\xA9 \xE2\x82", "caf\xC3\xA9 \xC3\xA2\xE2\x80\x9A"},
      {"bytes 80 to 9F", "\x80\x81\x93\x9F \xC3\xA9", "\xE2\x82\xAC\xC2\x81\xE2\x80\x9C\xC5\xB8 \xC3\xA9"},
      {"overlong form", "\xC0\x80\xC3\xA9", "\xC3\x80\xE2\x82\xAC\xC3\xA9"},
      {"encoded surrogate", "\xED\xA0\x80\xC3\xA9", "\xC3\xAD\xC2\xA0\xE2\x82\xAC\xC3\xA9"},
      {"line breaks beside a damaged byte", "\xE9\na\rb\r\n\xC3\xA9", "\xC3\xA9\r\na\r\nb\r\n\xC3\xA9"},
      {"zero byte ends the text", "\xC3\xA9\0\xE9 after"s, "\xC3\xA9"},
      {"zero byte first", "\0\xC3\xA9"s, ""},
      {"empty", "", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(DecryptedEditorText(row.bytes), row.editor) << row.name;
}

}  // namespace
}  // namespace shs
