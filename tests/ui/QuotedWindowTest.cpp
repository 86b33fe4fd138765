// Decrypt in the real window opens a block quoted in a mail reply as it stands; other
// prefixes, and quote prefixes that differ between the block's two "ShS/" lines, are not found.
#include "engine/Strong.h"
#include "tests/support/Named.h"
#include "tests/ui/CryptWindowFixture.h"

namespace shs::ui {
namespace {

using namespace test;
using namespace test_support;

// The block with one character of its first data line changed (the second of the line's last
// group, a text byte that every check covers).
std::string Damaged(std::string block) {
  const std::size_t lineEnd = block.find("\r\n", block.find("\r\nC") + 2);
  char& c = block[lineEnd - 3];
  c = c == 'A' ? 'B' : 'A';
  return block;
}

using CryptWindowQuotedTest = CryptWindowTest;

TEST_F(CryptWindowQuotedTest, DecryptOpensABlockQuotedInAReply) {
  const std::string text = "Meet me at noon.";
  const std::string plain = WriteBlock(text, "");
  const std::string strong = WriteStrongBlock(text, "sesame", CheapStrong());
  std::string mixed = Quoted(plain, "> ");
  mixed.replace(mixed.rfind("> ShS/"), 2, ">> ");
  struct Row {
    const char* what;
    std::string editor;
    std::vector<TPhraseAnswer> phrases;
    QStringList trace;
    bool placed;
  };
  const std::vector<Row> rows = {
      {"quoted once", Reply(Quoted(plain, "> ")), {}, {kBusyOn, kBusyOff}, true},
      {"quoted twice", Reply(Quoted(Quoted(plain, "> "), "> ")), {}, {kBusyOn, kBusyOff}, true},
      {"quoted twice, no blank between", Reply(Quoted(plain, ">> ")), {}, {kBusyOn, kBusyOff}, true},
      {"quoted without the blank", Reply(Quoted(plain, ">")), {}, {kBusyOn, kBusyOff}, true},
      {"strong, quoted",
       Reply(Quoted(strong, "> ")),
       {{"sesame"}},
       {kModal, kBusyOn, kBusyOff, kBusyOn, kBusyOff},
       true},
      {"damaged",
       Reply(Quoted(Damaged(plain), "> ")),
       {},
       {kBusyOn, kBusyOff, kBeepWarning, kCrcWrong},
       true},
      {"strong, damaged", Reply(Quoted(Damaged(strong), "> ")), {}, {kBeepStop, kStrongDamaged}, false},
      {"prefixes differ", Reply(mixed), {}, {kBeepStop, kNoBlock}, false},
      {"quoted with a bar", Reply(Quoted(plain, "| ")), {}, {kBeepStop, kNoBlock}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const TEditorState before = Arrange(row.editor, row.trace, {}, row.phrases);
    Named<QAction>(W(), "Decrypt1")->trigger();
    EXPECT_EQ(Trace(), row.trace);
    // The status answers for blocks as they stand.
    if (!row.placed) {
      EXPECT_EQ(State(), before);
      EXPECT_EQ(Named<QLabel>(W(), "pan_TextType")->text(), " Normal Text");
    } else if (row.what != std::string("damaged")) {
      EXPECT_EQ(W().EditorBytes(), text);
    }
  }
}

}  // namespace
}  // namespace shs::ui
