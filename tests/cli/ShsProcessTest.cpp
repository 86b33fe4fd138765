// The built shs run as a process: files and pipes, exit statuses, a run without a terminal,
// and the phrase prompt on a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ShsTestUtil.h"
#include "cli/Shs.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageTexts.h"

namespace shs::cli {
namespace {

using namespace test_support;
using testing::kNoTerminal;
using testing::Says;
using testing::TRow;
using testing::TScratchFolder;

// Prefers the folder named by SHS_BINARY_DIR at run time and falls back to the path fixed at build
// time in SHS_EXECUTABLE. Either way the result is a path, which execv needs because it does not
// search PATH.
std::string ShsPath() {
  if (const char* dir = std::getenv("SHS_BINARY_DIR")) return std::string(dir) + "/shs";
  return SHS_EXECUTABLE;
}

// The result of one child process. status stays -1 also when RunWithoutTerminal cannot make its
// pipes and returns a default result, so a test's status check then fails instead of passing.
struct TProcessResult {
  int status = -1;  // the exit status, -1 when ended by a signal
  // 0 when the child exited normally, otherwise the number of the signal that ended it.
  int signal = 0;
  std::string out;
  std::string err;
};

// Reaps the child, retrying waitpid when a signal interrupts it, and decodes the wait status into
// either status or signal. out and err are left for the caller to fill.
TProcessResult Finish(pid_t pid) {
  TProcessResult result;
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) result.signal = WTERMSIG(wstatus);
  return result;
}

// The pointers point into the strings of args, so args must outlive the returned vector and stay
// unchanged until execv. The trailing null ends the list, as execv requires.
std::vector<char*> ArgvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

// Appends until read returns 0 at end of file. Any error other than EINTR ends the loop quietly
// and keeps what was read so far.
void ReadToEnd(int fd, std::string& into) {
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    into.append(buffer, static_cast<std::size_t>(got));
  }
}

// Runs the program in a session of its own, so that it has no controlling terminal, with
// the bytes on its standard input (a pipe).
TProcessResult RunWithoutTerminal(std::vector<std::string> args, const std::string& input) {
  // Every pipe end closes on exec. The child keeps only the copies that dup2 places on 0, 1 and 2,
  // because dup2 clears close-on-exec on the new descriptor, so shs inherits no stray pipe end
  // that would hold a pipe open.
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  std::vector<char*> argv = ArgvOf(args);
  // In the child, setsid starts a new session with no controlling terminal. Exit status 127 marks
  // an execv that failed.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // The parent has already closed the child's ends, so the output pipes reach end of file when shs
  // exits. Input is written on one thread and standard error read on another while this thread
  // reads standard output, so no full pipe can stall both sides, whatever order shs reads and
  // writes in.
  std::thread feeder([fd = in[1], &input] {
    // The signal setting is process-wide. If shs exits before reading all its input, write then
    // fails with EPIPE and ends the loop instead of killing the test. Closing the pipe afterwards
    // gives shs end of file.
    std::signal(SIGPIPE, SIG_IGN);
    std::string_view rest = input;
    while (!rest.empty()) {
      const ssize_t written = ::write(fd, rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
  });
  std::string errText;
  std::thread errReader([fd = err[0], &errText] { ReadToEnd(fd, errText); });
  std::string outText;
  ReadToEnd(out[0], outText);
  // Joined only after standard output reached end of file, so Finish reaps the child after every
  // pipe is drained.
  feeder.join();
  errReader.join();
  ::close(out[0]);
  ::close(err[0]);
  TProcessResult result = Finish(pid);
  result.out = std::move(outText);
  result.err = std::move(errText);
  return result;
}

// Runs each row as a process without a terminal and compares all it gives.
void ExpectProcessRows(const std::vector<TRow>& rows) {
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The program's path becomes argv[0], followed by the row's own arguments.
    std::vector<std::string> args = {ShsPath()};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const TProcessResult run = RunWithoutTerminal(args, row.input);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, row.status);
  }
}

