// The shs commands run in-process: arguments and standard input in, standard output,
// standard error, the exit status and the terminal prompts out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ShsTestUtil.h"
#include "cli/FdInput.h"
#include "cli/Shs.h"
#include "engine/Block.h"
#include "engine/Messages.h"
#include "engine/Strong.h"

namespace shs::cli {
namespace {

using testing::CrLfLines;
using testing::HelloBlock;
using testing::kNoTerminal;
using testing::Says;
using testing::TRow;
using testing::TScratchFolder;

// A terminal whose user types the given answers (nullopt: ends the input with Ctrl+D).
class TScriptedTerminal : public TPhraseSource {
 public:
  // Default-constructed, the terminal is absent: CanAsk answers false, so the commands take their
  // no-terminal path, and any Ask that still comes is a test failure.
  TScriptedTerminal() = default;
  // Each answer is used once, in the given order; a nullopt answer stands for Ctrl+D, and Ask
  // hands it back as nullopt, the same value it gives for an unexpected prompt.
  explicit TScriptedTerminal(std::vector<std::optional<std::string>> answers)
      : present_(true), answers_(answers.begin(), answers.end()) {}

  bool CanAsk() override { return present_; }
  std::optional<std::string> Ask(std::string_view prompt) override {
    // The prompt is recorded before the answer is checked, so an unexpected prompt also shows up
    // in Prompts and fails the row's prompt comparison.
    prompts_.emplace_back(prompt);
    if (!present_ || answers_.empty()) {
      ADD_FAILURE() << "unexpected prompt: " << prompt;
      return std::nullopt;
    }
    std::optional<std::string> answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // Every prompt in the order asked, including prompts that got no answer.
  const std::vector<std::string>& Prompts() const { return prompts_; }
  // Run checks this after every command, so a row must list exactly the answers the command uses:
  // one answer left over fails just as one missing does.
  bool AllAnswered() const { return answers_.empty(); }

 private:
  bool present_ = false;
  std::deque<std::optional<std::string>> answers_;
  std::vector<std::string> prompts_;
};

// What one command run gives back; Run overwrites status with the exit code of RunShs, and prompts
// comes from the terminal used for that run.
struct TRun {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<std::string> prompts;
};

const std::string kPromptEncrypt(msg::kPromptEncrypt);
const std::string kPromptConfirm(msg::kPromptConfirm);
const std::string kPromptDecrypt(msg::kPromptDecrypt);

// Expected both when encrypt refuses a phrase over the limit, at the terminal or from a file, and
// when decrypt is given such a phrase.
const std::string kPhraseTooLong = Says(
    "The phrase cannot exceed 45 characters (45 bytes of UTF-8 when it holds a character that Windows-1252 "
    "lacks).");

// The strong method at its cheapest cost (one pass over 8 MiB), with random salt and nonce.
const TStrongOptions kCheapStrong{TStrongCost{1, 13}, std::nullopt};

// Each test starts from a fresh scratch folder; tests name its files as "@name" in arguments, and
// the helpers below write further phrase files into it.
class ShsCommandTest : public ::testing::Test {
 protected:
  // "secret" ends with LF, so its first line "secret" is the phrase; "empty" gives the empty
  // phrase, with which encrypt writes the same unprotected block as HelloBlock(2).
  void SetUp() override {
    folder_.Write("empty", "");
    folder_.Write("secret", "secret\n");
    folder_.Write("hello.txt", "Hello");
    folder_.Write("hello.shs", HelloBlock(2));
  }

  // "@name" in the arguments stands for the file `name` of the scratch folder.
  std::vector<std::string> Resolve(std::vector<std::string> args) const {
    // A bare "@" resolves to the scratch folder itself, which the "folder as file" row relies on;
    // 15 is the length of "--phrase-file=@". A path given as a separate word after "--phrase-file"
    // is handled by the first case.
    for (std::string& arg : args) {
      if (arg.starts_with("@")) {
        arg = folder_.Path(arg.substr(1));
      } else if (arg.starts_with("--phrase-file=@")) {
        arg = "--phrase-file=" + folder_.Path(arg.substr(15));
      }
    }
    return args;
  }

  // The terminal is taken by value, so the prompts are read from this run's own copy after RunShs
  // returns; `input` is the whole of standard input, and every run gets the cheap strong options.
  TRun Run(const std::vector<std::string>& args, const std::string& input,
           TScriptedTerminal terminal = TScriptedTerminal()) const {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    TRun run;
    run.status = RunShs(Resolve(args), in, out, err, terminal, kCheapStrong);
    run.out = out.str();
    run.err = err.str();
    run.prompts = terminal.Prompts();
    EXPECT_TRUE(terminal.AllAnswered()) << "the terminal had answers left";
    return run;
  }

