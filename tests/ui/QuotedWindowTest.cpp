// Decrypt in the real window opens a block quoted in a mail reply as it stands, and a block
// whose line breaks a mail client moved; other prefixes, and quote prefixes that differ between
// the block's two "ShS/" lines, are not found.
#include "CryptWindowFixture.h"
#include "engine/Strong.h"
#include "engine/internal/BlockWriters.h"
#include "tests/support/Named.h"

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

// The text as the editor holds it once loaded or pasted: a lone CR is a line break of its own,
// so a doubled line end (CR CR LF) is two.
std::string AsTheEditorHoldsIt(std::string text) {
  for (std::size_t at = 0; (at = text.find("\r\r\n", at)) != std::string::npos; at += 4)
    text.insert(at + 1, "\n");
  return text;
}

using CryptWindowQuotedTest = CryptWindowTest;

TEST_F(CryptWindowQuotedTest, DecryptOpensABlockQuotedInAReply) {
  const std::string text = "Meet me at noon.";
  const std::string plain = WriteBlock(text, TPhraseBytes());
  const std::string strong = WriteStrongBlock(text, TTypedPhrase("sesame"), CheapStrong());
  std::string mixed = Quoted(plain, "> ");
  mixed.replace(mixed.rfind("> ShS/"), 2, ">> ");
  const std::vector<TDecryptRow> rows = {
      {"quoted once", Reply(Quoted(plain, "> ")), {}, {}, {kBusyOn, kBusyOff}, Placed(text)},
      {"quoted twice", Reply(Quoted(Quoted(plain, "> "), "> ")), {}, {}, {kBusyOn, kBusyOff}, Placed(text)},
      {"quoted twice, no blank between",
       Reply(Quoted(plain, ">> ")),
       {},
       {},
       {kBusyOn, kBusyOff},
       Placed(text)},
      {"quoted without the blank", Reply(Quoted(plain, ">")), {}, {}, {kBusyOn, kBusyOff}, Placed(text)},
      {"strong, quoted",
       Reply(Quoted(strong, "> ")),
       {},
       {{"sesame"}},
       {kModal, kBusyOn, kWaitChecking, kBusyOff, kBusyOn, kBusyOff},
       Placed(text)},
      {"damaged",
       Reply(Quoted(Damaged(plain), "> ")),
       {},
       {},
       {kBusyOn, kBusyOff, kBeepWarning, kCrcWrong},
       kDamagedTextPlaced},
      {"strong, damaged",
       Reply(Quoted(Damaged(strong), "> ")),
       {},
       {},
       {kBeepStop, kStrongDamaged},
       kNothingPlaced},
      {"prefixes differ", Reply(mixed), {}, {}, {kBeepStop, kNoBlock}, kNothingPlaced},
      {"quoted with a bar", Reply(Quoted(plain, "| ")), {}, {}, {kBeepStop, kNoBlock}, kNothingPlaced},
  };
  for (const TDecryptRow& row : rows) {
    ExpectDecryptRow(row);
    // The status answers for blocks as they stand.
    if (row.placed.kind == TPlaced::TKind::Nothing) {
      EXPECT_EQ(TextType(), " Normal Text") << row.what;
    }
  }
}

TEST_F(CryptWindowQuotedTest, DecryptOpensABlockWhoseLineBreaksAMailClientMoved) {
  const std::string text =
      "Meet me at noon, by the old bridge over the river.\r\nBring the map, the lamp and the "
      "key.";
  const std::string guarded = WriteBlock(text, TPhraseBytes("SESAME"));
  const std::string strong = WriteStrongBlock(text, TTypedPhrase("sesame"), CheapStrong());
  std::vector<TDecryptRow> rows;
  for (const TLineBreakTransport& transport : LineBreakTransports()) {
    rows.push_back({transport.name,
                    AsTheEditorHoldsIt(transport.carry(guarded)),
                    {},
                    {{"sesame"}},
                    {kModal, kBusyOn, kBusyOff},
                    Placed(text)});
    rows.push_back({transport.name,
                    AsTheEditorHoldsIt(transport.carry(strong)),
                    {},
                    {{"sesame"}},
                    {kModal, kBusyOn, kWaitChecking, kBusyOff, kBusyOn, kBusyOff},
                    Placed(text)});
  }
  for (const TDecryptRow& row : rows) ExpectDecryptRow(row);
}

}  // namespace
}  // namespace shs::ui
