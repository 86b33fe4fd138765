// shs decrypt and check in-process: the text written or why not, warnings with the text still
// written, the phrase asked on the terminal only for a protected block, and blocks quoted in a reply.
#include "ShsCommandFixture.h"
#include "engine/internal/BlockWriters.h"

// In the fixture's own namespace: its helpers and row types by their names.
namespace shs::cli::testing {

using namespace test_support;

// Each row decrypts a block given on standard input. The rows check four things: which text comes
// out, which message goes to the error stream, and the exit status that separates done, refused
// and warning.
TEST_F(ShsCommandTest, DecryptWritesTheTextOrSaysWhyNot) {
  const std::string hello = HelloBlock(2);
  std::string helloLf = hello;
  std::string helloCr = hello;
  // Erasing at the found position drops the '\r' of each "\r\n", so "ab\r\ncd" becomes "ab\ncd".
  for (std::size_t at; (at = helloLf.find("\r\n")) != std::string::npos;) helloLf.erase(at, 1);
  // Erasing at at + 1 drops the '\n' and keeps the '\r', so "ab\r\ncd" becomes "ab\rcd". The next
  // search then finds the following "\r\n", not the lone '\r' left behind.
  for (std::size_t at; (at = helloCr.find("\r\n")) != std::string::npos;) helloCr.erase(at + 1, 1);

  // Each row: shs decrypt with the input as its text on standard input.
  const TInputRow rows[] = {
      {"method 2", HelloBlock(2), "Hello", "", kExitDone},
      {"method 1", HelloBlock(1), "Hello", "", kExitDone},
      {"method 0", HelloBlock(0), "Hello", "", kExitDone},
      {"LF line ends", helloLf, "Hello", "", kExitDone},
      {"CR line ends", helloCr, "Hello", "", kExitDone},
      {"in a mail", "From: a\r\nSubject: b\r\n\r\n" + hello + "-- \r\nsignature\r\n", "Hello", "", kExitDone},
      {"without asterisk lines", "ShS/0123/02/0/5\nCWD1EVZup\nShS/59576", "Hello", "", kExitDone},
      {"no text", "", "", Says(texts::kNoTextToDecrypt), kExitRefused},
      {"blanks only", "  \r\n\r\n ", "", Says(texts::kNoBlock), kExitRefused},
      {"small letters", CrLfLines({"shs/0123/02/0/5", "CWD1EVZup", "shs/59576"}), "", Says(texts::kNoBlock),
       kExitRefused},
      {"parameter line too short", WithLine(hello, 1, "ShS/0123/02/0/"), "", Says(texts::kNotValid),
       kExitRefused},
      {"method too high", WithLine(hello, 1, "ShS/0123/03/0/10"), "", Says(texts::MethodTooHigh("1.23")),
       kExitRefused},
      // Warnings: the text is still written.
      {"check value missing", WithLine(hello, 3, "ShS/"), "Hello", Says(texts::kCheckValueMissing),
       kExitWarning},
      {"check value wrong", WithLine(hello, 3, "ShS/59577"), "Hello", Says(texts::kCheckValueWrong),
       kExitWarning},
      {"data line cut", WithLine(hello, 2, "CWD1E"), "Hel", Says(texts::kTerminated), kExitWarning},
      // Bytes come out exactly: the zero byte and what follows it, no line-end changes.
      {"huge text length", WithLine(hello, 1, "ShS/0123/02/0/2147483647"), std::string("Hello\0", 6),
       Says(texts::kTerminated), kExitWarning},
      {"zero byte kept", CrLfLines({"ShS/0123/02/0/3", "CEAqa", "ShS/0"}), std::string("A\0\xFC", 3),
       Says(texts::kCheckValueMissing), kExitWarning},
  };
  // Each row becomes its own one-row ExpectRows call, with "decrypt" as the only argument.
  for (const TInputRow& row : rows) {
    ExpectRows({{row.name, {"decrypt"}, row.input, row.out, row.err, row.status}});
  }
  // The "@hello.shs" argument names the block's source, so standard input stays empty. The
  // expected text is the same as for the method 2 row.
  ExpectRows({{"from a file", {"decrypt", "@hello.shs"}, "", "Hello", "", kExitDone}});
}

// Encrypting with an empty phrase and then decrypting must give back every sample byte for byte.
// The samples hold a zero byte, mixed line ends, Latin-1 and UTF-8 bytes, every byte value, a
// block itself and a single character.
TEST_F(ShsCommandTest, BytesComeBackExactly) {
  const std::string samples[] = {
      std::string("a\0b", 3),  "line\nline\rline\r\n",
      "\xE9t\xE9 caf\xC3\xA9", EveryByte(),
      HelloBlock(2),           "x",
  };
  for (const std::string& text : samples) {
    const TRun back = DecryptWith(EncryptWith(text, ""), "");
    EXPECT_EQ(back.out, text);
    // On failure, the error stream is printed alongside, so the reason for a wrong status shows.
    EXPECT_EQ(back.status, kExitDone) << back.err;
  }
}

// The scripted terminal supplies the answers in order and records each prompt shown. The rows then
// compare the prompts, output, errors and status.
TEST_F(ShsCommandTest, DecryptAsksOnTheTerminalOnlyForAProtectedBlock) {
  const std::string protectedBlock = EncryptWith("Hello", "secret");
  const std::string mismatch = Says(texts::kPhraseMismatch);
  const std::string decrypt = kPromptDecrypt;
  struct Row {
    const char* name;
    std::string block;
    std::vector<std::string> extraArgs;
    // A std::nullopt answer stands for terminal input that ends with no phrase. The "input ended"
    // row expects this to refuse at once, without printing a mismatch.
    std::vector<std::optional<std::string>> answers;
    // The expected prompts list has one prompt for each answer the command reads. "three wrong"
    // shows that the command stops after three failed tries.
    std::vector<std::string> prompts;
    std::string out;
    std::string err;
    int status;
  };
  // "right phrase" answers "Secret" for a block made with "secret" and still expects "Hello". The
  // row thus holds that this case difference is accepted.
  const Row rows[] = {
      {"right phrase", protectedBlock, {}, {"Secret"}, {decrypt}, "Hello", "", kExitDone},
      {"wrong, then right",
       protectedBlock,
       {},
       {"wrong", "secret"},
       {decrypt, decrypt},
       "Hello",
       mismatch,
       kExitDone},
      {"three wrong",
       protectedBlock,
       {},
       {"a", "b", "c"},
       {decrypt, decrypt, decrypt},
       "",
       mismatch + mismatch + mismatch,
       kExitRefused},
      {"input ended", protectedBlock, {}, {std::nullopt}, {decrypt}, "", "", kExitRefused},
      // Ctrl+V Tab at the terminal gives a phrase no phrase file and no window field could hold.
      {"control character, then the phrase",
       protectedBlock,
       {},
       {"sec\tret", "secret"},
       {decrypt, decrypt},
       "Hello",
       Says(texts::kPhraseRefusedCharacter),
       kExitDone},
      {"unprotected block: no prompt", HelloBlock(2), {}, {}, {}, "Hello", "", kExitDone},
      {"not a block: no prompt", "Hello", {}, {}, {}, "", Says(texts::kNoBlock), kExitRefused},
      {"phrase file wins, one try",
       protectedBlock,
       {"--phrase-file", "@empty"},
       {},
       {},
       "",
       mismatch,
       kExitRefused},
  };
  for (const Row& row : rows) {
    // SCOPED_TRACE puts the row's name in any failure message from the checks below.
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = {"decrypt"};
    args.insert(args.end(), row.extraArgs.begin(), row.extraArgs.end());
    // Standard input carries the block, and the terminal answers come only from the scripted
    // terminal.
    const TRun run = Run(args, row.block, TScriptedTerminal(row.answers));
    EXPECT_EQ(run.prompts, row.prompts);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, row.status);
  }