  // The text of a block, read with the phrase given in a file.
  TRun DecryptWith(const std::string& block, const std::string& phraseFileBytes) const {
    // Each call rewrites the same file name, so a later call never reads an earlier phrase; the
    // block itself comes in on standard input.
    return Run({"decrypt", "--phrase-file", folder_.Write("phrase-for-reading", phraseFileBytes)}, block);
  }

  // The block of `text` written with the phrase given in a file.
  std::string EncryptWith(const std::string& text, const std::string& phraseFileBytes) const {
    const TRun run =
        Run({"encrypt", "--phrase-file", folder_.Write("phrase-for-writing", phraseFileBytes)}, text);
    // On a refusal the test fails here, and the empty output then makes the caller's own checks
    // fail as well.
    EXPECT_EQ(run.status, kExitDone) << run.err;
    return run.out;
  }

  // Runs each row without a terminal and compares all it gives.
  void ExpectRows(const std::vector<TRow>& rows) const {
    // Rows run with the absent default terminal, so a row that would need a prompt ends with the
    // no-terminal failure instead.
    for (const TRow& row : rows) {
      SCOPED_TRACE(row.name);
      const TRun result = Run(row.args, row.input);
      EXPECT_EQ(result.out, row.out);
      EXPECT_EQ(result.err, row.err);
      EXPECT_EQ(result.status, row.status);
    }
  }

