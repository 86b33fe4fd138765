// Encrypt Strongly in the real window, and Decrypt of strong blocks: the menu item and its
// shortcut, the prompts, every message with its sound and buttons, the busy cursor while the
// key is derived, and an editor left as it was on every stop. The key derivation runs at its
// cheapest (one pass over 8 MiB) with fixed salt and nonce, so every block is known.
#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "CryptWindowFixture.h"
#include "engine/Reader.h"
#include "engine/Strong.h"
#include "engine/TextBytes.h"
#include "engine/internal/BlockWriters.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/Named.h"
#include "ui/widgets/ProgressBox.h"

namespace shs::ui {
namespace {

using namespace test;
using namespace test_support;

class StrongWindowTest : public CryptWindowTest {
 public:
  StrongWindowTest() { W().SetStrongOptions(FixedStrong()); }
};

// Key derivations held until the test lets them go: the window runs its work aside through
// Runner(), and each piece of work waits at the gate until Open().
class THeldWork {
 public:
  static TMainWindow::TAsideRunner Runner(const std::shared_ptr<THeldWork>& held) {
    return [held](const std::function<void()>& work) {
      held->Wait();
      work();
    };
  }
  void Wait() {
    std::unique_lock lock(fMutex);
    fChanged.wait(lock, [&] { return fOpen; });
  }
  void Open() {
    {
      std::lock_guard lock(fMutex);
      fOpen = true;
    }
    fChanged.notify_all();
  }

 private:
  std::mutex fMutex;
  std::condition_variable fChanged;
  bool fOpen = false;
};

// Presses `key` where the focus is, as a person's keyboard would.
void PressWhereTheFocusIs(Qt::Key key) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr) << "nothing has the focus";
  QTest::keyClick(focused, key);
}

// A command that derives a key: its menu item, the editor's text and the phrases answered.
struct TBoxedCommand {
  const char* what;
  const char* item;
  std::string text;
  std::vector<TPhraseAnswer> phrases;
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
  EXPECT_EQ(W().EditorBytes(),
            WriteStrongBlock("Hello", TTypedPhrase(TTypedPhrase("SESAME")), FixedStrong()));
  EXPECT_EQ(Prompts(), QStringList({kStrongPrompt, kConfirmPrompt}));
}

