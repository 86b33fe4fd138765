/*
 * Checks how a text is recognised as holding a block. TextHoldsBlock needs at least two lines that
 * each begin, at their first column, with the case-exact ShS/ tag. StartsWithMarker checks a
 * single string for that tag.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Detection.h"

namespace shs {
namespace {

TEST(Detection, TwoLinesBeginningWithTheTag) {
  struct Row {
    const char* text;
    bool encrypted;
  };
  const Row rows[] = {
      {"", false},
      {"ShS/0123/02/0/5", false},                       // one line only: a cut block
      {"ShS/\r\nShS/", true},                           // the bare tag counts
      {"ShS\r\nShS/", false},                           // shorter than four characters
      {"text\r\nShS/a\r\nmore\r\nShS/b\r\nend", true},  // anywhere, not adjacent
      {" ShS/a\r\nShS/b", false},
      {"shs/a\r\nSHS/b\r\nShS/c", false},
      {"ShS/a\r\nShS/b\r\nShS/c", true},
      {"ShS/a\nShS/b", true},
      {"xShS/a\r\nShS/b", false},
  };
  // A space or any other character before the tag keeps a line from counting.
  for (const Row& row : rows) EXPECT_EQ(TextHoldsBlock(row.text), row.encrypted) << row.text;
}

TEST(Detection, StartsWithMarkerIsCaseSensitiveAndExact) {
  EXPECT_TRUE(StartsWithMarker("ShS/"));
  EXPECT_TRUE(StartsWithMarker("ShS/0123"));
  EXPECT_FALSE(StartsWithMarker("ShS"));
  EXPECT_FALSE(StartsWithMarker("Shs/"));
  EXPECT_FALSE(StartsWithMarker(""));
}

}  // namespace
}  // namespace shs