  // Path gives the full path of a name in the folder, and Write gives back the path of the file it
  // wrote, which lets the helpers pass it straight into the arguments.
  TScratchFolder folder_;
};

TEST_F(ShsCommandTest, UsageVersionAndArgumentErrors) {
  // Appended only to argument errors; the rows for files that cannot be opened or read expect the
  // system's message without it.
  const std::string tryHelp = "  Try \"shs --help\".";
  const std::vector<TRow> rows = {
      {"version", {"--version"}, "", "shs 2.00\n", "", kExitDone},
      {"help after a command", {"decrypt", "--help"}, "", std::string(UsageText()), "", kExitDone},
      {"short help", {"-h"}, "", std::string(UsageText()), "", kExitDone},
      {"nothing", {}, "", "", Says("No command given." + tryHelp), kExitFailure},
      {"options only",
       {"--phrase-file", "@empty"},
       "",
       "",
       Says("No command given." + tryHelp),
       kExitFailure},
      {"unknown command", {"frob"}, "", "", Says("Unknown command frob." + tryHelp), kExitFailure},
      {"two files",
       {"encrypt", "a", "b"},
       "",
       "",
       Says("Only one FILE can be given." + tryHelp),
       kExitFailure},
      {"unknown option",
       {"encrypt", "--phrase", "x"},
       "",
       "",
       Says("Unknown option --phrase." + tryHelp),
       kExitFailure},
      {"phrase file without path",
       {"encrypt", "--phrase-file"},
       "",
       "",
       Says("The option --phrase-file needs a PATH." + tryHelp),
       kExitFailure},
      {"phrase file twice",
       {"encrypt", "--phrase-file", "@empty", "--phrase-file=@secret"},
       "",
       "",
       Says("The option --phrase-file is given more than once." + tryHelp),
       kExitFailure},
      {"missing file",
       {"encrypt", "@missing", "--phrase-file", "@empty"},
       "",
       "",
       Says("Cannot open file " + folder_.Path("missing") + ": No such file or directory."),
       kExitFailure},
      {"missing phrase file",
       {"decrypt", "@hello.shs", "--phrase-file", "@missing"},
       "",
       "",
       Says("Cannot open file " + folder_.Path("missing") + ": No such file or directory."),
       kExitFailure},
      {"folder as file",
       {"check", "@"},
       "",
       "",
       Says("Cannot read file " + folder_.Path("") + ": Is a directory."),
       kExitFailure},
  };
  ExpectRows(rows);

  // Besides the exact rows, the usage text must name each command and option; a missing word fails
  // with that word in the message.
  const std::string usage(UsageText());
  for (const char* word :
       {"encrypt [FILE]", "decrypt [FILE]", "check [FILE]", "--phrase-file PATH", "--version"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

// A phrase file of "/dev/stdin" clashes just as "-" does; check reads no phrase, so "--phrase-file
// -" causes no clash for it.
TEST_F(ShsCommandTest, PhraseAndTextCannotBothComeFromStandardInput) {
  const std::string clash =
      Says("The phrase and the text cannot both be read from standard input.  Give one of them as a file.");
  const std::vector<TRow> rows = {
      {"encrypt, no file", {"encrypt", "--phrase-file", "-"}, "secret\nHello", "", clash, kExitFailure},
      {"decrypt, dash", {"decrypt", "-", "--phrase-file=/dev/stdin"}, HelloBlock(2), "", clash, kExitFailure},
      {"phrase from standard input, text from a file",
       {"decrypt", "--phrase-file", "-", "@protected.shs"},
       "SECRET\n",
       "Hello",
       "",
       kExitDone},
      {"check reads no phrase", {"check", "--phrase-file", "-"}, HelloBlock(2), "", "", kExitDone},
  };
  // Written after the rows are built but before they run: the rows hold "@protected.shs" as text,
  // and Resolve turns it into a path only inside Run.
  folder_.Write("protected.shs", EncryptWith("Hello", "secret"));
  ExpectRows(rows);
}

TEST_F(ShsCommandTest, EncryptWritesTheBlockOfTheBytes) {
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
      {"no text", {"encrypt", "--phrase-file", "@empty"}, "", "", Says(msg::kNoTextToEncrypt), kExitRefused},
      {"no text, no terminal", {"encrypt"}, "", "", Says(msg::kNoTextToEncrypt), kExitRefused},
      {"no phrase file, no terminal", {"encrypt"}, "Hello", "", kNoTerminal, kExitFailure},
  };
  // Only the first line is the phrase, and here it is empty, so this file writes the same block as
  // "empty"; like protected.shs, it only has to exist by the time the rows run.
  folder_.Write("crlf", "\r\nsecond line\r\n");
  ExpectRows(rows);
}

TEST_F(ShsCommandTest, EncryptLimitCountsBytesAsGiven) {
  // Lines of "x" + CR LF: each break counts its two bytes, and nothing is converted.
  std::string atLimit;
  while (atLimit.size() < kMaxTextBytes) atLimit += atLimit.size() + 3 <= kMaxTextBytes ? "x\r\n" : "y";
  // The loop adds "x\r\n" while three more bytes still fit, then pads with "y": at the 22,528
  // bytes the parameter line below expects, that is 7,509 pieces (22,527 bytes) and one "y".
  ASSERT_EQ(atLimit.size(), kMaxTextBytes);

  const TRun accepted = Run({"encrypt", "--phrase-file", "@empty"}, atLimit);
  EXPECT_EQ(accepted.status, kExitDone);
  // With a line end on both sides this matches the whole parameter line, so 22528 is the byte
  // count, with each CR LF counted as two bytes.
  EXPECT_NE(accepted.out.find("\r\nShS/0123/02/0/22528\r\n"), std::string::npos);
  EXPECT_EQ(DecryptWith(accepted.out, "").out, atLimit);

  // One byte over the limit and twice the limit are both refused with kExitRefused, not a failure,
  // and nothing is written.
  for (const std::string& tooLong : {atLimit + "z", atLimit + atLimit}) {
    const TRun refused = Run({"encrypt", "--phrase-file", "@empty"}, tooLong);
    EXPECT_EQ(refused.status, kExitRefused);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, Says(msg::kTextTooLong));
  }
}

TEST_F(ShsCommandTest, DecryptWritesTheTextOrSaysWhyNot) {
  const std::string header(kHeaderLine);
  const std::string footer(kFooterLine);
  const std::string hello = HelloBlock(2);
  std::string helloLf = hello;
  std::string helloCr = hello;
  // Erasing the CR of each CR LF gives LF-only line ends; each pass searches from the start again
  // and ends because each erase removes one pair.
  for (std::size_t at; (at = helloLf.find("\r\n")) != std::string::npos;) helloLf.erase(at, 1);
  // Erasing the LF after each CR instead gives CR-only line ends; both variants must read exactly
  // like the original block.
  for (std::size_t at; (at = helloCr.find("\r\n")) != std::string::npos;) helloCr.erase(at + 1, 1);

  // Rows that end with kExitWarning still write what could be read: the "data line cut" row gives
  // only "Hel", three bytes, and the huge claimed length gives the six bytes that are actually
  // there.
  const std::vector<TRow> rows = {
      {"method 2", {"decrypt"}, HelloBlock(2), "Hello", "", kExitDone},
      {"method 1", {"decrypt"}, HelloBlock(1), "Hello", "", kExitDone},
      {"method 0", {"decrypt"}, HelloBlock(0), "Hello", "", kExitDone},
      {"from a file", {"decrypt", "@hello.shs"}, "", "Hello", "", kExitDone},
      {"LF line ends", {"decrypt"}, helloLf, "Hello", "", kExitDone},
      {"CR line ends", {"decrypt"}, helloCr, "Hello", "", kExitDone},
      {"in a mail",
       {"decrypt"},
       "From: a\r\nSubject: b\r\n\r\n" + hello + "-- \r\nsignature\r\n",
       "Hello",
       "",
       kExitDone},
      {"without asterisk lines",
       {"decrypt"},
       "ShS/0123/02/0/5\nCWD1EVZup\nShS/59576",
       "Hello",
       "",
       kExitDone},
      {"no text", {"decrypt"}, "", "", Says(msg::kNoTextToDecrypt), kExitRefused},
      {"blanks only", {"decrypt"}, "  \r\n\r\n ", "", Says(msg::kNoBlock), kExitRefused},
      {"small letters",
       {"decrypt"},
       CrLfLines({"shs/0123/02/0/5", "CWD1EVZup", "shs/59576"}),
       "",
       Says(msg::kNoBlock),
       kExitRefused},
      {"parameter line too short",
       {"decrypt"},
       CrLfLines({"ShS/0123/02/0/", "CWD1EVZup", "ShS/59576"}),
       "",
       Says(msg::kParameterLineNotValid),
       kExitRefused},
      {"method too high",
       {"decrypt"},
       CrLfLines({"ShS/0123/03/0/10", "CWD1EVZup", "ShS/59576"}),
       "",
       Says(
           "This version of Shroudscript cannot handle the encryption method used to encrypt this text.  You "
           "should try using Shroudscript version 1.23 or higher."),
       kExitRefused},
      // Warnings: the text is still written.
      {"check value missing",
       {"decrypt"},
       CrLfLines({header, "ShS/0123/02/0/5", "CWD1EVZup", "ShS/", footer}),
       "Hello",
       Says(msg::kCheckValueMissing),
       kExitWarning},
      {"check value wrong",
       {"decrypt"},
       CrLfLines({header, "ShS/0123/02/0/5", "CWD1EVZup", "ShS/59577", footer}),
       "Hello",
       Says(msg::kCheckValueWrong),
       kExitWarning},
      {"data line cut",
       {"decrypt"},
       CrLfLines({header, "ShS/0123/02/0/5", "CWD1E", "ShS/59576", footer}),
       "Hel",
       Says(msg::kTerminatedUnexpectedly),
       kExitWarning},
      // Bytes come out exactly: the zero byte and what follows it, no line-end changes.
      {"huge text length",
       {"decrypt"},
       CrLfLines({"ShS/0123/02/0/2147483647", "CWD1EVZup", "ShS/59576"}),
       std::string("Hello\0", 6),
       Says(msg::kTerminatedUnexpectedly),
       kExitWarning},
      {"zero byte kept",
       {"decrypt"},
       CrLfLines({"ShS/0123/02/0/3", "CEAqa", "ShS/0"}),
       std::string("A\0\xFC", 3),
       Says(msg::kCheckValueMissing),
       kExitWarning},
  };
  ExpectRows(rows);
}

// Each text goes through encrypt and decrypt with the empty phrase: a zero byte, mixed line ends,
// all 256 byte values, and a block that must come back as its own bytes rather than be opened.
TEST_F(ShsCommandTest, BytesComeBackExactly) {
  std::string allBytes;
  for (int byte = 0; byte < 256; ++byte) allBytes.push_back(static_cast<char>(byte));
  const std::string texts[] = {
      std::string("a\0b", 3), "line\nline\rline\r\n", "\xE9t\xE9 caf\xC3\xA9", allBytes, HelloBlock(2), "x",
  };
  for (const std::string& text : texts) {
    const TRun back = DecryptWith(EncryptWith(text, ""), "");
    EXPECT_EQ(back.out, text);
    EXPECT_EQ(back.status, kExitDone) << back.err;
  }
}

// The fourth field of the parameter line follows the phrase: "secret" gives 6, "café" gives 4
// because é takes one byte, the three Cyrillic letters give 6 as UTF-8, and a phrase that is only
// a line end gives 0.
TEST_F(ShsCommandTest, PhraseRulesAgreeBetweenWritingAndReading) {
  struct Row {
    const char* name;
    std::string writtenWith;  // phrase file bytes at encrypt
    std::string readWith;     // phrase file bytes at decrypt
    const char* parameterLine;
    std::string err;
    int status;
  };
  const std::string mismatch = Says(msg::kPhraseMismatch);
  const Row rows[] = {
      {"small letters, then capitals", "secret\n", "SECRET\r\n", "ShS/0123/02/6/5", "", kExitDone},
      {"no line end", "Secret", "sEcReT\nsecond line", "ShS/0123/02/6/5", "", kExitDone},
      {"Western letters take one byte", "caf\xC3\xA9\n", "CAF\xC3\x89\n", "ShS/0123/02/4/5", "", kExitDone},
      {"Windows-1252 bytes in the file", "caf\xC3\xA9\n", "caf\xE9\n", "ShS/0123/02/4/5", "", kExitDone},
      {"sharp s stays",
       "stra\xC3\x9F"
       "e",
       "STRA\xC3\x9F"
       "E",
       "ShS/0123/02/6/5", "", kExitDone},
      {"Cyrillic takes UTF-8", "\xD0\xBC\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\x98\xD0\xA0", "ShS/0123/02/6/5", "",
       kExitDone},
      {"one letter short", "secret", "secre", "ShS/0123/02/6/5", mismatch, kExitRefused},
      {"one letter long", "secret", "secrets", "ShS/0123/02/6/5", mismatch, kExitRefused},
      {"other letter", "secret", "secre\xC3\xA9", "ShS/0123/02/6/5", mismatch, kExitRefused},
      {"empty phrase file", "secret", "", "ShS/0123/02/6/5", mismatch, kExitRefused},
      {"no phrase needs none", "\n", "anything", "ShS/0123/02/0/5", "", kExitDone},
  };
  // Each row writes its own block and reads it back; a refused read must write nothing, which is
  // why the expected output is empty for any status other than kExitDone.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string block = EncryptWith("Hello", row.writtenWith);
    EXPECT_NE(block.find(std::string("\r\n") + row.parameterLine + "\r\n"), std::string::npos) << block;
    const TRun read = DecryptWith(block, row.readWith);
    EXPECT_EQ(read.out, row.status == kExitDone ? "Hello" : "");
    EXPECT_EQ(read.err, row.err);
    EXPECT_EQ(read.status, row.status);
  }
}

TEST_F(ShsCommandTest, PhraseOverTheLimitIsRefused) {
  const std::string cyrillicLetter = "\xD0\xB4";  // two bytes in UTF-8, none in Windows-1252
  struct Row {
    std::string phrase;
    bool fits;
  };
  // 45 'a' fit and 46 do not; 45 é fit because each counts as one byte; 22 Cyrillic letters are 44
  // bytes and fit, while 23 are 46 bytes and do not.
  const Row rows[] = {
      {std::string(45, 'a'), true},
      {std::string(46, 'a'), false},
      {[] {
         std::string s;
         for (int i = 0; i < 45; ++i) s += "\xC3\xA9";
         return s;
       }(),
       true},
      {[&] {
         std::string s;
         for (int i = 0; i < 22; ++i) s += cyrillicLetter;
         return s;
       }(),
       true},
      {[&] {
         std::string s;
         for (int i = 0; i < 23; ++i) s += cyrillicLetter;
         return s;
       }(),
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.phrase);
    // The file "long" is rewritten for each row, and encrypt reads the phrase from it; the same
    // bytes are then used to read the block back.
    const TRun written = Run({"encrypt", "--phrase-file", folder_.Write("long", row.phrase)}, "Hello");
    EXPECT_EQ(written.status, row.fits ? kExitDone : kExitRefused);
    EXPECT_EQ(written.err, row.fits ? "" : kPhraseTooLong);
    if (row.fits) {
      EXPECT_EQ(DecryptWith(written.out, row.phrase).out, "Hello");
    } else {
      EXPECT_EQ(written.out, "");
    }
  }
  // Reading with a phrase over the limit says so rather than calling it a mismatch.
  const TRun read = DecryptWith(EncryptWith("Hello", std::string(45, 'a')), std::string(46, 'a'));
  EXPECT_EQ(read.err, kPhraseTooLong);
  EXPECT_EQ(read.status, kExitRefused);
}

TEST_F(ShsCommandTest, EncryptAsksOnTheTerminal) {
  struct Row {
    const char* name;
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> prompts;
    std::string err;
    int status;
    std::optional<std::string> opensWith;  // phrase file bytes that open the block written
  };
  const std::string differ = Says(msg::kPhrasesDoNotMatch);
  const std::string encrypt = kPromptEncrypt;
  const std::string confirm = kPromptConfirm;
  // "SECRET" confirms "secret", so the confirmation also ignores case; a phrase over the limit is
  // refused before any confirmation and asked again, and the third differing pair ends with
  // kExitRefused and no block.
  const Row rows[] = {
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
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TRun run = Run({"encrypt"}, "Hello", TScriptedTerminal(row.answers));
    EXPECT_EQ(run.prompts, row.prompts);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, row.status);
    if (row.opensWith) {
      EXPECT_EQ(DecryptWith(run.out, *row.opensWith).out, "Hello");
    } else {
      EXPECT_EQ(run.out, "");
    }
  }