  // Run without a terminal. A protected block then ends in kExitFailure with kNoTerminal, not in a
  // refusal, and writes no text.
  const TRun noTerminal = Run({"decrypt"}, protectedBlock);
  EXPECT_EQ(noTerminal.err, kNoTerminal);
  EXPECT_EQ(noTerminal.out, "");
  EXPECT_EQ(noTerminal.status, kExitFailure);
}

// check writes nothing to either stream. From the rows: a line must start with the exact "ShS/",
// two such lines are enough, and CR line ends are accepted.
TEST_F(ShsCommandTest, CheckAnswersByItsStatusAlone) {
  const std::vector<TRow> rows = {
      {"block", {"check"}, HelloBlock(2), "", "", kExitDone},
      {"block in a file", {"check", "@hello.shs"}, "", "", "", kExitDone},
      {"two marker lines are enough", {"check"}, "ShS/\nShS/", "", "", kExitDone},
      {"CR line ends", {"check"}, "x\rShS/0123/02/0/5\rCWD1EVZup\rShS/59576\r", "", "", kExitDone},
      {"plain text", {"check"}, "Hello", "", "", kExitRefused},
      {"one marker line", {"check"}, "ShS/0123/02/0/5 ShS/59576\r\n", "", "", kExitRefused},
      {"small letters", {"check"}, "shs/0123/02/0/5\r\nshs/59576\r\n", "", "", kExitRefused},
      {"marker not at the start", {"check"}, " ShS/0123/02/0/5\r\n ShS/59576\r\n", "", "", kExitRefused},
      {"nothing", {"check"}, "", "", "", kExitRefused},
  };
  ExpectRows(rows);
}

