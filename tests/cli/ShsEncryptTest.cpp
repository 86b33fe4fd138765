// shs encrypt in-process: the block it writes of the bytes given, the text limit, the phrase asked
// on the terminal as the window asks it, and strong blocks (encrypt --strong) read back by decrypt.
#include "ShsCommandFixture.h"

// In the fixture's own namespace: its helpers and row types by their names.
namespace shs::cli::testing {

using namespace test_support;

// Each row runs shs in-process with the given arguments and standard input, then checks standard
// output, standard error and the exit status. The first four rows all write the phrase-less
// HelloBlock(2) whether the text comes from standard input, a file or "-", and wherever the
// options stand. The last row has a text but no phrase file and no terminal, so it fails with
// kNoTerminal rather than being refused.
TEST_F(ShsCommandTest, EncryptWritesTheBlockOfTheBytes) {
  // Row fields in order: name, arguments, standard input, expected output, expected error, status.
  const std::vector<TRow> rows = {
      {"standard input", {"encrypt", "--phrase-file", "@empty"}, "Hello", HelloBlock(2), "", kExitDone},
      {"file, options after it",
       {"encrypt", "@hello.txt", "--phrase-file=@empty"},
       "",
       HelloBlock(2),
       "",
       kExitDone},
      {"options first, dash",
       {"--phrase-file", "@empty", "encrypt", "-"},
       "Hello",
       HelloBlock(2),
       "",
       kExitDone},
      {"empty phrase line with CR LF",
       {"encrypt", "--phrase-file", "@crlf"},
       "Hello",
       HelloBlock(2),
       "",
       kExitDone},
      {"no text",
       {"encrypt", "--phrase-file", "@empty"},
       "",
       "",
       Says(texts::kNoTextToEncrypt),
       kExitRefused},
      {"no text, no terminal", {"encrypt"}, "", "", Says(texts::kNoTextToEncrypt), kExitRefused},
      {"no phrase file, no terminal", {"encrypt"}, "Hello", "", kNoTerminal, kExitFailure},
  };
  // Must exist before ExpectRows, since the CR LF row names it. Its first line is empty, so the
  // phrase is empty and the block equals the phrase-less HelloBlock(2); "second line" is never
  // used.
  fFolder.Write("crlf", "\r\nsecond line\r\n");
  ExpectRows(rows);
}

// The parameter line's last field is the text's byte count, so the limit is checked on the raw
// bytes.
TEST_F(ShsCommandTest, EncryptLimitCountsBytesAsGiven) {
  // Lines of "x" + CR LF: each break counts its two bytes, and nothing is converted.
  std::string atLimit;
  while (atLimit.size() < kMaxTextBytes) atLimit += atLimit.size() + 3 <= kMaxTextBytes ? "x\r\n" : "y";
  ASSERT_EQ(atLimit.size(), kMaxTextBytes);

  const TRun accepted = Run({"encrypt", "--phrase-file", "@empty"}, atLimit);
  EXPECT_EQ(accepted.status, kExitDone);
  // 22528 here proves the CR LF pairs were counted as two bytes each and not converted to single
  // breaks.
  EXPECT_NE(accepted.out.find("\r\nShS/0123/02/0/22528\r\n"), std::string::npos);
  // Decrypting with the empty phrase gives back the exact bytes, CR LF pairs included.
  EXPECT_EQ(DecryptWith(accepted.out, "").out, atLimit);

  // One byte over the limit and twice the limit are both refused, and nothing reaches standard
  // output.
  for (const std::string& tooLong : {atLimit + "z", atLimit + atLimit}) {
    const TRun refused = Run({"encrypt", "--phrase-file", "@empty"}, tooLong);
    EXPECT_EQ(refused.status, kExitRefused);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, Says(texts::kTextTooLong));
  }
}

