// shs in-process: its arguments, phrase files and standard input. Usage errors, the phrase rules
// that writing and reading share, the phrase limit, phrase file contents and read errors.
#include <fcntl.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>

#include "ShsCommandFixture.h"
#include "cli/FdInput.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProcessMemory.h"

// In the fixture's own namespace: its helpers and row types by their names.
namespace shs::cli::testing {

using namespace test_support;

TEST_F(ShsCommandTest, UsageVersionAndArgumentErrors) {
  ExpectRows({
      {"version", {"--version"}, "", "shs 2.00\n", "", kExitDone},
      {"help after a command", {"decrypt", "--help"}, "", std::string(UsageText()), "", kExitDone},
      {"short help", {"-h"}, "", std::string(UsageText()), "", kExitDone},
  });

  // Each of these fails with nothing written and the message on standard error.
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  const std::string tryHelp = "  Try \"shs --help\".";
  const std::string missing = "Cannot open file " + fFolder.Path("missing") + ": No such file or directory.";
  const Row rows[] = {
      {"nothing", {}, "No command given." + tryHelp},
      {"options only", {"--phrase-file", "@empty"}, "No command given." + tryHelp},
      {"unknown command", {"frob"}, "Unknown command frob." + tryHelp},
      {"two files", {"encrypt", "a", "b"}, "Only one FILE can be given." + tryHelp},
      {"unknown option", {"encrypt", "--phrase", "x"}, "Unknown option --phrase." + tryHelp},
      {"phrase file without path",
       {"encrypt", "--phrase-file"},
       "The option --phrase-file needs a PATH." + tryHelp},
      {"phrase file twice",
       {"encrypt", "--phrase-file", "@empty", "--phrase-file=@secret"},
       "The option --phrase-file is given more than once." + tryHelp},
      {"missing file", {"encrypt", "@missing", "--phrase-file", "@empty"}, missing},
      {"missing phrase file", {"decrypt", "@hello.shs", "--phrase-file", "@missing"}, missing},
      {"folder as file", {"check", "@"}, "Cannot open file " + fFolder.Path("") + ": Is a directory."},
  };
  for (const Row& row : rows) ExpectRows({{row.name, row.args, "", "", Says(row.message), kExitFailure}});

  const std::string usage(UsageText());
  for (const char* word :
       {"encrypt [FILE]", "decrypt [FILE]", "check [FILE]", "--phrase-file PATH", "--version"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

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
  };
  fFolder.Write("protected.shs", EncryptWith("Hello", "secret"));
  ExpectRows(rows);
}

TEST_F(ShsCommandTest, PhraseRulesAgreeBetweenWritingAndReading) {
  struct Row {
    const char* name;
    std::string writtenWith;  // phrase file bytes at encrypt
    std::string readWith;     // phrase file bytes at decrypt
    const char* parameterLine;
    std::string err;
    int status;
  };
  const std::string mismatch = Says(texts::kPhraseMismatch);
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
      {"no phrase needs none", "\n", "anything", "ShS/0123/02/0/5",
       Says("note: this block has no phrase; anyone could have written it."), kExitDone},
  };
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
    const TRun written = Run({"encrypt", "--phrase-file", fFolder.Write("long", row.phrase)}, "Hello");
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

// A phrase holding a code point that Unicode 15.0 does not assign is refused for writing and for
// reading, before its length is judged, and never called a wrong phrase.
TEST_F(ShsCommandTest, PhraseWithACodePointUnicode15DoesNotAssignIsRefused) {
  const std::string refused = Says(texts::kPhraseUnassignedCharacter);
  const std::string todhri = "\xF0\x90\x97\x92\xCC\x87";  // U+105D2 U+0307, assigned in 16.0
  const std::string block = EncryptWith("Hello", "secret");
  for (const std::string& phrase : {todhri, todhri + std::string(50, 'a')}) {
    SCOPED_TRACE(phrase.size());
    const TRun written = Run({"encrypt", "--phrase-file", fFolder.Write("p", phrase)}, "Hello");
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.err, refused);
    EXPECT_EQ(written.status, kExitRefused);
    const TRun read = DecryptWith(block, phrase);
    EXPECT_EQ(read.out, "");
    EXPECT_EQ(read.err, refused);
    EXPECT_EQ(read.status, kExitRefused);
  }
}

TEST_F(ShsCommandTest, PhraseFilesDropAByteOrderMarkAndRefuseControlCharacters) {
  const std::string block = EncryptWith("Hello", "secret\n");
  const std::string controlMessage = Says(
      "The phrase holds a control character (such as a tab or a zero byte) or a byte-order mark, which "
      "cannot be typed as a phrase.");
  // Each row: decrypt with the input as the phrase file.
  const TInputRow rows[] = {
      {"byte-order mark", "\xEF\xBB\xBFsecret\r\n", "Hello", "", kExitDone},
      {"byte-order mark only", "\xEF\xBB\xBF", "", Says(texts::kPhraseMismatch), kExitRefused},
      {"tab", "sec\tret\n", "", controlMessage, kExitFailure},
      {"zero byte", std::string("sec\0ret\n", 8), "", controlMessage, kExitFailure},
      {"escape", "\x1Bsecret", "", controlMessage, kExitFailure},
      {"delete", "secret\x7F", "", controlMessage, kExitFailure},
  };
  for (const TInputRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TRun run = DecryptWith(block, row.input);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, row.status);
    // The same phrase file writes no block either.
    if (row.status == kExitFailure) {
      const TRun written = Run({"encrypt", "--phrase-file", fFolder.Write("p", row.input)}, "Hello");
      EXPECT_EQ(written.out, "");
      EXPECT_EQ(written.status, kExitFailure);
    }
  }
  // A phrase written with a byte-order mark opens with the phrase typed without it.
  EXPECT_EQ(DecryptWith(EncryptWith("Hello", "\xEF\xBB\xBFsesame"), "sesame").out, "Hello");
}