// Three rounds of all 256 byte values, each followed by "\r\n\n\r", give 3 × 260 = 780 bytes. Any
// byte lost, or any line end converted, on the way through a file or a pipe shows up in the
// comparisons.
TEST(ShsProcess, FilesAndPipesKeepEveryByte) {
  TScratchFolder folder;
  std::string text;
  for (int round = 0; round < 3; ++round) {
    for (int byte = 0; byte < 256; ++byte) text.push_back(static_cast<char>(byte));
    text += "\r\n\n\r";
  }
  folder.Write("in", text);
  folder.Write("phrase", "Zw\xC3\xB6lf Boxk\xC3\xA4mpfer\r\n");
  folder.Write("empty", "");
  // set -e stops at the first failing command, so status 0 means every step ran. "sh" fills $0, $1
  // is shs and $2 the scratch folder. The block is decrypted once from redirected standard input
  // and once through a pipe, with "-" naming standard input.
  const char* script =
      "set -e\n"
      "\"$1\" encrypt \"$2/in\" --phrase-file \"$2/phrase\" > \"$2/block\"\n"
      "\"$1\" decrypt --phrase-file \"$2/phrase\" < \"$2/block\" > \"$2/from-file\"\n"
      "cat \"$2/block\" | \"$1\" decrypt - --phrase-file \"$2/phrase\" > \"$2/from-pipe\"\n"
      "printf Hello | \"$1\" encrypt --phrase-file \"$2/empty\" > \"$2/hello\"\n";
  const TProcessResult run =
      RunWithoutTerminal({"/bin/sh", "-c", script, "sh", ShsPath(), folder.Path("")}, "");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadAll(folder.Path("from-file")), text);
  EXPECT_EQ(ReadAll(folder.Path("from-pipe")), text);
  // With an empty phrase file, the block must equal the fixture written without a phrase.
  EXPECT_EQ(ReadAll(folder.Path("hello")), HelloBlock(2));
  // The parameter line must carry 16 as the phrase length, which cannot include the CR LF of the
  // phrase file, and 780 as the text length.
  EXPECT_NE(ReadAll(folder.Path("block")).find("\r\nShS/0123/02/16/" + std::to_string(text.size()) + "\r\n"),
            std::string::npos);
}

TEST(ShsProcess, ExitStatusesAndMessages) {
  TScratchFolder folder;
  const std::string empty = folder.Write("empty", "");
  std::string damaged = HelloBlock(2);
  // Only the stored check value is replaced. The data still decrypts to "Hello" on standard
  // output, while shs reports the check and exits with 3.
  damaged.replace(damaged.find("ShS/59576"), 9, "ShS/12345");
  // The rows expect 0 on success and 1 for plain text given to check, empty input to decrypt and a
  // text longer than kMaxTextBytes. They expect 2 for an unknown option or for both inputs wanted
  // from standard input, and 3 for a wrong check value. Output and messages must match byte for
  // byte.
  ExpectProcessRows({
      {"version", {"--version"}, "", "shs 2.00\n", "", 0},
      {"check, block", {"check"}, HelloBlock(1), "", "", 0},
      {"check, plain text", {"check", "-"}, "Hello", "", "", 1},
      {"decrypt", {"decrypt"}, HelloBlock(0), "Hello", "", 0},
      {"decrypt, nothing", {"decrypt"}, "", "", Says(texts::kNoTextToDecrypt), 1},
      {"decrypt, damaged", {"decrypt"}, damaged, "Hello", Says(texts::kCheckValueWrong), 3},
      {"encrypt, too long",
       {"encrypt", "--phrase-file", empty},
       std::string(kMaxTextBytes + 1, 'x'),
       "",
       Says(texts::kTextTooLong),
       1},
      {"unknown option", {"check", "-x"}, "", "", Says("Unknown option -x.  Try \"shs --help\"."), 2},
      {"phrase and text from the pipe",
       {"encrypt", "--phrase-file", "/dev/stdin"},
       "secret\nHello",
       "",
       Says("The phrase and the text cannot both be read from standard input.  Give one of them as a file."),
       2},
  });
}

