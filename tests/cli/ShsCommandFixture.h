// The fixture of the shs command tests: the commands run in-process, arguments and standard
// input in, standard output, standard error, the exit status and the terminal prompts out. The
// strong method runs at its cheapest cost with random salt and nonce.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ShsTestUtil.h"
#include "cli/Shs.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/MessageTexts.h"

// A named namespace: the tests of this fixture stand in several files, and GoogleTest wants one
// fixture class for them all.
namespace shs::cli::testing {

// A terminal whose user types the given answers (nullopt: ends the input with Ctrl+D).
class TScriptedTerminal : public TPhraseSource {
 public:
  TScriptedTerminal() = default;
  explicit TScriptedTerminal(std::vector<std::optional<std::string>> answers)
      : fPresent(true), fAnswers(answers.begin(), answers.end()) {}

  bool CanAsk() override { return fPresent; }
  std::optional<TSecretBytes> Ask(std::string_view prompt) override {
    fPrompts.emplace_back(prompt);
    if (!fPresent || fAnswers.empty()) {
      ADD_FAILURE() << "unexpected prompt: " << prompt;
      return std::nullopt;
    }
    std::optional<std::string> answer = fAnswers.front();
    fAnswers.pop_front();
    if (!answer) return std::nullopt;
    return TSecretBytes(std::string_view(*answer));
  }
  const std::vector<std::string>& Prompts() const { return fPrompts; }
  bool AllAnswered() const { return fAnswers.empty(); }

 private:
  bool fPresent = false;
  std::deque<std::optional<std::string>> fAnswers;
  std::vector<std::string> fPrompts;
};

struct TRun {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<std::string> prompts;
};

// A row of a table whose runs differ in one input (the text, or a phrase file): its bytes, and
// all the run gives.
struct TInputRow {
  const char* name;
  std::string input;
  std::string out;
  std::string err;
  int status;
};

// One run of encrypt with its phrase asked on the terminal: what the user types (nullopt: ends the
// input with Ctrl+D), the prompts and messages that come, and what opens the block written.
struct TTerminalRow {
  const char* name;
  std::vector<std::optional<std::string>> answers;
  std::vector<std::string> prompts;
  std::string err;
  int status;
  std::optional<std::string> opensWith;  // phrase file bytes that open the block; nullopt: none written
};

inline const std::string kPromptEncrypt(test_support::texts::kPromptEncrypt);
inline const std::string kPromptConfirm(test_support::texts::kPromptConfirm);
inline const std::string kPromptDecrypt(test_support::texts::kPromptDecrypt);

inline const std::string kPhraseTooLong = Says(
    "The phrase cannot exceed 45 characters (45 bytes of UTF-8 when it holds a character that Windows-1252 "
    "lacks).");

class ShsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fFolder.Write("empty", "");
    fFolder.Write("secret", "secret\n");
    fFolder.Write("hello.txt", "Hello");
    fFolder.Write("hello.shs", test_support::HelloBlock(2));
  }

  // "@name" in the arguments stands for the file `name` of the scratch folder.
  std::vector<std::string> Resolve(std::vector<std::string> args) const {
    for (std::string& arg : args) {
      if (arg.starts_with("@")) {
        arg = fFolder.Path(arg.substr(1));
      } else if (arg.starts_with("--phrase-file=@")) {
        arg = "--phrase-file=" + fFolder.Path(arg.substr(15));
      }
    }
    return args;
  }

  TRun Run(const std::vector<std::string>& args, const std::string& input,
           TScriptedTerminal terminal = TScriptedTerminal()) const {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    TRun run;
    run.status = RunShs(Resolve(args), in, out, err, terminal, test_support::CheapStrong(), fProgramFolder);
    run.out = out.str();
    run.err = err.str();
    run.prompts = terminal.Prompts();
    EXPECT_TRUE(terminal.AllAnswered()) << "the terminal had answers left";
    return run;
  }

  // The text of a block, read with the phrase given in a file.
  TRun DecryptWith(const std::string& block, const std::string& phraseFileBytes) const {
    return Run({"decrypt", "--phrase-file", fFolder.Write("phrase-for-reading", phraseFileBytes)}, block);
  }

  // The block of `text` written with the phrase given in a file.
  std::string EncryptWith(const std::string& text, const std::string& phraseFileBytes) const {
    const TRun run =
        Run({"encrypt", "--phrase-file", fFolder.Write("phrase-for-writing", phraseFileBytes)}, text);
    EXPECT_EQ(run.status, kExitDone) << run.err;
    return run.out;
  }

  // Runs `args` over the text "Hello" with the row's answers typed and compares all it gives;
  // the block written must open with the row's phrase. Gives the run.
  TRun ExpectTerminalRun(const std::vector<std::string>& args, const TTerminalRow& row) const {
    SCOPED_TRACE(row.name);
    const TRun run = Run(args, "Hello", TScriptedTerminal(row.answers));
    EXPECT_EQ(run.prompts, row.prompts);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, row.status);
    if (row.opensWith) {
      EXPECT_EQ(DecryptWith(run.out, *row.opensWith).out, "Hello");
    } else {
      EXPECT_EQ(run.out, "");
    }
    return run;
  }

  // Runs each row without a terminal and compares all it gives.
  void ExpectRows(const std::vector<TRow>& rows) const {
    for (const TRow& row : rows) {
      SCOPED_TRACE(row.name);
      const TRun result = Run(row.args, row.input);
      EXPECT_EQ(result.out, row.out);
      EXPECT_EQ(result.err, row.err);
      EXPECT_EQ(result.status, row.status);
    }
  }

  TScratchFolder fFolder;
  // Where the program stands for encrypt --page: a folder of the scratch folder, with no page
  // unless a test puts one there.
  std::string fProgramFolder = fFolder.Path("bin");
};
}  // namespace shs::cli::testing