  // Refused texts are refused before any prompt.
  const TRun empty = Run({"encrypt"}, "", TScriptedTerminal(std::vector<std::optional<std::string>>{}));
  EXPECT_TRUE(empty.prompts.empty());
  EXPECT_EQ(empty.err, Says(msg::kNoTextToEncrypt));
}

TEST_F(ShsCommandTest, DecryptAsksOnTheTerminalOnlyForAProtectedBlock) {
  const std::string protectedBlock = EncryptWith("Hello", "secret");
  const std::string mismatch = Says(msg::kPhraseMismatch);
  const std::string decrypt = kPromptDecrypt;
  struct Row {
    const char* name;
    std::string block;
    std::vector<std::string> extraArgs;
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> prompts;
    std::string out;
    std::string err;
    int status;
  };
  // In "phrase file wins" the terminal is present but has no answers: the empty phrase from the
  // file fails once, and decrypt refuses without asking.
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
      {"unprotected block: no prompt", HelloBlock(2), {}, {}, {}, "Hello", "", kExitDone},
      {"not a block: no prompt", "Hello", {}, {}, {}, "", Says(msg::kNoBlock), kExitRefused},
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
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = {"decrypt"};
    args.insert(args.end(), row.extraArgs.begin(), row.extraArgs.end());
    const TRun run = Run(args, row.block, TScriptedTerminal(row.answers));
    EXPECT_EQ(run.prompts, row.prompts);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, row.status);
  }

