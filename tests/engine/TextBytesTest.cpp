#include <gtest/gtest.h>

#include <string>

#include "engine/TextBytes.h"

namespace shs {
namespace {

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
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Utf8ToCp1252("Ж"), std::nullopt);
  EXPECT_EQ(Utf8ToCp1252("caf\xE9"), std::nullopt);
}

TEST(TextBytes, WhatTheEditorHoldsAfterPlacingBytes) {
  struct Row {
    std::string bytes;
    std::string editor;
  };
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

}  // namespace
}  // namespace shs
