#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileInput.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

namespace shs {
namespace {

using test_support::InChildProcess;
using test_support::TScratchFolder;

// What ReadFilePieces handed over, piece by piece, and what it answered.
struct TPieces {
  std::vector<std::string> pieces;
  bool whole = false;
};

TPieces Pieces(const std::string& path, std::size_t limit, std::size_t bufferSize,
               TFileReadOptions options = {}) {
  TPieces read;
  std::vector<char> buffer(bufferSize);
  read.whole = ReadFilePieces(
      path, limit, buffer, [&read](std::string_view piece) { read.pieces.emplace_back(piece); }, options);
  return read;
}

std::string Joined(const TPieces& read) {
  std::string all;
  for (const std::string& piece : read.pieces) all += piece;
  return all;
}

TEST(FileInput, AFileIsReadWholeUpToTheLimitAndRefusedPastIt) {
  const TScratchFolder folder;
  const std::string path = folder.Write("ten", "0123456789");
  struct TRow {
    std::size_t limit;
    std::optional<std::string> expected;
  };
  for (const TRow& row :
       {TRow{11, "0123456789"}, TRow{10, "0123456789"}, TRow{9, std::nullopt}, TRow{0, std::nullopt}}) {
    SCOPED_TRACE(row.limit);
    EXPECT_EQ(ReadFileUpTo(path, row.limit), row.expected);
  }
  EXPECT_EQ(ReadFileUpTo(folder.Write("empty", ""), 0), std::optional<std::string>(""));
}

TEST(FileInput, PiecesStopAtTheLimitAndSayWhetherMoreFollows) {
  const TScratchFolder folder;
  const std::string path = folder.Write("ten", "0123456789");
  // A small buffer hands the file over in several pieces; a file longer than the limit still
  // hands over its first `limit` bytes (the first line of a long phrase file is read).
  TPieces read = Pieces(path, 10, 3);
  EXPECT_TRUE(read.whole);
  EXPECT_EQ(read.pieces, (std::vector<std::string>{"012", "345", "678", "9"}));
  read = Pieces(path, 4, 3);
  EXPECT_FALSE(read.whole);
  EXPECT_EQ(Joined(read), "0123");
}

TEST(FileInput, AnEndlessDeviceStopsPastTheLimit) {
  EXPECT_EQ(ReadFileUpTo("/dev/zero", 1000), std::nullopt);
  const TPieces read = Pieces("/dev/zero", 5, 64);
  EXPECT_FALSE(read.whole);
  EXPECT_EQ(Joined(read), std::string(5, '\0'));
}

TEST(FileInput, APipeNobodyWritesToReadsAsEmptyWhenAskedNotToWait) {
  const TScratchFolder folder;
  const std::string path = folder.Path("pipe");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(ReadFileUpTo(path, 100, {.openPipeWithoutWaiting = true}), std::optional<std::string>(""));
}

// Asked for a regular file only, the reading refuses a pipe (even one a writer holds open and
// never writes to), a device and a folder without waiting, and reads a regular file as usual.
// Each read runs in a child process that an alarm ends, so a read that waits fails the test.
TEST(FileInput, ARegularFileOnlyReadingRefusesWhatCouldKeepItWaiting) {
  const TScratchFolder folder;
  const std::string pipe = folder.Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A writer that holds the pipe open all along and writes nothing.
  const int writer = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  struct TRow {
    std::string path;
    std::string outcome;
  };
  const TRow rows[] = {
      {folder.Write("plain", "a=b\n"), "a=b\n"},
      {pipe, "refused: " + std::to_string(EINVAL)},
      {"/dev/zero", "refused: " + std::to_string(EINVAL)},
      {"/dev/null", "refused: " + std::to_string(EINVAL)},
      {folder.Path(""), "refused: " + std::to_string(EISDIR)},
      {folder.Path("missing"), "refused: " + std::to_string(ENOENT)},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.path);
    const std::string outcome = InChildProcess(
        [&]() -> std::string {
          try {
            return ReadFileUpTo(row.path, 100, {.regularFileOnly = true}).value_or("<too large>");
          } catch (const FileError& failure) {
            return "refused: " + std::to_string(failure.SystemError());
          }
        },
        10);
    EXPECT_EQ(outcome, row.outcome);
  }
  ::close(writer);
}

TEST(FileInput, AFileThatCannotBeReadSaysSoWithTheSystemsReason) {
  const TScratchFolder folder;
  struct TRow {
    std::string path;
    int error;
  };
  for (const TRow& row : {TRow{folder.Path("missing"), ENOENT}, TRow{folder.Path(""), EISDIR},
                          TRow{folder.Path("missing/inside"), ENOENT}}) {
    SCOPED_TRACE(row.path);
    try {
      static_cast<void>(ReadFileUpTo(row.path, 100));
      ADD_FAILURE() << "read without a failure";
    } catch (const FileError& failure) {
      EXPECT_EQ(std::string(failure.what()), "Cannot open file " + row.path);
      EXPECT_EQ(failure.SystemError(), row.error);
    }
    EXPECT_THROW(static_cast<void>(Pieces(row.path, 100, 16)), FileError);
  }
}

}  // namespace
}  // namespace shs