  // With no phrase file and the default absent terminal, a protected block cannot be opened: this
  // is kExitFailure, not a refusal.
  const TRun noTerminal = Run({"decrypt"}, protectedBlock);
  EXPECT_EQ(noTerminal.err, kNoTerminal);
  EXPECT_EQ(noTerminal.out, "");
  EXPECT_EQ(noTerminal.status, kExitFailure);
}

TEST_F(ShsCommandTest, CheckAnswersByItsStatusAlone) {
  // check writes nothing in any row, so only the status tells a block (kExitDone) from none
  // (kExitRefused); two lines starting with "ShS/" are enough, but a leading blank, small letters,
  // or both markers on one line are not.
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
  // The claimed length is 1,403,600 groups of three bytes, 4,210,800 in all; the stored check
  // value 1 does not matter, because the run must end with the overflow.
  std::string block = "ShS/0123/00/0/" + std::to_string(groups * 3) + "\r\n";
  const std::string fullLine = "C" + std::string(64, '~') + "\r\n";
  // Each line holds 16 groups of four characters: 87,725 lines carry 1,403,600 groups, and the
  // extra line brings the total to 1,403,616, well past the 1,403,585 groups at which the sum
  // overflows.
  for (std::size_t line = 0; line < groups / 16 + 1; ++line) block += fullLine;
  block += "ShS/1\r\n";

  // Nothing reaches standard output, and the status is kExitFailure rather than the warning that a
  // wrong check value gives.
  const TRun run = Run({"decrypt"}, block);
  EXPECT_EQ(run.err, Says("Integer overflow."));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, kExitFailure);
}

