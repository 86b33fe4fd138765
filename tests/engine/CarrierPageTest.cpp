// The page that carries a block: the text goes into the page's one empty place, escaped so that
// the page shows it as written; the places the page is looked for next to a program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CarrierPage.h"

namespace shs {
namespace {

TEST(CarrierPageTest, TheTextGoesIntoThePlaceEscaped) {
  const std::string page =
      "<p id=\"x\">a &amp; b</p>\n<pre id=\"carried-block\"></pre>\n<script>1 < 2</script>";
  struct TRow {
    const char* name;
    std::string text;
    std::string carried;  // what stands between the element's tags
  };
  const std::vector<TRow> rows = {
      {"a block's characters stay as they are", "ShS/0200/03/0/5\r\nAaZz09+-/\r\n",
       "ShS/0200/03/0/5\r\nAaZz09+-/\r\n"},
      {"markup and quotes", "<b>\"Tom\" & 'Jerry'</b>", "&lt;b&gt;&quot;Tom&quot; &amp; 'Jerry'&lt;/b&gt;"},
      {"an entity is written, not read", "&amp;lt;", "&amp;amp;lt;"},
      {"the end of the element, as text", "</pre><script>", "&lt;/pre&gt;&lt;script&gt;"},
      {"nothing", "", ""},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PageCarrying(page, row.text), "<p id=\"x\">a &amp; b</p>\n<pre id=\"carried-block\">" +
                                                row.carried + "</pre>\n<script>1 < 2</script>");
  }
}

TEST(CarrierPageTest, APageWithoutOneEmptyPlaceIsRefused) {
  for (const std::string page : {"<html></html>", "<pre id=\"carried-block\">x</pre>",
                                 "<pre id=\"carried-block\"></pre><pre id=\"carried-block\"></pre>", ""}) {
    SCOPED_TRACE(page);
    EXPECT_THROW(static_cast<void>(PageCarrying(page, "block")), PageError);
    EXPECT_THROW(CheckPageCarries(page), PageError);
  }
  EXPECT_NO_THROW(CheckPageCarries("<p></p><pre id=\"carried-block\"></pre>"));
}

TEST(CarrierPageTest, ThePageIsLookedForInTheBuildFolderThenWhereInstalled) {
  EXPECT_EQ(PagePlaces("/opt/build"),
            (std::vector<std::string>{"/opt/build/web/shroudscript.html",
                                      "/opt/share/shroudscript/web/shroudscript.html"}));
  EXPECT_EQ(PagePlaces("/usr/bin"),
            (std::vector<std::string>{"/usr/bin/web/shroudscript.html",
                                      "/usr/share/shroudscript/web/shroudscript.html"}));
}

}  // namespace
}  // namespace shs
