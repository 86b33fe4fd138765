// Encrypt and Decrypt in the real window, answered through the scripted user exchange:
// the blocks they write and read, every message with its sound, buttons and outcome, the
// phrase dialog's prompts, the busy cursor, and an editor left as it was on every stop.
#include "CryptWindowFixture.h"
#include "engine/internal/BlockWriters.h"
#include "tests/support/Named.h"
#include "tests/support/TestFiles.h"

namespace shs::ui {
namespace {

using namespace test;
using namespace test_support;

// ---- Encrypt ------------------------------------------------------------------------------

TEST_F(CryptWindowTest, HelloTypedAndEncryptedWithoutAPhraseGivesTheWorkedBlock) {
  W().show();
  QTest::keyClicks(&Editor(), "Hello");
  ASSERT_EQ(W().EditorBytes(), "Hello");
  // Scripts one phrase dialog showing, answered with an empty phrase; the trace below shows that
  // this single showing is the only dialog before the busy cursor.
  exchange.AnswerPhrases({{""}});
  Item("Encrypt1")->trigger();

  EXPECT_EQ(W().EditorBytes(), HelloBlock());
  // The phrase dialog is modal and comes before the busy cursor, and no message box appears
  // anywhere in the run.
  EXPECT_EQ(Trace(), QStringList({kModal, kBusyOn, kBusyOff}));
  ASSERT_EQ(exchange.phraseShowings.size(), 1u);
  EXPECT_EQ(exchange.phraseShowings[0].prompt, kFirstPrompt);
  EXPECT_TRUE(exchange.phraseShowings[0].ownedByMainWindow);
  EXPECT_EQ(TextType(), " Encrypted Text");
  EXPECT_EQ(Bytes(), QStringLiteral(" %1 bytes").arg(HelloBlock().size()));
  // The block replaces the typed text with no undo step left, and the cursor goes back to the
  // start of the editor.
  EXPECT_FALSE(W().CanUndo());
  EXPECT_EQ(Editor().textCursor().position(), 0);
}

// Each row encrypts with one phrase and decrypts with the same phrase in other letter case, so the
// round trip shows that the phrase is matched regardless of case.
TEST_F(CryptWindowTest, TextAndPhraseComeBackThroughEncryptAndDecrypt) {
  struct Row {
    std::string text;
    QString phraseAtEncrypt;
    QString phraseAtDecrypt;
    std::string parameterLine;
  };
  const std::vector<Row> rows = {
      {"Secret text\r\nsecond line", "open sesame", "OPEN sesame", "ShI/9523/35/71/54"},
      {"Grüße, мир € \u00a0\r\n", "straße", "STRAßE", "ShS/0123/02/6/24"},
      {"Pass\r\n\r\n", "пароль", "ПАРОЛЬ", "ShS/0123/02/12/8"},  // UTF-8 form: 12 bytes
      {"x", std::string(45, 'q').c_str(), std::string(45, 'Q').c_str(), "ShS/0123/02/45/1"},
      {"no phrase at all", "", "", "ShS/0123/02/0/16"},
      {"\uFEFFmarked with a byte-order mark\r\n", "", "", "ShS/0123/02/0/34"},
  };
  // SCOPED_TRACE labels any failure in this loop with the row's text, because all rows share one
  // body.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    W().SetEditorBytes(row.text);
    // Clearing per row restarts phraseShowings at index 0, which the check of index 2 below relies
    // on.
    exchange.Clear();
    EncryptWith(row.phraseAtEncrypt);
    const std::string block = W().EditorBytes();
    const std::vector<std::string_view> lines = SplitLines(block);
    ASSERT_GE(lines.size(), 2u);
    // The second line is the parameter line; in the first row 11 and 24 equal the byte counts of
    // "open sesame" and of the text. In the last row 34 is the 3 UTF-8 bytes of the byte-order
    // mark plus 29 letters plus CR LF.
    EXPECT_EQ(lines[1], row.parameterLine);

    // A block written without a phrase is decrypted with no phrase dialog scripted, so none may be
    // shown.
    if (!row.phraseAtDecrypt.isEmpty()) exchange.AnswerPhrases({{row.phraseAtDecrypt}});
    Item("Decrypt1")->trigger();
    EXPECT_EQ(W().EditorBytes(), row.text);
    EXPECT_EQ(TextType(), " Normal Text");
    EXPECT_FALSE(W().CanUndo());
    // Checks that no message box appears while the busy cursor is on.
    ExpectNoMessageWhileBusy();
    // A non-empty phrase is asked twice at Encrypt (first, then confirm, as the mismatch row below
    // shows), so the Decrypt prompt is the third showing.
    if (!row.phraseAtDecrypt.isEmpty()) {
      ASSERT_EQ(exchange.phraseShowings.size(), 3u);
      EXPECT_EQ(exchange.phraseShowings[2].prompt, kDecryptPrompt);
    }
  }
}

TEST_F(CryptWindowTest, EncryptStepsMessagesAndOutcomes) {
  // 225 lines of 100 bytes with their breaks, and one of 28.
  std::vector<std::string> lines(225, std::string(98, 'x'));
  // Each "x" line is 98 + 2 = 100 bytes and the "y" line is 26 + 2 = 28, giving 22,500 + 28 =
  // 22,528, which assumes CrLfLines ends every line, the last one included, with CR LF.
  lines.push_back(std::string(26, 'y'));
  const std::string exactly22528 = CrLfLines(lines);
  ASSERT_EQ(exactly22528.size(), kMostTextBytes);
  // One byte more than the limit, which must be refused before any dialog.
  const std::string oneOver = exactly22528 + "z";
  // Characters outside ASCII count their UTF-8 bytes: 11,264 two-byte letters are 22,528.
  std::string twoByteLetters;
  // 11,264 × 2 = 22,528; one more "é" makes 22,530, which is refused.
  for (int i = 0; i < 11264; ++i) twoByteLetters += "é";

  // The rows shared with other Encrypt tests come first; the rows added here cover the size limit,
  // text that is already a block, and a phrase mismatch.
  std::vector<TEncryptRow> rows = SharedEncryptRows(kFirstPrompt);
  rows.insert(
      rows.end(),
      {
          {"22,529 bytes, breaks count two", oneOver, {}, {}, {kBeepStop, kTooLong}, {}, std::nullopt},
          {"22,528 bytes pass", exactly22528, {}, {{""}}, {kModal, kBusyOn, kBusyOff}, {kFirstPrompt}, ""},
          {"22,528 UTF-8 bytes pass",
           twoByteLetters,
           {},
           {{""}},
           {kModal, kBusyOn, kBusyOff},
           {kFirstPrompt},
           ""},
          {"22,530 UTF-8 bytes", twoByteLetters + "é", {}, {}, {kBeepStop, kTooLong}, {}, std::nullopt},
          {"already encrypted, Yes",
           HelloBlock(),
           {mrYes},
           {{""}},
           {kBeepQuestion, kAlready, kModal, kBusyOn, kBusyOff},
           {kFirstPrompt},
           ""},
          {"mismatch, Retry, then no phrase",
           "text",
           {mrRetry},
           {{"abc"}, {"ab"}, {""}},
           {kModal, kModal, kBeepStop, kNoMatch, kModal, kBusyOn, kBusyOff},
           {kFirstPrompt, kConfirmPrompt, kFirstPrompt},
           ""},
      });
  // The expected block is built by the engine's own writer from each row's text and phrase, so the
  // editor must hold exactly what WriteBlock gives.
  ExpectEncryptRows("Encrypt1", rows, [](const std::string& text, const std::string& phrase) {
    return WriteBlock(text, TPhraseBytes(phrase));
  });
}

TEST_F(CryptWindowTest, EncryptedBlockDecryptsToTheTextThatWasInTheEditor) {
  // Also when that text was itself a block: encrypting again and decrypting gives it back.
  struct Row {
    std::string text;
    std::vector<int> messageAnswers;
  };
  // The second row encrypts a text that is already a block and answers the "already encrypted"
  // question with Yes; decrypting once must give that block back unchanged.
  for (const Row& row : {Row{"plain words\r\n", {}}, Row{HelloBlock(), {mrYes}}}) {
    W().SetEditorBytes(row.text);
    // Each scripted answer is queued separately, one per expected message.
    for (int answer : row.messageAnswers) exchange.AnswerMessages({answer});
    EncryptWith("key");
    exchange.AnswerPhrases({{"key"}});
    Item("Decrypt1")->trigger();
    EXPECT_EQ(W().EditorBytes(), row.text);
  }
}

TEST_F(CryptWindowTest, NoFileIsWrittenBesideTheProgram) {
  // A file of this name in the current folder must survive an Encrypt byte for byte; the test
  // removes it afterwards.
  const QString leftover = QStringLiteral("~SHS~TMP.TMP");
  ASSERT_NO_FATAL_FAILURE(WriteAll(leftover, "a user's own file"));
  W().SetEditorBytes("text");
  EncryptWith("");
  EXPECT_EQ(ReadAll(leftover), "a user's own file");
  QFile::remove(leftover);
}

// ---- Decrypt ------------------------------------------------------------------------------

TEST_F(CryptWindowTest, DecryptStepsMessagesAndOutcomes) {
  const std::string sample = "The quick brown fox jumps over the lazy dog, then naps by the old river bank.";
  const std::string sampleBlock = WriteBlock(sample, TPhraseBytes());
  const std::vector<std::string_view> sampleLines = SplitLines(sampleBlock);
  // Index 0 is the header, 1 the parameters, 2 and 3 the data lines, 4 the check line and 5 the
  // footer; WithLine and WithChar below address lines by these indices.
  ASSERT_EQ(sampleLines.size(), 6u);  // header, parameters, two data lines, check, footer

  // The second data line cut after four groups: 16 + 4 groups were read.
  const std::string cut = WithLine(sampleBlock, 3, sampleLines[3].substr(0, 20));
  // The third character of a data line changed: the check value no longer agrees.
  const std::string damaged = WithChar(sampleBlock, 2, 3, sampleLines[2][2] == 'A' ? 'B' : 'A');
  // The footer "ShS/" carries no number: the text is still placed, followed by a warning that the
  // check value is missing.
  const std::string noCheckValue = CrLfLines({"ShS/0123/02/0/5", "CWD1EVZup", "ShS/"});
  // Mail headers before the block and a signature after it are skipped, and the block is still
  // found.
  const std::string inAMail = "From: someone\r\nSubject: for you\r\n\r\n" + HelloBlock() + "-- \r\nsignature";
  // Only the three ShS lines, with no asterisk lines around them, are enough to decrypt.
  const std::string withoutAsterisks = CrLfLines({"ShS/0123/02/0/5", "CWD1EVZup", "ShS/59576"});
  const std::string protectedBlock = WriteBlock("guarded words", TPhraseBytes("SESAME"));
  // The phrase is given as bytes here, so the block can hold a phrase that the dialog later
  // refuses to take.
  const std::string todhriBlock = WriteBlock("guarded words", PhraseBlockBytes(TTypedPhrase(kTodhri)));

  // Refusals before the busy cursor leave the editor as it was; damage found after decrypting
  // gives a warning once the text has been placed.
  const std::vector<TDecryptRow> rows = {
      {"empty", "", {}, {}, {kBeepStop, kNoTextToDecrypt}, kNothingPlaced},
      {"blanks only", "   \r\n\t \r\n", {}, {}, {kBeepStop, kNoBlock}, kNothingPlaced},
      {"small letters",
       CrLfLines({"shs/0123/02/0/5", "CWD1EVZup", "shs/59576"}),
       {},
       {},
       {kBeepStop, kNoBlock},
       kNothingPlaced},
      {"one marker line",
       CrLfLines({"ShS/0123/02/0/5", "CWD1EVZup"}),
       {},
       {},
       {kBeepStop, kNoBlock},
       kNothingPlaced},
      {"parameter line of 14",
       CrLfLines({"ShS/0123/02/0/", "CWD1EVZup", "ShS/59576"}),
       {},
       {},
       {kBeepStop, kNotValid},
       kNothingPlaced},
      {"fifth slash",
       CrLfLines({"ShS/0123/02/0/100/", "CWD1EVZup", "ShS/59576"}),
       {},
       {},
       {kBeepStop, kNotValid},
       kNothingPlaced},
      {"method 03",
       CrLfLines({"ShS/0123/03/0/10", "CWD1EVZup", "ShS/59576"}),
       {},
       {},
       {kBeepStop, Box("Error [OK]", texts::MethodTooHigh("1.23"))},
       kNothingPlaced},
      {"worked example", HelloBlock(), {}, {}, {kBusyOn, kBusyOff}, Placed("Hello")},
      {"inside a mail", inAMail, {}, {}, {kBusyOn, kBusyOff}, Placed("Hello")},
      {"without asterisk lines", withoutAsterisks, {}, {}, {kBusyOn, kBusyOff}, Placed("Hello")},
      {"version 2.00 still reads",
       CrLfLines({"ShS/0200/02/0/5", "CWD1EVZup", "ShS/59576"}),
       {},
       {},
       {kBusyOn, kBusyOff},
       Placed("Hello")},
      {"cut", cut, {}, {}, {kBusyOn, kBusyOff, kBeepWarning, kTerminated}, Placed(sample.substr(0, 60))},
      {"damaged", damaged, {}, {}, {kBusyOn, kBusyOff, kBeepWarning, kCrcWrong}, kDamagedTextPlaced},
      {"no check value",
       noCheckValue,
       {},
       {},
       {kBusyOn, kBusyOff, kBeepWarning, kCrcMissing},
       Placed("Hello")},
      {"protected, Cancel", protectedBlock, {}, {{"sesame", mrCancel}}, {kModal}, kNothingPlaced},
      {"protected, wrong then Cancel",
       protectedBlock,
       {mrCancel},
       {{"sesam"}},
       {kModal, kBeepStop, kWrongPhrase},
       kNothingPlaced},
      {"protected, wrong, Retry, right",
       protectedBlock,
       {mrRetry},
       {{"sesamE!"}, {"sesame"}},
       {kModal, kBeepStop, kWrongPhrase, kModal, kBusyOn, kBusyOff},
       Placed("guarded words")},
      // Refused, never called a wrong phrase, though its bytes are those the block holds.
      {"a phrase holding a code point Unicode 15.0 does not assign, Cancel",
       todhriBlock,
       {mrCancel},
       {{QString::fromUtf8(kTodhri.data(), kTodhri.size())}},
       {kModal, kBeepStop, kUnassignedInPhrase},
       kNothingPlaced},
  };
  // ExpectDecryptRow scripts the row's message and phrase answers, triggers Decrypt1, and compares
  // the trace and the editor.
  for (const TDecryptRow& row : rows) ExpectDecryptRow(row);
}

// Column 0 of a group changes the text with no warning; column 1 changes it and warns that the
// check value is wrong.
TEST_F(CryptWindowTest, DamageThatTheCheckValueCoversIsPlacedAndReported) {
  // Method 2 leaves the first character of a group out of its check value: that change is
  // placed without a word, while a change to the second character is reported.
  const std::size_t group = HelloBlock().find("CWD1EVZup") + 1;
  struct Row {
    std::size_t column;
    QStringList trace;
  };
  for (const Row& row : {Row{0, {kBusyOn, kBusyOff}}, Row{1, {kBusyOn, kBusyOff, kBeepWarning, kCrcWrong}}}) {
    std::string damaged = HelloBlock();
    damaged[group + row.column] = damaged[group + row.column] == 'A' ? 'B' : 'A';
    W().SetEditorBytes(damaged);
    exchange.Clear();
    // Scripts answers for the messages listed in the trace, so a warning that comes up cannot
    // block the test.
    ScriptMessages(row.trace, {});
    Item("Decrypt1")->trigger();
    EXPECT_EQ(Trace(), row.trace) << row.column;
    // In both rows the damaged result is placed rather than refused.
    EXPECT_NE(W().EditorBytes(), "Hello") << row.column;
  }
}

// Only a zero byte cuts the text; lone CR or LF become CR LF; and bytes that are not valid UTF-8
// are read as Windows-1252 one byte at a time. For example, 0xE9 becomes é (C3 A9) and 0x80
// becomes € (E2 82 AC).
TEST_F(CryptWindowTest, DecryptedBytesArePlacedWithOnlyTheirDamagedBytesReadAsWindows1252) {
  struct Row {
    const char* what;
    std::string decrypted;
    std::string editor;
    QStringList trace;
  };
  const QStringList quiet = {kBusyOn, kBusyOff};
  const std::vector<Row> rows = {
      {"cut at the first zero byte", std::string("before\0after", 12), "before",
       quiet +
           QStringList{kBeepWarning, ZeroByteWarning("decrypted text", "5 bytes after it were left out.")}},
      {"one byte after the zero byte", std::string("xy\0z", 4), "xy",
       quiet + QStringList{kBeepWarning, ZeroByteWarning("decrypted text", "1 byte after it was left out.")}},
      {"a zero byte at the end", std::string("end\0", 4), "end",
       quiet +
           QStringList{kBeepWarning,
                       Box("Warning [OK]", "The decrypted text ends with a zero byte, which was left out.")}},
      {"lone breaks become CR LF", "a\nb\rc\r\n", "a\r\nb\r\nc\r\n", quiet},
      {"not UTF-8: Windows-1252", "caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac", quiet},
      // One damaged byte among good "é"s costs only its own character.
      {"one byte not UTF-8 among UTF-8", "\xc3\xa9t\xc3\xa9 \x80 \xc3\xa9t\xc3\xa9",
       "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xc3\xa9t\xc3\xa9", quiet},
  };
  for (const Row& row : rows) {
    // Each row's raw bytes are written into a block with no phrase, so Decrypt gives exactly those
    // bytes back.
    W().SetEditorBytes(WriteBlock(row.decrypted, TPhraseBytes()));
    exchange.Clear();
    ScriptMessages(row.trace, {});
    std::vector<std::string> editorAtMessages;
    // Records the editor at each message box, to show the text is placed before its warning is
    // shown.
    exchange.onExchange = [&](const TExchangeRecord& record) {
      if (record.kind == TExchangeRecord::TKind::Message) editorAtMessages.push_back(W().EditorBytes());
    };
    Item("Decrypt1")->trigger();
    // The hook captures this iteration's locals by reference, so it is removed before they go out
    // of scope.
    exchange.onExchange = nullptr;
    EXPECT_EQ(W().EditorBytes(), row.editor) << row.what;
    EXPECT_EQ(Trace(), row.trace) << row.what;
    for (const std::string& shown : editorAtMessages)
      EXPECT_EQ(shown, row.editor) << "placed before the warning";
    // The status bar counts the bytes of the placed text, not the decrypted bytes.
    EXPECT_EQ(Bytes(), QStringLiteral(" %1 bytes").arg(row.editor.size())) << row.what;
  }
}

TEST_F(CryptWindowTest, ADamagedTextWithAZeroByteGetsBothWarningsTheCheckFirst) {
  // "abc\0defgh" is 9 bytes: 3 come before the zero byte and 5 ("defgh") come after it.
  std::string block = WriteBlock(std::string("abc\0defgh", 9), TPhraseBytes());
  // The second character of the first group: bytes 0 to 2 change, the zero byte stays.
  const std::size_t group = block.find("\r\nC", block.find("ShS/")) + 3;
  block[group + 1] = block[group + 1] == 'A' ? 'B' : 'A';
  W().SetEditorBytes(block);
  exchange.Clear();
  // The check-value warning comes first and the zero-byte warning second, each with its own beep.
  const QStringList trace = {
      kBusyOn,   kBusyOff,     kBeepWarning,
      kCrcWrong, kBeepWarning, ZeroByteWarning("decrypted text", "5 bytes after it were left out.")};
  ScriptMessages(trace, {});
  Item("Decrypt1")->trigger();
  EXPECT_EQ(Trace(), trace);
  // Only "abc" is placed, because the text is cut at the zero byte.
  EXPECT_EQ(W().EditorBytes().size(), 3u);
}

TEST_F(CryptWindowTest, DecryptReadsTheTextsOwnLinesWithWordWrapOnInANarrowWindow) {
  // At 160 pixels wide, the 300-character line is wrapped on screen into many display lines while
  // staying one line of text.
  W().resize(160, 300);
  W().show();
  Item("WordWrap1")->trigger();
  ASSERT_TRUE(W().WordWrapChecked());
  const std::string protectedBlock = WriteBlock(std::string(300, 'w') + "\r\nend", TPhraseBytes("KEY"));

  // A stop keeps everything, the wrapped display included.
  PrepareEditor(protectedBlock);
  // Captures the whole editor, wrapped display included, so it can be compared after the cancelled
  // Decrypt.
  const TEditorState before = State();
  ASSERT_TRUE(before.wrapApplied);
  // Cancel in the phrase dialog stops the Decrypt, and the editor must be exactly as before.
  exchange.AnswerPhrases({{"key", mrCancel}});
  Item("Decrypt1")->trigger();
  EXPECT_EQ(State(), before);

  // "key" opens a block written with "KEY".
  exchange.AnswerPhrases({{"key"}});
  Item("Decrypt1")->trigger();
  // The wrapped display lines were not read as line breaks: the text comes back with its single CR
  // LF.
  EXPECT_EQ(W().EditorBytes(), std::string(300, 'w') + "\r\nend");
  EXPECT_TRUE(W().WordWrapChecked());
  EXPECT_TRUE(W().WordWrapApplied());
  ExpectNoMessageWhileBusy();
}

TEST_F(CryptWindowTest, CheckSumOverflowOfAHandMadeBlockIsAnUnexpectedFailure) {
  // Method 0 groups "~~~~" add 1530 each to the check sum: enough of them leave 32 bits.
  std::vector<std::string> lines = {"ShS/0123/00/0/2147483647"};
  // Each line holds 16 groups of "~~~~", so 24,480 per line; 2147483647 / 1530 / 16 = 87,724, plus
  // 2 gives 87,726 lines. That is a sum of 2,147,532,480, which is more than INT32_MAX
  // (2,147,483,647).
  lines.insert(lines.end(), INT32_MAX / 1530 / 16 + 2, "C" + std::string(64, '~'));
  lines.push_back("ShS/1");
  W().SetEditorBytes(CrLfLines(lines));
  const TEditorState before = State();
  exchange.Clear();

  Item("Decrypt1")->trigger();

  // The overflow comes up as a plain message after the busy cursor ends, and the editor state is
  // left untouched.
  EXPECT_EQ(Trace(), QStringList({kBusyOn, kBusyOff, "general Integer overflow"}));
  EXPECT_EQ(State(), before);
}

// ---- Menu items, buttons and shortcuts ---------------------------------------------------------

TEST_F(CryptWindowTest, MenuButtonAndShortcutRunTheSameCommands) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  // With the editor empty, both buttons start disabled.
  ASSERT_FALSE(Button("btn_Encrypt")->isEnabled());
  ASSERT_FALSE(Button("btn_Decrypt")->isEnabled());