// Each terminal row gives the typed lines (nullopt ends the input), the prompts expected, the
// error, the status and the phrase that should open the block. The confirmation is compared
// without regard to case, so "SECRET" confirms "secret". An empty phrase skips the confirmation. A
// 46-byte phrase is refused and asked again with no confirmation in between. Three mismatches in a
// row refuse the run.
TEST_F(ShsCommandTest, EncryptAsksOnTheTerminal) {
  const std::string differ = Says(texts::kPhrasesDoNotMatch);
  const std::string encrypt = kPromptEncrypt;
  const std::string confirm = kPromptConfirm;
  const TTerminalRow rows[] = {
      {"phrase and confirmation", {"secret", "SECRET"}, {encrypt, confirm}, "", kExitDone, "secret"},
      {"empty phrase: no confirmation", {""}, {encrypt}, "", kExitDone, ""},
      {"difference, then asked again from the first prompt",
       {"secret", "secrat", "other", "other"},
       {encrypt, confirm, encrypt, confirm},
       differ,
       kExitDone,
       "other"},
      {"too long, then asked again",
       {std::string(46, 'a'), "x", "x"},
       {encrypt, encrypt, confirm},
       kPhraseTooLong,
       kExitDone,
       "x"},
      {"three differences",
       {"a", "b", "a", "b", "a", "b"},
       {encrypt, confirm, encrypt, confirm, encrypt, confirm},
       differ + differ + differ,
       kExitRefused,
       std::nullopt},
      {"input ended at the first prompt", {std::nullopt}, {encrypt}, "", kExitRefused, std::nullopt},
      {"input ended at the confirmation",
       {"secret", std::nullopt},
       {encrypt, confirm},
       "",
       kExitRefused,
       std::nullopt},
  };
  // Every row runs as "encrypt" with no phrase file, so the phrase can only come from the scripted
  // terminal.
  for (const TTerminalRow& row : rows) ExpectTerminalRun({"encrypt"}, row);

  // Refused texts are refused before any prompt.
  const TRun empty = Run({"encrypt"}, "", TScriptedTerminal(std::vector<std::optional<std::string>>{}));
  // An empty text with an empty script records no prompt, so the text is judged before any phrase
  // is asked.
  EXPECT_TRUE(empty.prompts.empty());
  EXPECT_EQ(empty.err, Says(texts::kNoTextToEncrypt));
}

// The phrase typed for decrypt differs from the file's in case and line end, so strong blocks
// follow the same phrase rules as method 2. The rows cover 45 letters, UTF-8 letters, every byte
// value, CR LF text and a text at the size limit.
TEST_F(ShsCommandTest, StrongBlocksRoundTripThroughEncryptAndDecrypt) {
  struct Row {
    std::string text;
    std::string phraseFile;  // as written for encrypt
    std::string typed;       // as given to decrypt
  };
  const Row rows[] = {
      {"x", "k\n", "K\n"},
      {"abcd", std::string(45, 'q') + "\n", std::string(45, 'Q')},
      {std::string(48, 'a'), "caf\xC3\xA9\n", "CAF\xC3\x89"},
      {std::string(49, 'b'), "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C\r\n",
       "\xD0\x9F\xD0\x90\xD0\xA0\xD0\x9E\xD0\x9B\xD0\xAC"},
      {EveryByte(), "k", "k"},
      {"one\r\ntwo\r\n", "k", "k"},
      {std::string(kMaxTextBytes, 'z'), "k", "k"},
  };
  for (const Row& row : rows) {
    // The trace shows the size rather than the text, since some texts are binary or very long.
    SCOPED_TRACE(row.text.size());
    const TRun written =
        Run({"encrypt", "--strong", "--phrase-file", fFolder.Write("w", row.phraseFile)}, row.text);
    ASSERT_EQ(written.status, kExitDone) << written.err;
    // For "x" this looks for "\r\nShS/0200/03/0/1\r\n".
    EXPECT_NE(written.out.find("\r\nShS/0200/03/0/" + std::to_string(row.text.size()) + "\r\n"),
              std::string::npos);
    const TRun read = DecryptWith(written.out, row.typed);
    EXPECT_EQ(read.status, kExitDone) << read.err;
    EXPECT_EQ(read.out, row.text);
  }
}