// The bytes this process has read so far through the system's read calls (rchar of
// /proc/self/io), or nullopt where the system does not count them.
std::optional<long long> BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return std::nullopt;
}

// A 2 GB file (sparse: nothing of it is written) is refused by its size, before a byte of it
// is read.
TEST_F(ShsCommandTest, AFileOverTheLimitIsRefusedUnread) {
  if (!BytesReadSoFar()) GTEST_SKIP() << "this system does not count the bytes a process reads";
  const std::string big = fFolder.Write("big", "ShS/");
  std::filesystem::resize_file(big, std::uintmax_t{2} << 30);
  const std::string tooLarge = Says("The input is larger than 64 MiB.");
  const std::vector<TRow> rows = {
      {"decrypt", {"decrypt", "@big"}, "", "", tooLarge, kExitFailure},
      {"check", {"check", "@big"}, "", "", tooLarge, kExitFailure},
      {"encrypt",
       {"encrypt", "@big", "--phrase-file", "@empty"},
       "",
       "",
       Says(texts::kTextTooLong),
       kExitRefused},
  };
  for (const TRow& row : rows) {
    const long long before = *BytesReadSoFar();
    ExpectRows({row});
    // Reading /proc/self/io itself counts: far less than a single piece of the file.
    EXPECT_LT(*BytesReadSoFar() - before, 4096) << row.name << ": the file was read";
  }
  // The same file as standard input ("shs decrypt < big"): its size is known too.
  for (TRow row : rows) {
    row.args.erase(row.args.begin() + 1);
    SCOPED_TRACE(std::string(row.name) + " from standard input");
    const int fd = ::open(big.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    TFdInputBuffer buffer(fd);
    std::istream in(&buffer);
    std::ostringstream out;
    std::ostringstream err;
    TScriptedTerminal terminal;
    const long long before = *BytesReadSoFar();
    EXPECT_EQ(RunShs(Resolve(row.args), in, out, err, terminal, CheapStrong()), row.status);
    EXPECT_LT(*BytesReadSoFar() - before, 4096) << "the file was read";
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), row.err);
    ::close(fd);
  }
}