  // With an empty editor the buttons are disabled, but the menu items and shortcuts refuse.
  struct Row {
    const char* what;
    std::function<void()> trigger;
    QStringList trace;
  };
  const std::vector<Row> empty = {
      {"Ctrl+E",
       [&] { QTest::keyClick(&Editor(), Qt::Key_E, Qt::ControlModifier); },
       {kBeepStop, kNoTextToEncrypt}},
      {"Encrypt1", [&] { Item("Encrypt1")->trigger(); }, {kBeepStop, kNoTextToEncrypt}},
      {"Ctrl+D",
       [&] { QTest::keyClick(&Editor(), Qt::Key_D, Qt::ControlModifier); },
       {kBeepStop, kNoTextToDecrypt}},
      {"Decrypt1", [&] { Item("Decrypt1")->trigger(); }, {kBeepStop, kNoTextToDecrypt}},
  };
  // Each menu item and each shortcut runs even with nothing to act on and answers with a beep and
  // a message; scripting those answers keeps the loop from blocking.
  for (const Row& row : empty) {
    exchange.Clear();
    ScriptMessages(row.trace, {});
    row.trigger();
    EXPECT_EQ(Trace(), row.trace) << row.what;
  }

  QTest::keyClicks(&Editor(), "Hello");
  ASSERT_TRUE(Button("btn_Encrypt")->isEnabled());
  exchange.AnswerPhrases({{""}});
  // A mouse click on the enabled button takes the same path as the menu item and gives the same
  // block.
  QTest::mouseClick(Button("btn_Encrypt"), Qt::LeftButton);
  EXPECT_EQ(W().EditorBytes(), HelloBlock());
  QTest::mouseClick(Button("btn_Decrypt"), Qt::LeftButton);
  EXPECT_EQ(W().EditorBytes(), "Hello");
  // Shortcuts act in the active window; the phrase dialog had taken the activation.
  ASSERT_NO_FATAL_FAILURE(Activate());
  exchange.AnswerPhrases({{""}});
  QTest::keyClick(&Editor(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(W().EditorBytes(), HelloBlock());
  // Decrypting a block that has no phrase shows no dialog, but the Ctrl+E phrase dialog has taken
  // the activation, so the window is activated again.
  ASSERT_NO_FATAL_FAILURE(Activate());
  QTest::keyClick(&Editor(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(W().EditorBytes(), "Hello");
}

}  // namespace
}  // namespace shs::ui