TEST_F(ShsCommandTest, StrongBlocksRoundTripThroughEncryptAndDecrypt) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<char>(b));
  struct Row {
    std::string text;
    std::string phraseFile;  // as written for encrypt
    std::string typed;       // as given to decrypt
  };
  // The phrase file writes the block, and the third column, with different letter case and no line
  // end, reads it; the last row is the longest text accepted.
  const Row rows[] = {
      {"x", "k\n", "K\n"},
      {"abcd", std::string(45, 'q') + "\n", std::string(45, 'Q')},
      {std::string(48, 'a'), "caf\xC3\xA9\n", "CAF\xC3\x89"},
      {std::string(49, 'b'), "\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C\r\n",
       "\xD0\x9F\xD0\x90\xD0\xA0\xD0\x9E\xD0\x9B\xD0\xAC"},
      {everyByte, "k", "k"},
      {"one\r\ntwo\r\n", "k", "k"},
      {std::string(kMaxTextBytes, 'z'), "k", "k"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.size());
    const TRun written =
        Run({"encrypt", "--strong", "--phrase-file", folder_.Write("w", row.phraseFile)}, row.text);
    ASSERT_EQ(written.status, kExitDone) << written.err;
    // Strong blocks carry 0200 and method 03, a phrase field of 0 whatever the phrase, and the
    // exact text length.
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
  // Flips the low bit of the ninth character of the first data line, which starts two bytes after
  // the CR LF that was found.
  damaged[damaged.find("\r\nC") + 10] ^= 1;
  std::string cut = strong.out;
  // 67 bytes are one full data line, as in the overflow test: "C", 64 characters and CR LF; the
  // second search starts past the first data line, so it lands on the second one.
  cut.erase(cut.find("\r\nC", cut.find("\r\nC") + 1) + 2, 67);  // the second data line
  // A wrong phrase on a strong block gives kStrongMismatch rather than kPhraseMismatch, and damage
  // and cutting each have their own message; all three are refusals.
  const std::vector<TRow> rows = {
      {"empty phrase file",
       {"encrypt", "--strong", "--phrase-file", "@empty"},
       "Hello",
       "",
       Says(msg::kStrongNeedsPhrase),
       kExitRefused},
      {"strong goes with encrypt only",
       {"decrypt", "--strong"},
       block,
       "",
       Says("The option --strong goes with encrypt only; decrypt reads every block.  Try \"shs --help\"."),
       kExitFailure},
      {"wrong phrase",
       {"decrypt", "--phrase-file", "@empty"},
       strong.out,
       "",
       Says(msg::kStrongMismatch),
       kExitRefused},
      {"damaged",
       {"decrypt", "--phrase-file", "@secret"},
       damaged,
       "",
       Says(msg::kStrongDamaged),
       kExitRefused},
      {"cut", {"decrypt", "--phrase-file", "@secret"}, cut, "", Says(msg::kStrongTerminated), kExitRefused},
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
  const std::string strong(msg::kPromptStrong);
  const std::string needs = Says(msg::kStrongNeedsPhrase);
  struct Row {
    const char* name;
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> prompts;
    std::string err;
    int status;
  };
  // An empty phrase is refused with kStrongNeedsPhrase and asked again; after three empty phrases
  // encrypt refuses, and a difference restarts from the strong prompt.
  const Row rows[] = {
      {"phrase and confirmation", {"secret", "SECRET"}, {strong, kPromptConfirm}, "", kExitDone},
      {"empty, then asked again",
       {"", "secret", "secret"},
       {strong, strong, kPromptConfirm},
       needs,
       kExitDone},
      {"three empty", {"", "", ""}, {strong, strong, strong}, needs + needs + needs, kExitRefused},
      {"difference",
       {"a", "b", "a", "a"},
       {strong, kPromptConfirm, strong, kPromptConfirm},
       Says(msg::kPhrasesDoNotMatch),
       kExitDone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TRun run = Run({"encrypt", "--strong"}, "Hello", TScriptedTerminal(row.answers));
    EXPECT_EQ(run.prompts, row.prompts);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, row.status);
    if (row.status == kExitDone) {
      EXPECT_NE(run.out.find("ShS/0200/03/0/5"), std::string::npos);
    } else {
      EXPECT_EQ(run.out, "");
    }
  }
  // Decrypt asks with its own prompt, and the key is tried with the phrase given.
  const TRun written = Run({"encrypt", "--strong", "--phrase-file", "@secret"}, "Hello");
  // Decrypt asks with kPromptDecrypt for a strong block too; the wrong answer prints
  // kStrongMismatch, and "Secret" then opens a block written with "secret".
  const TRun read = Run({"decrypt"}, written.out, TScriptedTerminal({"wrong", "Secret"}));
  EXPECT_EQ(read.prompts, (std::vector<std::string>{kPromptDecrypt, kPromptDecrypt}));
  EXPECT_EQ(read.err, Says(msg::kStrongMismatch));
  EXPECT_EQ(read.out, "Hello");
}

TEST_F(ShsCommandTest, DecryptOpensABlockQuotedInAReply) {
  // Puts the prefix before each CR LF-ended line of `text`; anything after the last CR LF is not
  // copied.
  const auto quoted = [](const std::string& text, const std::string& prefix) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      out += prefix + text.substr(start, end + 2 - start);
    return out;
  };
  const std::string reply = "Thanks.\r\n\r\nOn Monday a friend wrote:\r\n";
  const std::string hello = HelloBlock(2);
  const TRun strong = Run({"encrypt", "--strong", "--phrase-file", "@secret"}, "Hello");
  ASSERT_EQ(strong.status, kExitDone);
  std::string damaged = hello;
  // One changed data character makes the block read with a wrong check value; the quoted copy must
  // give the same bytes and the same warning.
  damaged.replace(damaged.find("CWD1"), 4, "CWE1");
  // A damaged block quoted reads as the same block unquoted does.
  const TRun damagedAsItStands = Run({"decrypt"}, damaged);
  ASSERT_EQ(damagedAsItStands.status, kExitWarning);
  std::string mixed = quoted(hello, "> ");
  // Only the closing marker line gets ">> ", so the block's lines no longer share one prefix and
  // no block is found.
  mixed.replace(mixed.rfind("> ShS/"), 2, ">> ");
  // "check" refuses a quoted block even though "decrypt" opens it.
  const std::vector<TRow> rows = {
      {"quoted once", {"decrypt"}, reply + quoted(hello, "> "), "Hello", "", kExitDone},
      {"quoted twice", {"decrypt"}, reply + quoted(quoted(hello, "> "), "> "), "Hello", "", kExitDone},
      {"quoted twice, no blank between", {"decrypt"}, reply + quoted(hello, ">> "), "Hello", "", kExitDone},
      {"quoted without the blank", {"decrypt"}, quoted(hello, ">") + "-- \r\nme", "Hello", "", kExitDone},
      {"strong, quoted",
       {"decrypt", "--phrase-file", "@secret"},
       reply + quoted(strong.out, "> "),
       "Hello",
       "",
       kExitDone},
      {"damaged",
       {"decrypt"},
       quoted(damaged, "> "),
       damagedAsItStands.out,
       Says(msg::kCheckValueWrong),
       kExitWarning},
      {"prefixes differ", {"decrypt"}, mixed, "", Says(msg::kNoBlock), kExitRefused},
      {"quoted with a bar", {"decrypt"}, quoted(hello, "| "), "", Says(msg::kNoBlock), kExitRefused},
      {"check answers for blocks as they stand", {"check"}, quoted(hello, "> "), "", "", kExitRefused},
  };
  ExpectRows(rows);
}