TEST_F(ShsCommandTest, StrongEncryptNeedsAPhraseAndDecryptRefusesDamage) {
  const std::string block = EncryptWith("Hello", "secret");
  const TRun strong = Run({"encrypt", "--strong", "--phrase-file", "@secret"},
                          "A strong text, fifty bytes long, or close to it.");
  ASSERT_EQ(strong.status, kExitDone) << strong.err;
  std::string damaged = strong.out;
  // Flips the lowest bit of one character inside the first line beginning with C, which decrypt
  // must report as damage rather than as a wrong phrase.
  damaged[damaged.find("\r\nC") + 10] ^= 1;
  std::string cut = strong.out;
  // The search for the second "\r\nC" starts one byte past the first one so it cannot find the
  // same line again; 67 bytes are removed just after that line's CR LF.
  cut.erase(cut.find("\r\nC", cut.find("\r\nC") + 1) + 2, 67);  // the second data line
  // An empty phrase file on the strong block gives kStrongMismatch. check rejects both --strong
  // and --phrase-file but still finds the strong block when given no options.
  const std::vector<TRow> rows = {
      {"empty phrase file",
       {"encrypt", "--strong", "--phrase-file", "@empty"},
       "Hello",
       "",
       Says(texts::kStrongNeedsPhrase),
       kExitRefused},
      {"strong goes with encrypt and decrypt only",
       {"check", "--strong"},
       block,
       "",
       Says("The option --strong goes with encrypt and decrypt only.  Try \"shs --help\"."),
       kExitFailure},
      {"a phrase file goes with encrypt and decrypt only",
       {"check", "--phrase-file", "@empty"},
       block,
       "",
       Says("The option --phrase-file goes with encrypt and decrypt only.  Try \"shs --help\"."),
       kExitFailure},
      {"wrong phrase",
       {"decrypt", "--phrase-file", "@empty"},
       strong.out,
       "",
       Says(texts::kStrongMismatch),
       kExitRefused},
      {"damaged",
       {"decrypt", "--phrase-file", "@secret"},
       damaged,
       "",
       Says(texts::kStrongDamaged),
       kExitRefused},
      {"cut", {"decrypt", "--phrase-file", "@secret"}, cut, "", Says(texts::kStrongTerminated), kExitRefused},
      {"right phrase",
       {"decrypt", "--phrase-file", "@secret"},
       strong.out,
       "A strong text, fifty bytes long, or close to it.",
       "",
       kExitDone},
      {"check finds it", {"check"}, strong.out, "", "", kExitDone},
  };
  ExpectRows(rows);
}

TEST_F(ShsCommandTest, StrongEncryptAsksOnTheTerminalAsTheWindowDoes) {
  const std::string strong(texts::kPromptStrong);
  const std::string needs = Says(texts::kStrongNeedsPhrase);
  // Under --strong an empty phrase is refused with kStrongNeedsPhrase and asked again, up to three
  // times. A mismatch sends the prompt back to kPromptStrong.
  const TTerminalRow rows[] = {
      {"phrase and confirmation", {"secret", "SECRET"}, {strong, kPromptConfirm}, "", kExitDone, "secret"},
      {"empty, then asked again",
       {"", "secret", "secret"},
       {strong, strong, kPromptConfirm},
       needs,
       kExitDone,
       "secret"},
      {"three empty",
       {"", "", ""},
       {strong, strong, strong},
       needs + needs + needs,
       kExitRefused,
       std::nullopt},
      {"difference",
       {"a", "b", "a", "a"},
       {strong, kPromptConfirm, strong, kPromptConfirm},
       Says(texts::kPhrasesDoNotMatch),
       kExitDone,
       "a"},
  };
  for (const TTerminalRow& row : rows) {
    const TRun run = ExpectTerminalRun({"encrypt", "--strong"}, row);
    // Only rows that succeed carry a phrase; their block's size field must be 5, the length of
    // "Hello".
    if (row.opensWith) {
      EXPECT_NE(run.out.find("ShS/0200/03/0/5"), std::string::npos) << row.name;
    }
  }
  // Decrypt asks with its own prompt, and the key is tried with the phrase given.
  const TRun written = Run({"encrypt", "--strong", "--phrase-file", "@secret"}, "Hello");
  // "wrong" fails with kStrongMismatch and the prompt is shown again. "Secret" then opens a block
  // written with "secret", so case is ignored here too. Decrypt shows only its own prompt, with no
  // confirmation.
  const TRun read = Run({"decrypt"}, written.out, TScriptedTerminal({"wrong", "Secret"}));
  EXPECT_EQ(read.prompts, (std::vector<std::string>{kPromptDecrypt, kPromptDecrypt}));
  EXPECT_EQ(read.err, Says(texts::kStrongMismatch));
  EXPECT_EQ(read.out, "Hello");
}