TEST_F(StrongWindowTest, EncryptStronglyStepsMessagesAndOutcomes) {
  const std::string tooLong(kMostTextBytes + 1, 'x');
  std::vector<TEncryptRow> rows = SharedEncryptRows(kStrongPrompt, {kWaitEncrypting});
  rows.insert(rows.end(),
              {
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
                   {kModal, kBeepStop, kNeedsPhrase, kModal, kModal, kBusyOn, kWaitEncrypting, kBusyOff},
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
      {"right phrase",
       block,
       {},
       {{"sesame"}},
       {kModal, kBusyOn, kWaitChecking, kBusyOff, kBusyOn, kBusyOff},
       Placed(text)},
      {"inside a mail",
       mail,
       {},
       {{"sesame"}},
       {kModal, kBusyOn, kWaitChecking, kBusyOff, kBusyOn, kBusyOff},
       Placed(text)},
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
       {kModal, kBusyOn, kWaitChecking, kBusyOff, kBeepStop, kStrongMismatch, kModal, kBusyOn, kWaitChecking,
        kBusyOff, kBusyOn, kBusyOff},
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
      {"Encrypt Strongly",
       "EncryptStrongly1",
       "Plain words",
       {{"abc"}, {"abc"}},
       {kModal, kModal, kBusyOn, kWaitEncrypting, kBusyOff}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh window each time: the one before still derives the key it was cancelled from.
    MakeWindow();
    W().SetStrongOptions(FixedStrong());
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

namespace shs::ui {
namespace {

using namespace test;
using namespace test_support;

// Runs `command` in `fixture`'s window with the real progress box; `inBox` acts in the box as
// soon as it is up and active (true when it had the focus), then the held work is let go.
void RunWithTheBox(StrongWindowTest& fixture, const TBoxedCommand& command,
                   const std::function<void(TProgressBox&)>& inBox) {
  auto held = std::make_shared<THeldWork>();
  fixture.W().SetAsideRunner(THeldWork::Runner(held));
  fixture.exchange.showProgressBox = true;
  fixture.exchange.AnswerPhrases(command.phrases);
  fixture.exchange.onExchange = [&](const TExchangeRecord& record) {
    if (record.kind != TExchangeRecord::TKind::Wait) return;
    WhenModal<TProgressBox>([&, held](TProgressBox* box) {
      box->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(box));
      inBox(*box);
      held->Open();
    });
  };
  fixture.Item(command.item)->trigger();
  fixture.exchange.onExchange = nullptr;
  held->Open();  // when no box came up, the work is let go all the same
}

// While the key is derived, keys typed where the focus is (Space, Enter, letters, Tab then
// Space) do nothing: the work is not cancelled, the editor does not get them, and the block or
// the text is placed. Escape, pressed there too, cancels and leaves the editor as it was.
TEST_F(StrongWindowTest, OnlyEscapeEndsTheWaitWhileTheKeyIsDerived) {
  const std::string block = WriteStrongBlock("Secret words", TTypedPhrase("SESAME"), FixedStrong());
  const TBoxedCommand encrypt = {"Encrypt Strongly", "EncryptStrongly1", "secret plan", {{"abc"}, {"abc"}}};
  const TBoxedCommand decrypt = {"Decrypt", "Decrypt1", block, {{"sesame"}}};
  const std::vector<Qt::Key> typed = {Qt::Key_Space,  Qt::Key_Return, Qt::Key_Enter, Qt::Key_O,
                                      Qt::Key_K,      Qt::Key_Tab,    Qt::Key_Space, Qt::Key_Backtab,
                                      Qt::Key_Return, Qt::Key_Space};
  std::vector<Qt::Key> typedThenEscape = typed;
  typedThenEscape.push_back(Qt::Key_Escape);
  struct Row {
    TBoxedCommand command;
    std::vector<Qt::Key> keys;
    bool stillUp;        // whether the box is still up after the keys
    std::string placed;  // the editor afterwards
  };
  const Row rows[] = {
      {encrypt, typed, true, WriteStrongBlock("secret plan", TTypedPhrase("ABC"), FixedStrong())},
      {decrypt, typed, true, "Secret words"},
      {encrypt, typedThenEscape, false, encrypt.text},
      {decrypt, typedThenEscape, false, decrypt.text},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.command.what) + (row.stillUp ? "" : ", Escape"));
    MakeWindow();  // a fresh window each time: cancelled work of the one before runs on unseen
    W().SetStrongOptions(FixedStrong());
    ASSERT_NO_FATAL_FAILURE(ShowActive());
    W().SetEditorBytes(row.command.text);
    Editor().setFocus();
    bool wasUp = false;
    bool stillUp = false;
    RunWithTheBox(*this, row.command, [&](TProgressBox& box) {
      wasUp = box.isVisible();
      for (const Qt::Key key : row.keys) PressWhereTheFocusIs(key);
      stillUp = box.isVisible() && QApplication::activeModalWidget() == &box;
    });
    EXPECT_TRUE(wasUp);
    EXPECT_EQ(stillUp, row.stillUp);
    EXPECT_EQ(W().EditorBytes(), row.placed);
  }
}

// How many pieces of work ran aside and ended, and the most that ran at once.
struct TAsideCount {
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;
  int ended = 0;
  int running = 0;
  int most = 0;
};

// A derivation that was cancelled is still running when the next command comes: the next waits
// under "Finishing the last try..." and starts only once the last has ended, so two never run at
// once; giving up that wait stops the command and leaves the editor as it was.
TEST_F(StrongWindowTest, ANewDerivationWaitsForTheCancelledOneToEnd) {
  const std::string block = WriteStrongBlock("Secret words", TTypedPhrase("SESAME"), FixedStrong());
  struct TCommand {
    const char* item;
    std::string text;
    std::vector<TPhraseAnswer> phrases;
  };
  const TCommand decrypt = {"Decrypt1", block, {{"sesame"}}};
  const TCommand encrypt = {"EncryptStrongly1", "Plain words", {{"abc"}, {"abc"}}};
  struct Row {
    const char* what;
    TCommand first;   // cancelled while its key is derived
    TCommand second;  // started while the first still runs
    bool waitToTheEnd;
    QStringList trace;   // of the second
    std::string placed;  // by the second
    int started;         // pieces of work started in all
  };
  const Row rows[] = {
      {"Decrypt, then Decrypt",
       decrypt,
       decrypt,
       true,
       {kModal, kBusyOn, kWaitFinishing, kWaitChecking, kBusyOff, kBusyOn, kBusyOff},
       "Secret words",
       2},
      {"Decrypt, then Encrypt Strongly",
       decrypt,
       encrypt,
       true,
       {kModal, kModal, kBusyOn, kWaitFinishing, kWaitEncrypting, kBusyOff},
       WriteStrongBlock("Plain words", TTypedPhrase("ABC"), FixedStrong()),
       2},
      {"Encrypt Strongly, then Decrypt, the wait given up",
       encrypt,
       decrypt,
       false,
       {kModal, kBusyOn, kWaitFinishing, kBusyOff},
       block,
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MakeWindow();
    W().SetStrongOptions(FixedStrong());
    auto held = std::make_shared<THeldWork>();
    auto count = std::make_shared<TAsideCount>();
    W().SetAsideRunner([held, count](const std::function<void()>& work) {
      bool first = false;
      {
        std::lock_guard lock(count->mutex);
        first = count->started++ == 0;
        count->most = std::max(count->most, ++count->running);
      }
      if (first) held->Wait();  // the first runs on after its Cancel until the test lets it go
      work();
      {
        std::lock_guard lock(count->mutex);
        --count->running;
        ++count->ended;
      }
      count->changed.notify_all();
    });

    W().SetEditorBytes(row.first.text);
    exchange.AnswerPhrases(row.first.phrases);
    exchange.AnswerWaits({false});
    Item(row.first.item)->trigger();
    ASSERT_EQ(W().EditorBytes(), row.first.text);

    W().SetEditorBytes(row.second.text);
    exchange.Clear();
    exchange.AnswerPhrases(row.second.phrases);
    if (row.waitToTheEnd) {
      // The first ends while the second waits for it.
      exchange.onExchange = [&](const TExchangeRecord& record) {
        if (record.kind == TExchangeRecord::TKind::Wait &&
            record.text == TraceText(texts::kProgressFinishing))
          held->Open();
      };
    } else {
      exchange.AnswerWaits({false});
    }
    Item(row.second.item)->trigger();
    exchange.onExchange = nullptr;
    held->Open();
    EXPECT_EQ(Trace(), row.trace);
    EXPECT_EQ(W().EditorBytes(), row.placed);
    std::unique_lock lock(count->mutex);
    count->changed.wait(lock, [&] { return count->ended >= row.started; });  // the cancelled one too
    EXPECT_EQ(count->started, row.started);
    EXPECT_EQ(count->most, 1);
  }
}

}  // namespace
}  // namespace shs::ui