TEST_F(ShsCommandTest, PhraseFilesDropAByteOrderMarkAndRefuseControlCharacters) {
  const std::string block = EncryptWith("Hello", "secret\n");
  const std::string controlMessage = Says(
      "The phrase holds a control character (such as a tab or a zero byte), which cannot be typed as a "
      "phrase.");
  struct Row {
    const char* name;
    std::string phraseFile;
    std::string out;
    std::string err;
    int status;
  };
  // The byte-order mark is dropped, so a file holding only the mark gives the empty phrase and a
  // mismatch; control characters end with kExitFailure, not with a refusal.
  const Row rows[] = {
      {"byte-order mark", "\xEF\xBB\xBFsecret\r\n", "Hello", "", kExitDone},
      {"byte-order mark only", "\xEF\xBB\xBF", "", Says(msg::kPhraseMismatch), kExitRefused},
      {"tab", "sec\tret\n", "", controlMessage, kExitFailure},
      {"zero byte", std::string("sec\0ret\n", 8), "", controlMessage, kExitFailure},
      {"escape", "\x1Bsecret", "", controlMessage, kExitFailure},
      {"delete", "secret\x7F", "", controlMessage, kExitFailure},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TRun run = DecryptWith(block, row.phraseFile);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, row.status);
    // The same phrase file writes no block either.
    if (row.status == kExitFailure) {
      // Encrypt with the same phrase file must fail the same way and write nothing.
      const TRun written = Run({"encrypt", "--phrase-file", folder_.Write("p", row.phraseFile)}, "Hello");
      EXPECT_EQ(written.out, "");
      EXPECT_EQ(written.status, kExitFailure);
    }
  }
  // A phrase written with a byte-order mark opens with the phrase typed without it.
  EXPECT_EQ(DecryptWith(EncryptWith("Hello", "\xEF\xBB\xBFsesame"), "sesame").out, "Hello");
}

