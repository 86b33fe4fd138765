// shs encrypt --page: the browser page holding the new block, found in the program's build
// folder or where the package installs it; a missing page or one without its place for the block
// stops with a message and writes nothing.
#include <filesystem>

#include "ShsCommandFixture.h"
#include "engine/CarrierPage.h"

namespace shs::cli::testing {

using namespace test_support;

namespace {

const std::string kPageStart = "<!DOCTYPE html>\n<p>the page</p>\n<pre id=\"carried-block\">";
const std::string kPageEnd = "</pre>\n</html>\n";

std::string Page(std::string_view mark) { return kPageStart + "</pre>\n" + std::string(mark) + kPageEnd; }

}  // namespace

class ShsPageTest : public ShsCommandTest {
 protected:
  // Writes `page` at `place`, a path inside the scratch folder, making its folders.
  void PutPage(const std::string& place, std::string_view page) const {
    std::filesystem::create_directories(std::filesystem::path(fFolder.Path(place)).parent_path());
    fFolder.Write(place, page);
  }

  // The block the page at `out` carries, or "" when it does not hold it between the page's
  // own start and end, exactly once.
  static std::string CarriedBlock(const std::string& out, std::string_view mark) {
    const std::string end = "</pre>\n" + std::string(mark) + kPageEnd;
    if (!out.starts_with(kPageStart) || !out.ends_with(end)) return "";
    return out.substr(kPageStart.size(), out.size() - kPageStart.size() - end.size());
  }
};

TEST_F(ShsPageTest, EncryptPageWritesThePageHoldingTheBlock) {
  struct TPlaceRow {
    const char* name;
    std::vector<std::pair<std::string, std::string>> pages;  // place in the scratch folder, mark
    std::string used;                                        // the mark of the page written
  };
  const std::vector<TPlaceRow> rows = {
      {"build folder", {{"bin/web/shroudscript.html", "build"}}, "build"},
      {"installed", {{"share/shroudscript/web/shroudscript.html", "installed"}}, "installed"},
      {"both: the build folder's first",
       {{"bin/web/shroudscript.html", "build"}, {"share/shroudscript/web/shroudscript.html", "installed"}},
       "build"},
  };
  for (const TPlaceRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(fFolder.Path("bin"));
    std::filesystem::remove_all(fFolder.Path("share"));
    std::filesystem::create_directories(fFolder.Path("bin"));
    for (const auto& [place, mark] : row.pages) PutPage(place, Page(mark));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"encrypt", "--page", "--phrase-file", "@secret"},
          std::vector<std::string>{"encrypt", "@hello.txt", "--strong", "--page", "--phrase-file",
                                   "@secret"}}) {
      const TRun run = Run(args, "Hello");
      EXPECT_EQ(run.status, kExitDone) << run.err;
      EXPECT_EQ(run.err, "");
      const std::string block = CarriedBlock(run.out, row.used);
      ASSERT_NE(block, "") << run.out;
      EXPECT_EQ(run.out.find("<pre id=\"carried-block\">"), run.out.rfind("<pre id=\"carried-block\">"));
      EXPECT_EQ(DecryptWith(block, "secret\n").out, "Hello");
      EXPECT_EQ(block.find("/03/0/") != std::string::npos, args.size() == 6) << block;  // method 03: strong
    }
  }
}

TEST_F(ShsPageTest, EncryptPageWithoutAUsablePageWritesNothing) {
  const std::string build = fFolder.Path("bin/web/shroudscript.html");
  const std::string installed = fFolder.Path("share/shroudscript/web/shroudscript.html");
  const std::string notFound = Says("The browser page was not found; looked for " + build + " and " +
                                    installed + ".  \"make web\" builds it.");
  const std::string noPlace = Says("The browser page does not have one empty place for the block.");
  struct TPageRow {
    const char* name;
    std::optional<std::string> page;  // at the build folder's place; nullopt: none
    std::string err;
  };
  const std::vector<TPageRow> rows = {
      {"no page", std::nullopt, notFound},
      {"no place for the block", "<!DOCTYPE html>\n<pre id=\"other\"></pre>\n", noPlace},
      {"two places", Page("") + Page(""), noPlace},
      {"a place already filled", "<pre id=\"carried-block\">x</pre>", noPlace},
  };
  std::filesystem::create_directories(fFolder.Path("bin/web"));
  for (const TPageRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(build);
    if (row.page) fFolder.Write("bin/web/shroudscript.html", *row.page);
    // The page is looked for first: no phrase is asked on the terminal.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"encrypt", "--page", "--phrase-file", "@secret"},
          std::vector<std::string>{"encrypt", "--strong", "--page"}}) {
      const TRun run = Run(args, "Hello");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, row.err);
      EXPECT_EQ(run.status, kExitFailure);
    }
  }
}

TEST_F(ShsPageTest, PageGoesWithEncryptOnly) {
  const std::string refused = Says("The option --page goes with encrypt only.  Try \"shs --help\".");
  ExpectRows({
      {"decrypt",
       {"decrypt", "--page", "--phrase-file", "@secret"},
       HelloBlock(2),
       "",
       refused,
       kExitFailure},
      {"check", {"check", "--page"}, HelloBlock(2), "", refused, kExitFailure},
  });
}

}  // namespace shs::cli::testing