TEST_F(ShsCommandTest, OverflowInAHandMadeBlockIsAnUnexpectedFailure) {
  // Method 0 groups "~~~~" are the bytes 255, 255, 255, each adding 1,530 to the check sum,
  // which leaves 32 bits after 1,403,585 groups.
  const std::size_t groups = 1'403'600;
  // The declared text length is groups * 3, which is 4,210,800 bytes: three bytes per group.
  std::string block = "ShS/0123/00/0/" + std::to_string(groups * 3) + "\r\n";
  // Each data line is "C" followed by 64 tildes, which makes 16 four-character groups.
  const std::string fullLine = "C" + std::string(64, '~') + "\r\n";
  // groups / 16 + 1 is 87,726 lines, or 1,403,616 groups. That is 16 groups more than the length
  // declares.
  for (std::size_t line = 0; line < groups / 16 + 1; ++line) block += fullLine;
  block += "ShS/1\r\n";

  // The overflow has to surface as kExitFailure with the library's own message and no partial
  // output, not as a refusal or a warning.
  const TRun run = Run({"decrypt"}, block);
  EXPECT_EQ(run.err, Says("Integer overflow."));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, kExitFailure);
}

TEST_F(ShsCommandTest, DecryptOpensABlockQuotedInAReply) {
  const std::string hello = HelloBlock(2);
  // This strong block, made with the phrase file "@secret", is needed later for the "strong,
  // quoted" row.
  const TRun strong = Run({"encrypt", "--strong", "--phrase-file", "@secret"}, "Hello");
  ASSERT_EQ(strong.status, kExitDone);
  std::string damaged = hello;
  // Changing one data character, "CWD1" to "CWE1", keeps the block readable but makes its check
  // value wrong.
  damaged.replace(damaged.find("CWD1"), 4, "CWE1");
  // A damaged block quoted reads as the same block unquoted does.
  const TRun damagedAsItStands = Run({"decrypt"}, damaged);
  // The warning output of the unquoted damaged block becomes the expected output of the quoted
  // "damaged" row.
  ASSERT_EQ(damagedAsItStands.status, kExitWarning);
  std::string mixed = Quoted(hello, "> ");
  // Only the last marker line gets ">> " in place of "> ", so the prefixes within one block differ
  // and the block is refused.
  mixed.replace(mixed.rfind("> ShS/"), 2, ">> ");
  // The rows accept ">" and "> " quoting, nested quoting and four-space indents. They refuse "| "
  // quoting and prefixes that differ. check does not unquote, so it refuses a quoted block.
  const std::vector<TRow> rows = {
      {"quoted once", {"decrypt"}, Reply(Quoted(hello, "> ")), "Hello", "", kExitDone},
      {"quoted twice", {"decrypt"}, Reply(Quoted(Quoted(hello, "> "), "> ")), "Hello", "", kExitDone},
      {"quoted twice, no blank between", {"decrypt"}, Reply(Quoted(hello, ">> ")), "Hello", "", kExitDone},
      {"quoted without the blank", {"decrypt"}, Quoted(hello, ">") + "-- \r\nme", "Hello", "", kExitDone},
      {"strong, quoted",
       {"decrypt", "--phrase-file", "@secret"},
       Reply(Quoted(strong.out, "> ")),
       "Hello",
       "",
       kExitDone},
      {"damaged",
       {"decrypt"},
       Quoted(damaged, "> "),
       damagedAsItStands.out,
       Says(texts::kCheckValueWrong),
       kExitWarning},
      {"prefixes differ", {"decrypt"}, mixed, "", Says(texts::kNoBlock), kExitRefused},
      // A new block cut short (one "ShS/" line left) above an older one quoted in the reply:
      // the cut block is refused, and the older block never stands in for it.
      {"cut block above a quoted one",
       {"decrypt"},
       WithLine(WriteBlock("new", TPhraseBytes()), 3, "") + Quoted(hello, "> "),
       "",
       Says(texts::kNoBlock),
       kExitRefused},
      {"indented by a mail client", {"decrypt"}, Reply(Quoted(hello, "    ")), "Hello", "", kExitDone},
      {"quoted with a bar", {"decrypt"}, Quoted(hello, "| "), "", Says(texts::kNoBlock), kExitRefused},
      {"check answers for blocks as they stand", {"check"}, Quoted(hello, "> "), "", "", kExitRefused},
  };
  ExpectRows(rows);
}

TEST_F(ShsCommandTest, DecryptOpensABlockWhoseLineBreaksAMailClientMoved) {
  const std::string text =
      "Dear Bob,\r\nthe key is under the mat, the code of the gate is the year we met.\r\nAlice";
  // The phrase ends in "\n". The rows use the phrase file "@secret" to open the block.
  const std::string block = EncryptWith(text, "secret\n");
  // The block needs at least six lines, so that re-wrapping and doubled line ends reach several
  // data lines.
  ASSERT_GE(LinesOf(block).size(), 6u);
  // Doubled line ends once made a protected block look like a wrong phrase.
  const std::vector<TRow> rows = {
      {"line ends doubled",
       {"decrypt", "--phrase-file", "@secret"},
       WithLineBreaks(block, "\r\r\n"),
       text,
       "",
       kExitDone},
      {"quoted and re-wrapped at 64, the continuation unquoted",
       {"decrypt", "--phrase-file", "@secret"},
       Reply(Rewrapped(Quoted(block, "> "), 64, "> ", false)),
       text,
       "",
       kExitDone},
      {"re-wrapped at 64", {"check"}, Rewrapped(block, 64), "", "", kExitDone},
  };
  ExpectRows(rows);
}

}  // namespace shs::cli::testing