TEST_F(ShsCommandTest, AReadErrorOfStandardInputIsAFileErrorNeverAnEmptyInput) {
  // A folder as standard input: reading it fails with "Is a directory".
  const int folder = ::open(::testing::TempDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  const std::string isFolder = Says("Cannot read standard input: Is a directory.");
  struct Row {
    const char* name;
    std::vector<std::string> args;
  };
  const Row rows[] = {
      {"decrypt", {"decrypt"}},
      {"check", {"check"}},
      {"encrypt", {"encrypt", "--phrase-file", "@secret"}},
      {"phrase from standard input", {"encrypt", "@hello.txt", "--phrase-file", "-"}},
      {"phrase from standard input, strong", {"encrypt", "--strong", "@hello.txt", "--phrase-file", "-"}},
      {"decrypt, phrase from standard input", {"decrypt", "@hello.shs", "--phrase-file", "-"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new buffer over the same descriptor for each row; each run must fail on its first read of
    // standard input, whether it wanted the text or the phrase from there.
    TFdInputBuffer buffer(folder);
    std::istream in(&buffer);
    std::ostringstream out;
    std::ostringstream err;
    TScriptedTerminal terminal;
    const int status = RunShs(Resolve(row.args), in, out, err, terminal, kCheapStrong);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), isFolder);
    EXPECT_EQ(status, kExitFailure);
  }
  ::close(folder);

  // The same buffer over a pipe reads every byte and ends cleanly.
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const std::string block = HelloBlock(2);
  // The writing end is closed after the write, so the reader sees end of input right after the
  // block's bytes.
  ASSERT_EQ(::write(pipe[1], block.data(), block.size()), static_cast<ssize_t>(block.size()));
  ::close(pipe[1]);
  TFdInputBuffer buffer(pipe[0]);
  std::istream in(&buffer);
  std::ostringstream out;
  std::ostringstream err;
  TScriptedTerminal terminal;
  // The default terminal is absent, which does not matter here: unprotected blocks are opened
  // without a prompt.
  EXPECT_EQ(RunShs({"decrypt"}, in, out, err, terminal), kExitDone);
  EXPECT_EQ(out.str(), "Hello");
  ::close(pipe[0]);
}

}  // namespace
}  // namespace shs::cli