// A phrase file that is a pipe whose writer wrote a line and keeps it open: shs takes the first
// line and goes on without waiting for the pipe's end. Each run goes in a child process that an
// alarm ends, so one that waits fails the test.
TEST_F(ShsCommandTest, APhraseFileThatIsAPipeHeldOpenGivesItsFirstLine) {
  const std::string block = EncryptWith("Hello", "secret");
  const std::string pipe = fFolder.Path("phrase-pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string written;  // into the pipe before the run
  };
  const Row rows[] = {
      {"decrypt", {"decrypt", "--phrase-file", pipe}, block, "SECRET\nand more to come"},
      {"encrypt", {"encrypt", "--phrase-file", pipe}, "Hello", "secret\r\n"},
      {"decrypt, the line in two writes", {"decrypt", "--phrase-file", pipe}, block, "sec|ret\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The writer holds the pipe open all along; what it has not written yet comes later.
    const int writer = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string first = row.written.substr(0, row.written.find('|'));
    ASSERT_EQ(::write(writer, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    const std::string outcome = test_support::InChildProcess(
        [&] {
          if (first.size() < row.written.size()) {
            // The rest of the line comes from another process once shs has taken the first
            // part out of the pipe.
            if (::fork() == 0) {
              for (int waiting = 1; ::ioctl(writer, FIONREAD, &waiting) == 0 && waiting > 0;) ::sched_yield();
              const std::string rest = row.written.substr(first.size() + 1);
              ::_exit(::write(writer, rest.data(), rest.size()) == static_cast<ssize_t>(rest.size()) ? 0 : 1);
            }
          }
          const TRun run = Run(row.args, row.input);
          return run.err + "|" + std::to_string(run.status) + "|" +
                 (run.status == kExitDone && row.args[0] == "encrypt" ? DecryptWith(run.out, "secret").out
                                                                      : run.out);
        },
        20);
    ::close(writer);
    // Drain what the run left in the pipe, for the next row.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char scratch[256];
    while (reader >= 0 && ::read(reader, scratch, sizeof scratch) > 0) {
    }
    if (reader >= 0) ::close(reader);
    EXPECT_EQ(outcome, "|0|Hello");
  }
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
    TFdInputBuffer buffer(folder);
    std::istream in(&buffer);
    std::ostringstream out;
    std::ostringstream err;
    TScriptedTerminal terminal;
    const int status = RunShs(Resolve(row.args), in, out, err, terminal, CheapStrong());
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), isFolder);
    EXPECT_EQ(status, kExitFailure);
  }
  ::close(folder);

  // The same buffer over a pipe reads every byte and ends cleanly.
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const std::string block = HelloBlock(2);
  ASSERT_EQ(::write(pipe[1], block.data(), block.size()), static_cast<ssize_t>(block.size()));
  ::close(pipe[1]);
  TFdInputBuffer buffer(pipe[0]);
  std::istream in(&buffer);
  std::ostringstream out;
  std::ostringstream err;
  TScriptedTerminal terminal;
  EXPECT_EQ(RunShs({"decrypt"}, in, out, err, terminal), kExitDone);
  EXPECT_EQ(out.str(), "Hello");
  ::close(pipe[0]);
}

// A phrase may come through standard input: the bytes land in memory kept out of core dumps and
// locked, never in the buffer's own object (on main's stack in the program).
TEST(FdInputBuffer, ReadsIntoMemoryKeptOutOfCoreDumps) {
  struct TOpenBuffer : TFdInputBuffer {
    using TFdInputBuffer::TFdInputBuffer;
    const char* Read() const { return eback(); }
  };
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  ASSERT_EQ(::write(pipe[1], "phrase\n", 7), 7);
  ::close(pipe[1]);
  TOpenBuffer buffer(pipe[0]);
  std::istream in(&buffer);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "phrase");
  EXPECT_EQ(std::string_view(buffer.Read(), 6), "phrase");
  const std::optional<TMappingFacts> mapping = MappingOf(buffer.Read());
  ASSERT_TRUE(mapping);
  EXPECT_TRUE(mapping->keptOutOfCoreDumps);
  ::close(pipe[0]);
}

}  // namespace shs::cli::testing