// decrypt --strong is for scripts that must not be handed a block anyone could write: only a
// strong block is read; any other block, or none, is refused before a phrase is read or tried.
TEST_F(ShsCommandTest, DecryptStrongAcceptsOnlyAStrongBlock) {
  const std::string text = "Only the phrase opens this.";
  const TRun strong = Run({"encrypt", "--strong", "--phrase-file", "@secret"}, text);
  ASSERT_EQ(strong.status, kExitDone) << strong.err;
  std::string damaged = strong.out;
  damaged[damaged.find("\r\nC") + 3] ^= 1;  // the first group
  const std::string notStrong = Says("This is not a strongly encrypted block.");
  // The damaged row fails with kStrongDamaged and not the not-strong message, so the bit flipped
  // in the data does not hide that the block is strong. A block quoted with "> " is still found.
  // Methods 0 to 2, with or without a phrase, text with no block, and method 03 under version 1.23
  // are all refused as not strong; the last case shows that method 03 alone does not make a block
  // strong.
  const std::vector<TRow> rows = {
      {"strong block", {"decrypt", "--strong", "--phrase-file", "@secret"}, strong.out, text, "", kExitDone},
      {"strong block quoted in a reply",
       {"decrypt", "--strong", "--phrase-file", "@secret"},
       Quoted(strong.out, "> "),
       text,
       "",
       kExitDone},
      {"damaged strong block: its own refusal",
       {"decrypt", "--strong", "--phrase-file", "@secret"},
       damaged,
       "",
       Says(texts::kStrongDamaged),
       kExitRefused},
      {"method 2",
       {"decrypt", "--strong", "--phrase-file", "@secret"},
       HelloBlock(2),
       "",
       notStrong,
       kExitRefused},
      {"method 1", {"decrypt", "--strong"}, HelloBlock(1), "", notStrong, kExitRefused},
      {"method 0", {"decrypt", "--strong"}, HelloBlock(0), "", notStrong, kExitRefused},
      {"protected method 2 with its phrase",
       {"decrypt", "--strong", "--phrase-file", "@secret"},
       EncryptWith("Hello", "secret"),
       "",
       notStrong,
       kExitRefused},
      {"no block", {"decrypt", "--strong"}, "Dear reader,\r\nnothing here.\r\n", "", notStrong, kExitRefused},
      {"method 03 of version 1.23",
       {"decrypt", "--strong", "--phrase-file", "@secret"},
       WithLine(strong.out, 1, "ShS/0123/03/0/27"),
       "",
       notStrong,
       kExitRefused},
  };
  ExpectRows(rows);
}

// A block of methods 0 to 2 without a phrase opens for anyone; a script that gave a phrase is told.
TEST_F(ShsCommandTest, DecryptNotesABlockWithoutAPhraseWhenAPhraseWasGiven) {
  const std::string note = Says("note: this block has no phrase; anyone could have written it.");
  // The note appears only when a non-empty phrase was given and the block has none. An empty
  // phrase file counts as no phrase, and a protected block opened with its own phrase gets no
  // note.
  const std::vector<TRow> rows = {
      {"phrase given", {"decrypt", "--phrase-file", "@secret"}, HelloBlock(2), "Hello", note, kExitDone},
      {"phrase given, method 0",
       {"decrypt", "--phrase-file", "@secret"},
       HelloBlock(0),
       "Hello",
       note,
       kExitDone},
      {"empty phrase file: no phrase given",
       {"decrypt", "--phrase-file", "@empty"},
       HelloBlock(2),
       "Hello",
       "",
       kExitDone},
      {"no phrase file", {"decrypt"}, HelloBlock(2), "Hello", "", kExitDone},
      {"protected block",
       {"decrypt", "--phrase-file", "@secret"},
       EncryptWith("Hello", "secret"),
       "Hello",
       "",
       kExitDone},
  };
  ExpectRows(rows);
}

}  // namespace shs::cli::testing
