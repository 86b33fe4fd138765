// Encrypt Strongly in the real window, and Decrypt of strong blocks: the menu item and its
// shortcut, the prompts, every message with its sound and buttons, the busy cursor while the
// key is derived, and an editor left as it was on every stop. The key derivation runs at its
// cheapest (one pass over 8 MiB) with fixed salt and nonce, so every block is known.
#include <QMenu>

#include "CryptWindowFixture.h"
#include "engine/Reader.h"
#include "engine/Strong.h"
#include "engine/TextBytes.h"
#include "engine/internal/BlockWriters.h"
#include "tests/support/Named.h"

namespace shs::ui {
namespace {

using namespace test;
using namespace test_support;

class StrongWindowTest : public CryptWindowTest {
 public:
  StrongWindowTest() { W().SetStrongOptions(FixedStrong()); }
};

TEST_F(StrongWindowTest, MenuItemFollowsEncryptWithItsShortcutAndNoButton) {
  const QList<QAction*> actions = Named<QMenu>(W(), "Action1")->actions();
  const auto encrypt = actions.indexOf(Item("Encrypt1"));
  ASSERT_GE(encrypt, 0);
  ASSERT_LT(encrypt + 1, actions.size());
  EXPECT_EQ(actions[encrypt + 1], Item("EncryptStrongly1"));
  EXPECT_EQ(Item("EncryptStrongly1")->objectName(), "EncryptStrongly1");
  EXPECT_EQ(Item("EncryptStrongly1")->text(), "Encrypt Stron&gly");
  EXPECT_EQ(Item("EncryptStrongly1")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  // Its access key is its own in the menu.
  for (QAction* other : actions) {
    if (other != Item("EncryptStrongly1")) {
      EXPECT_FALSE(other->text().contains("&g", Qt::CaseInsensitive));
    }
  }

  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ScriptMessages({kBeepStop, kNoTextToEncrypt}, {});
  QTest::keyClick(&Editor(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Trace(), QStringList({kBeepStop, kNoTextToEncrypt}));

  QTest::keyClicks(&Editor(), "Hello");
  exchange.Clear();
  exchange.AnswerPhrases({{"sesame"}, {"sesame"}});
  QTest::keyClick(&Editor(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(W().EditorBytes(), WriteStrongBlock("Hello", TTypedPhrase(TTypedPhrase("SESAME")), FixedStrong()));
  EXPECT_EQ(Prompts(), QStringList({kStrongPrompt, kConfirmPrompt}));
}

TEST_F(StrongWindowTest, EncryptStronglyStepsMessagesAndOutcomes) {
  const std::string tooLong(kMostTextBytes + 1, 'x');
  std::vector<TEncryptRow> rows = SharedEncryptRows(kStrongPrompt, {kWaitEncrypting});
  rows.insert(rows.end(), {
                              {"22,529 bytes", tooLong, {}, {}, {kBeepStop, kTooLong}, {}, std::nullopt},
                              {"already encrypted, Yes",
                               HelloBlock(),
                               {mrYes},
                               {{"abc"}, {"abc"}},
                               {kBeepQuestion, kAlready, kModal, kModal, kBusyOn, kWaitEncrypting, kBusyOff},
                               {kStrongPrompt, kConfirmPrompt},
                               "ABC"},
                              {"empty phrase, Cancel",
                               "text",
                               {mrCancel},
                               {{""}},
                               {kModal, kBeepStop, kNeedsPhrase},
                               {kStrongPrompt},
                               std::nullopt},
                              {"empty phrase, Retry, then a phrase",
                               "text",
                               {mrRetry},
                               {{""}, {"xyz"}, {"xyz"}},
                               {kModal, kBeepStop, kNeedsPhrase, kModal, kModal, kBusyOn, kWaitEncrypting,
                                kBusyOff},
                               {kStrongPrompt, kStrongPrompt, kConfirmPrompt},
                               "XYZ"},
                          });
  ExpectEncryptRows("EncryptStrongly1", rows, [](const std::string& text, const std::string& phrase) {
    return WriteStrongBlock(text, TTypedPhrase(TTypedPhrase(phrase)), FixedStrong());
  });
}

TEST_F(StrongWindowTest, TextsAndPhrasesComeBackThroughEncryptStronglyAndDecrypt) {
  const std::string everyByteButZero = EveryByte().substr(1);
  struct Row {
    std::string text;  // as the editor holds it
    QString phrase;    // as typed for Encrypt Strongly
    QString typed;     // as typed for Decrypt
  };
  const std::vector<Row> rows = {
      {"x", "k", "K"},
      {"abc", QString(45, 'q'), QString(45, 'Q')},
      {"abcd", QStringLiteral("café"), QStringLiteral("CAFÉ")},
      {std::string(48, 'a'), QStringLiteral("пароль"), QStringLiteral("ПАРОЛЬ")},
      {std::string(49, 'b'), "k", "k"},
      {EditorTextFromBytes(everyByteButZero), "k", "k"},
      {"one\r\ntwo\r\n", "k", "k"},
      {std::string(kMostTextBytes, 'z'), "k", "k"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.size());
    W().SetEditorBytes(row.text);
    ASSERT_EQ(W().EditorBytes(), row.text);
    exchange.AnswerPhrases({{row.phrase}, {row.phrase}});
    Item("EncryptStrongly1")->trigger();
    ASSERT_NE(W().EditorBytes().find("ShS/0200/03/0/" + std::to_string(row.text.size()) + "\r\n"),
              std::string::npos);
    exchange.Clear();
    exchange.AnswerPhrases({{row.typed}});
    Item("Decrypt1")->trigger();
    EXPECT_EQ(W().EditorBytes(), row.text);
    EXPECT_EQ(Trace(), QStringList({kModal, kBusyOn, kWaitChecking, kBusyOff, kBusyOn, kBusyOff}));
  }
}

TEST_F(StrongWindowTest, DecryptOfAStrongBlockStepsMessagesAndOutcomes) {
  const std::string text = "A text of fifty bytes that fills more than a line.";
  const std::string block = WriteStrongBlock(text, TTypedPhrase(TTypedPhrase("SESAME")), FixedStrong());
  const std::string mail = "From: a friend\r\nSubject: the plan\r\n\r\n" + block + "-- \r\nsignature\r\n";
  std::string damaged = block;
  damaged[damaged.find("\r\nC") + 20] ^= 1;
  const std::string cut = WithoutLine(block, 3);  // the second data line
  const std::vector<TDecryptRow> rows = {
      {"right phrase", block, {}, {{"sesame"}}, {kModal, kBusyOn, kWaitChecking, kBusyOff, kBusyOn, kBusyOff}, Placed(text)},
      {"inside a mail", mail, {}, {{"sesame"}}, {kModal, kBusyOn, kWaitChecking, kBusyOff, kBusyOn, kBusyOff}, Placed(text)},
      {"Cancel at the prompt", block, {}, {{"", mrCancel}}, {kModal}, kNothingPlaced},
      {"wrong phrase, Cancel",
       block,
       {mrCancel},
       {{"sesami"}},
       {kModal, kBusyOn, kWaitChecking, kBusyOff, kBeepStop, kStrongMismatch},
       kNothingPlaced},
      {"empty phrase, Retry, then the right one",
       block,
       {mrRetry},
       {{""}, {"sesame"}},
       {kModal, kBusyOn, kWaitChecking, kBusyOff, kBeepStop, kStrongMismatch, kModal, kBusyOn, kWaitChecking, kBusyOff,
        kBusyOn, kBusyOff},
       Placed(text)},
      {"a phrase holding a code point Unicode 15.0 does not assign, Cancel",
       WriteStrongBlock(text, TTypedPhrase(kTodhri), FixedStrong()),
       {mrCancel},
       {{QString::fromUtf8(kTodhri.data(), kTodhri.size())}},
       {kModal, kBusyOn, kWaitChecking, kBusyOff, kBeepStop, kUnassignedInPhrase},
       kNothingPlaced},
      {"damaged", damaged, {}, {}, {kBeepStop, kStrongDamaged}, kNothingPlaced},
      {"a data line lost", cut, {}, {}, {kBeepStop, kStrongTerminated}, kNothingPlaced},
  };
  for (const TDecryptRow& row : rows) ExpectDecryptRow(row);
}

}  // namespace
// Cancel in the progress box while the key is derived: the editor stays exactly as it was (text,
// selection, undo), and no message follows; the derivation runs to its end unseen.
TEST_F(StrongWindowTest, CancelWhileTheKeyIsDerivedChangesNothing) {
  const std::string block = WriteStrongBlock("Secret words", TTypedPhrase("SESAME"), FixedStrong());
  struct Row {
    const char* what;
    const char* item;
    std::string text;
    std::vector<TPhraseAnswer> phrases;
    QStringList trace;
  };
  const Row rows[] = {
      {"Decrypt", "Decrypt1", block, {{"sesame"}}, {kModal, kBusyOn, kWaitChecking, kBusyOff}},
      {"Encrypt Strongly", "EncryptStrongly1", "Plain words", {{"abc"}, {"abc"}},
       {kModal, kModal, kBusyOn, kWaitEncrypting, kBusyOff}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    W().SetEditorBytes(row.text);
    Editor().selectAll();
    const TEditorState before = State();
    exchange.Clear();
    exchange.AnswerPhrases(row.phrases);
    exchange.AnswerWaits({false});
    Item(row.item)->trigger();
    EXPECT_EQ(Trace(), row.trace);
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(exchange.BusyNow());
  }
}

}  // namespace shs::ui