TEST(ShsProcess, AReadErrorOfStandardInputIsAFileErrorNeverAnEmptyInput) {
  TScratchFolder folder;
  const std::string plain = folder.Write("plain.txt", "Hello");
  const std::string shs = ShsPath();
  struct Row {
    const char* name;
    std::string command;  // for /bin/sh
    std::string err;
  };
  // Standard input redirected from the root folder makes read fail with EISDIR, and "<&-" closes
  // descriptor 0 so that read fails with EBADF. Both must give status 2, unlike the status 1 of an
  // empty input in the previous test.
  const std::string isFolder = Says("Cannot read standard input: Is a directory.");
  const std::string closed = Says("Cannot read standard input: Bad file descriptor.");
  const Row rows[] = {
      {"decrypt from a folder", "exec '" + shs + "' decrypt < /", isFolder},
      {"phrase from a folder", "exec '" + shs + "' encrypt '" + plain + "' --phrase-file - < /", isFolder},
      {"check with standard input closed", "exec '" + shs + "' check <&-", closed},
      {"encrypt with standard input closed", "exec '" + shs + "' encrypt --phrase-file '" + plain + "' <&-",
       closed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // exec replaces the shell with shs, so the status seen is shs's own.
    const TProcessResult run = RunWithoutTerminal({"/bin/sh", "-c", row.command}, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, 2);
  }
}

TEST(ShsProcess, StrongBlocksAtTheProgramsOwnCost) {
  TScratchFolder folder;
  const std::string secret = folder.Write("secret", "secret\n");
  const TProcessResult written =
      RunWithoutTerminal({ShsPath(), "encrypt", "--strong", "--phrase-file", secret}, "Hello");
  // The block made here with the right phrase file is then read back in the rows below.
  ASSERT_EQ(written.status, 0) << written.err;
  // The first group carries scheme 1, 3 passes and 2^18 KiB: "CQGa".
  EXPECT_NE(written.out.find("\r\nShS/0200/03/0/5\r\nCCQGa"), std::string::npos) << written.out;
  const std::string block = folder.Write("block", written.out);
  // With the wrong phrase, decrypt must write nothing, say kStrongMismatch and exit with 1.
  ExpectProcessRows({
      {"decrypt", {"decrypt", "--phrase-file", secret, block}, "", "Hello", "", 0},
      {"decrypt, wrong phrase",
       {"decrypt", "--phrase-file", folder.Write("other", "other"), block},
       "",
       "",
       Says(texts::kStrongMismatch),
       1},
  });
}

TEST(ShsProcess, WithoutATerminalThePhraseMustComeFromAFile) {
  TScratchFolder folder;
  const std::string secret = folder.Write("secret", "secret\n");
  // The protected block is made with the phrase file first, so that the rows below can try it
  // without one.
  const TProcessResult written = RunWithoutTerminal({ShsPath(), "encrypt", "--phrase-file", secret}, "Hello");
  ASSERT_EQ(written.status, 0) << written.err;

  // With no terminal and no --phrase-file, shs must stop with status 2 and write nothing. A block
  // written without a phrase still decrypts without asking.
  ExpectProcessRows({
      {"encrypt", {"encrypt"}, "Hello", "", kNoTerminal, 2},
      {"decrypt, protected", {"decrypt"}, written.out, "", kNoTerminal, 2},
      {"decrypt, not protected", {"decrypt"}, HelloBlock(2), "Hello", "", 0},
      {"decrypt with the file", {"decrypt", "--phrase-file", secret}, written.out, "Hello", "", 0},
  });
}

// shs with a pseudo-terminal as its controlling terminal and standard error; standard input
// is /dev/null and standard output a pipe.
class TTerminalRun {
 public:
  // The master is opened with O_NOCTTY so that the test process never takes it as its own
  // terminal, and grantpt and unlockpt must succeed before the slave can be opened. When setup
  // fails, fPid stays -1 and the destructor skips the kill.
  explicit TTerminalRun(std::vector<std::string> args) {
    fMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fMaster < 0 || ::grantpt(fMaster) != 0 || ::unlockpt(fMaster) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    const std::string slaveName = ::ptsname(fMaster);
    // Held open for the whole run, so the terminal's settings outlive shs and can be read.
    fSlave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    int out[2];
    if (fSlave < 0 || ::pipe2(out, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "cannot open " << slaveName;
      return;
    }
    std::vector<char*> argv = ArgvOf(args);
    fPid = ::fork();
    // setsid leaves the child without a terminal. Opening the slave without O_NOCTTY and then
    // TIOCSCTTY make it the child's controlling terminal.
    if (fPid == 0) {
      ::setsid();
      const int terminal = ::open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
      ::ioctl(terminal, TIOCSCTTY, 0);
      // Standard input is /dev/null, so a phrase can come only from the terminal. Standard error
      // is the terminal, so prompts and messages appear on the master.
      const int nothing = ::open("/dev/null", O_RDONLY);
      ::dup2(nothing, 0);
      ::dup2(out[1], 1);
      ::dup2(terminal, 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // Standard output is drained on its own thread, so shs never blocks on a full pipe while the
    // test is busy with the terminal.
    fOutReader = std::thread([fd = out[0], this] {
      ReadToEnd(fd, fOut);
      ::close(fd);
    });
  }

  // When a test stops early, for example on a failed ASSERT before Wait, the child is killed and
  // reaped first. Only then does its pipe close, so the join cannot hang.
  ~TTerminalRun() {
    if (fPid > 0 && !fFinished) {
      ::kill(fPid, SIGKILL);
      Finish(fPid);
    }
    if (fOutReader.joinable()) fOutReader.join();
    if (fSlave >= 0) ::close(fSlave);
    if (fMaster >= 0) ::close(fMaster);
  }

  // Reads the terminal until `text` has appeared after what earlier waits consumed.
  bool WaitFor(std::string_view text) {
    // fConsumed makes each wait match only text after the previous match, so a second prompt must
    // be a new one and not the first one found again. Polls in 100 ms steps and returns false
    // after 20 seconds, for ASSERT_TRUE to report.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const std::size_t at = fScreen.find(text, fConsumed);
      if (at != std::string::npos) {
        fConsumed = at + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd fd{fMaster, POLLIN, 0};
      // Reads only when poll reports data. A failed read just goes round again until the deadline.
      if (::poll(&fd, 1, 100) > 0 && (fd.revents & POLLIN) != 0) {
        char buffer[1024];
        const ssize_t got = ::read(fMaster, buffer, sizeof buffer);
        if (got > 0) fScreen.append(buffer, static_cast<std::size_t>(got));
      }
    }
  }

  // Bytes written to the master arrive as keyboard input on the slave. A short write counts as a
  // test failure.
  void Type(std::string_view keys) {
    if (::write(fMaster, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
      ADD_FAILURE() << "type";
  }

  // Works even after shs has exited, since fSlave is still open. Returns true when the ECHO flag
  // is set.
  bool Echoes() const {
    termios settings{};
    if (::tcgetattr(fSlave, &settings) != 0) ADD_FAILURE() << "tcgetattr";
    return (settings.c_lflag & ECHO) != 0;
  }

  // Sends the signal straight to the process, not through the terminal.
  void Signal(int signal) const { ::kill(fPid, signal); }

  // Reaps the child first, then joins the reader, which ends once the child's exit has closed the
  // pipe.
  TProcessResult Wait() {
    TProcessResult result = Finish(fPid);
    fFinished = true;
    fOutReader.join();
    result.out = fOut;
    WaitFor("");  // take in what is still buffered
    // Drains the master until 50 ms pass with nothing to read. err then holds the whole screen
    // since the start, including text that earlier waits matched.
    pollfd fd{fMaster, POLLIN, 0};
    while (::poll(&fd, 1, 50) > 0 && (fd.revents & POLLIN) != 0) {
      char buffer[1024];
      const ssize_t got = ::read(fMaster, buffer, sizeof buffer);
      if (got <= 0) break;
      fScreen.append(buffer, static_cast<std::size_t>(got));
    }
    result.err = fScreen;
    return result;
  }

 private:
  int fMaster = -1;
  int fSlave = -1;
  pid_t fPid = -1;
  // Set by Wait once the child is reaped, so the destructor neither kills nor reaps it a second
  // time.
  bool fFinished = false;
  std::thread fOutReader;
  std::string fOut;
  // Every byte read from the master so far; fConsumed is an index into it.
  std::string fScreen;
  std::size_t fConsumed = 0;
};

TEST(ShsTerminal, AsksWithoutEchoAndGivesEchoBack) {
  TScratchFolder folder;
  const std::string hello = folder.Write("hello.txt", "Hello");
  // A first run shows that the program starts at all under a terminal.
  ASSERT_TRUE(TTerminalRun({ShsPath(), "--version"}).Wait().status == 0);

  TTerminalRun encrypt({ShsPath(), "encrypt", hello});
  ASSERT_TRUE(encrypt.WaitFor(texts::kPromptEncrypt));
  // Echo must be off while the phrase is asked for.
  EXPECT_FALSE(encrypt.Echoes());
  encrypt.Type("Geheim\n");
  ASSERT_TRUE(encrypt.WaitFor(texts::kPromptConfirm));
  encrypt.Type("geheimnis\n");
  // A different confirmation must be refused, and the phrase asked for again.
  ASSERT_TRUE(encrypt.WaitFor(texts::kPhrasesDoNotMatch));
  ASSERT_TRUE(encrypt.WaitFor(texts::kPromptEncrypt));
  encrypt.Type("Geheim\n");
  ASSERT_TRUE(encrypt.WaitFor(texts::kPromptConfirm));
  // "GEHEIM" confirms "Geheim", so the confirmation must match regardless of case, as "geheim"
  // does when decrypting below.
  encrypt.Type("GEHEIM\n");
  const TProcessResult written = encrypt.Wait();
  EXPECT_EQ(written.status, 0);
  // Echo must be back on after shs exits.
  EXPECT_TRUE(encrypt.Echoes());
  // None of the typed phrases may appear on the screen.
  for (const char* typed : {"Geheim", "GEHEIM", "geheimnis"})
    EXPECT_EQ(written.err.find(typed), std::string::npos);
  // Phrase length 6 and text length 5 in the parameter line.
  EXPECT_NE(written.out.find("\r\nShS/0123/02/6/5\r\n"), std::string::npos);

  const std::string block = folder.Write("block", written.out);
  TTerminalRun decrypt({ShsPath(), "decrypt", block});
  ASSERT_TRUE(decrypt.WaitFor(texts::kPromptDecrypt));
  decrypt.Type("falsch\n");
  ASSERT_TRUE(decrypt.WaitFor(texts::kPhraseMismatch));
  ASSERT_TRUE(decrypt.WaitFor(texts::kPromptDecrypt));
  decrypt.Type("geheim\n");
  const TProcessResult read = decrypt.Wait();
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.out, "Hello");
  // The refused phrase must not show on the screen either.
  EXPECT_EQ(read.err.find("falsch"), std::string::npos);
}

TEST(ShsTerminal, EchoComesBackWhenASignalEndsThePrompt) {
  TScratchFolder folder;
  const std::string hello = folder.Write("hello.txt", "Hello");
  // For each signal, the process must be reported as ended by that same signal, with nothing on
  // standard output, and the terminal must echo again afterwards.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    TTerminalRun encrypt({ShsPath(), "encrypt", hello});
    ASSERT_TRUE(encrypt.WaitFor(texts::kPromptEncrypt));
    ASSERT_FALSE(encrypt.Echoes());
    encrypt.Signal(signal);
    const TProcessResult ended = encrypt.Wait();
    EXPECT_EQ(ended.signal, signal);
    EXPECT_EQ(ended.out, "");
    EXPECT_TRUE(encrypt.Echoes());
  }
}

}  // namespace
}  // namespace shs::cli
