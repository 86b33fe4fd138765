/*
 * Checks how LoadTextFile turns a file's bytes into the editor's text and how SaveTextFile writes
 * text back, each driven through tables of rows in a fresh temporary folder. Loads cover line
 * breaks, zero bytes, encodings, capacity limits and paths that cannot be opened. Saves go through
 * a TSaveTarget that a factory makes: the atomic one by default, or TFailingTarget wrapping it to
 * stop after a byte limit or refuse the commit. Permission and full-disk cases need rights a root
 * process would bypass, so they run in a child process that drops to an unprivileged user, and the
 * full-disk one also mounts its own small filesystem. Every save test then checks the old file's
 * bytes, its inode and the folder listing.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestFiles.h"
#include "ui/platform/TextFile.h"

namespace shs::ui {
namespace {

using test_support::InChildProcess;
using test_support::ReadAll;
using test_support::WriteAll;

using namespace std::string_literals;

// Turns a call into the text its failure reports, so one EXPECT_EQ can compare both outcomes. Only
// std::runtime_error is caught; any other exception leaves the test.
template <class Fn>
std::string ErrorOf(Fn fn) {
  try {
    fn();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  // Reached only when `fn` returned normally, so a save or load that should have failed shows up
  // as this marker in the mismatch.
  return "<no error>";
}

class TextFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir.filePath(name); }
  // Each test gets its own folder, removed with the fixture, so names such as "in.txt" are reused
  // freely across tests.
  QTemporaryDir dir;
};

TEST_F(TextFileTest, LoadedBytesBecomeTheEditorsText) {
  // An empty optional is what `bytesAfterZero` holds when the file has no zero byte.
  constexpr std::optional<std::size_t> uncut;
  struct Row {
    std::string file;
    std::string text;
    // Counts the bytes after the first zero byte, which are dropped. For "ab\0cd\nef" the text is
    // "ab" and the five bytes "cd\nef" are counted; for "end\0" nothing follows, so the count is
    // 0.
    std::optional<std::size_t> bytesAfterZero;
    bool damagedUtf16;
  };
  const Row rows[] = {
      {"", "", uncut, false},
      {"one\r\ntwo", "one\r\ntwo", uncut, false},
      {"one\ntwo\n", "one\r\ntwo\r\n", uncut, false},
      {"one\rtwo", "one\r\ntwo", uncut, false},
      {"a\r\r\nb", "a\r\n\r\nb", uncut, false},
      {"a\n\rb", "a\r\n\r\nb", uncut, false},
      {"ab\0cd\nef"s, "ab", 5, false},
      {"\0abc"s, "", 3, false},
      {"end\0"s, "end", 0, false},
      {"caf\xC3\xA9\n", "caf\xC3\xA9\r\n", uncut, false},
      {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC", uncut, false},  // not UTF-8: read as Windows-1252
      {"\xEF\xBB\xBFtext", "\xEF\xBB\xBFtext", uncut,
       false},  // a UTF-8 byte-order mark is text like any other
      // A UTF-16 byte-order mark: the rest is UTF-16 of that order, the mark itself dropped.
      {"\xFF\xFEH\0e\0l\0l\0o\0"s, "Hello", uncut, false},
      {"\xFE\xFF\0H\0e\0l\0l\0o"s, "Hello", uncut, false},
      {"\xFF\xFE"s, "", uncut, false},
      {"\xFF\xFE"
       "a\0\n\0\xE9\0\r\0=\0\xAC\x20"s,
       "a\r\n\xC3\xA9\r\n=\xE2\x82\xAC", uncut, false},
      {"\xFE\xFF\xD8\x3D\xDE\x00\0!"s, "\xF0\x9F\x98\x80!", uncut, false},  // a surrogate pair
      {"\xFF\xFE"
       "a\0\0\0b\0"s,
       "a", 2, false},  // cut at a zero character
      // Not valid UTF-16: each lone surrogate, and a last odd byte, shows as U+FFFD.
      {"\xFF\xFE\x00\xD8"
       "A\0"s,
       "\xEF\xBF\xBD"
       "A",
       uncut, true},
      {"\xFE\xFF\xDC\x00\0B"s,
       "\xEF\xBF\xBD"
       "B",
       uncut, true},
      {"\xFF\xFEH\0i"s, "H\xEF\xBF\xBD", uncut, true},
  };
  // One file is rewritten for every row, so a row never sees bytes from the one before.
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.file));
    WriteAll(Path("in.txt"), row.file);
    const TLoadedText loaded = LoadTextFile(Path("in.txt"));
    EXPECT_EQ(loaded.text, row.text);
    EXPECT_EQ(loaded.bytesAfterZero, row.bytesAfterZero);
    EXPECT_EQ(loaded.damagedUtf16, row.damagedUtf16);
  }
}

TEST_F(TextFileTest, FilesThatCannotBeOpened) {
  QDir().mkpath(Path("folder"));
  WriteAll(Path("plain"), "x");
  // Three ways to fail opening: a name that does not exist, a folder, and a path whose parent is a
  // plain file. All give the same message naming the path.
  for (const QString& name : {Path("missing.shs"), Path("folder"), Path("plain/below.txt")}) {
    EXPECT_EQ(ErrorOf([&] { LoadTextFile(name); }), "Cannot open file " + name.toStdString());
  }
}

// The limit applies to the text after conversion, not to the file's size.
TEST_F(TextFileTest, CapacityIsCheckedWhileReading) {
  const qint64 capacity = 16;
  WriteAll(Path("fits"), std::string(16, 'a'));
  EXPECT_EQ(LoadTextFile(Path("fits"), capacity).text, std::string(16, 'a'));
  WriteAll(Path("over"), std::string(17, 'a'));
  EXPECT_EQ(ErrorOf([&] { LoadTextFile(Path("over"), capacity); }), "Text exceeds memo capacity");
  // Ten line feeds fit as a file but not once each is CR LF.
  WriteAll(Path("grows"), std::string(10, '\n'));
  // Ten LF bytes are a 10-byte file but become 20 bytes of CR LF, which exceeds the capacity of
  // 16.
  EXPECT_EQ(ErrorOf([&] { LoadTextFile(Path("grows"), capacity); }), "Text exceeds memo capacity");
}

TEST_F(TextFileTest, EndlessDeviceStopsAtTheCapacity) {
  if (!QFileInfo::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  // An endless source must end in the capacity error and not run on. The test checks this both
  // with the default limit and with a limit of 1000.
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("/dev/zero"); }), "Text exceeds memo capacity");
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("/dev/zero", 1000); }), "Text exceeds memo capacity");
}

TEST_F(TextFileTest, NamedPipeWithoutWriterReadsAsEmpty) {
  const QByteArray fifo = QFile::encodeName(Path("pipe"));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  // No writer ever opens the pipe, and the test expects an empty text rather than an error.
  EXPECT_EQ(LoadTextFile(Path("pipe")).text, "");
}

TEST_F(TextFileTest, SavedBytesAreExactlyTheText) {
  const std::string texts[] = {"", "no break at the end", "ends with a break\r\n", "caf\xC3\xA9\r\n\r\n\tx",
                               "odd\nbreaks\rkept"};
  for (const std::string& text : texts) {
    SaveTextFile(Path("out.txt"), text);
    EXPECT_EQ(ReadAll(Path("out.txt")), text);
  }
  // The save may use a second file on its way; this listing proves none is left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"})
      << "no leftovers beside the file";
}

TEST_F(TextFileTest, FilesThatCannotBeCreated) {
  QDir().mkpath(Path("folder"));
  WriteAll(Path("plain"), "x");
  for (const QString& name : {Path("folder"), Path("plain/below.txt"), Path("no/such/folder/a.txt")}) {
    EXPECT_EQ(ErrorOf([&] { SaveTextFile(name, "text"); }), "Cannot create file " + name.toStdString());
  }
  // A failed create must not harm whatever already sits at that path.
  EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
  EXPECT_EQ(ReadAll(Path("plain")), "x");
}

// A real atomic target that stops accepting bytes after a limit, or refuses the commit.
class TFailingTarget : public TSaveTarget {
 public:
  TFailingTarget(const QString& name, qint64 limit, bool commitFails)
      : fInner(MakeAtomicSaveTarget(name)), fLimit(limit), fCommitFails(commitFails) {}
  bool Open() override { return fInner->Open(); }
  // Passes on at most the bytes still allowed. With a limit of 5 and a 23-byte text, the first
  // call asks the inner target for 5 bytes and any later call asks for 0, so the save sees a short
  // write.
  qint64 Write(const char* data, qint64 size) override {
    const qint64 room = std::max<qint64>(0, fLimit - fWritten);
    const qint64 written = fInner->Write(data, std::min(size, room));
    if (written > 0) fWritten += written;
    return written;
  }
  // When the commit is set to fail, the inner target's Commit is never called, because the &&
  // stops first.
  bool Commit() override { return !fCommitFails && fInner->Commit(); }
  // As a full disk would say.
  QString FailureReason() const override { return QString::fromLocal8Bit(std::strerror(ENOSPC)); }

 private:
  std::unique_ptr<TSaveTarget> fInner;
  qint64 fLimit;
  // Running total of bytes the inner target accepted; it is what the limit is measured against.
  qint64 fWritten = 0;
  bool fCommitFails;
};

TEST_F(TextFileTest, FailedWriteKeepsTheOldFile) {
  struct Row {
    qint64 limit;
    bool commitFails;
  };
  // Three kinds of failure: one at the first byte, one part way through the text, and one where
  // every byte is written but the commit is refused.
  const Row rows[] = {{0, false}, {5, false}, {1000, true}};
  for (const Row& row : rows) {
    WriteAll(Path("old.txt"), "the old contents\r\n");
    const TSaveTargetFactory factory = [&](const QString& name) {
      return std::make_unique<TFailingTarget>(name, row.limit, row.commitFails);
    };
    EXPECT_EQ(ErrorOf([&] { SaveTextFile(Path("old.txt"), "new text that is longer", factory); }),
              "Stream write error in " + Path("old.txt").toStdString() + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(ReadAll(Path("old.txt")), "the old contents\r\n") << row.limit;
    // Only the old file remains, so no partial new file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.txt"});
  }
}

// Drops this process's rights to those of an unprivileged user; false when it cannot.
bool DropToNobody() {
  constexpr uid_t kNobody = 65534;
  // The order matters: supplementary groups and the group are dropped while the process still has
  // the right to change them, which the final setuid takes away.
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Runs `act` with the rights of a user who may not add files to a read-only folder: this
// process itself, or, when it runs as root (whom a folder's permissions do not stop), a
// child process that has dropped to an unprivileged user. Returns what `act` returned.
std::string AsUnprivilegedUser(const std::function<std::string()>& act) {
  // A non-root process is already bound by folder permissions, so `act` runs here.
  if (::geteuid() != 0) return act();
  return InChildProcess([&] { return DropToNobody() ? act() : std::string("<cannot drop root>"); });
}

std::uint64_t Inode(const QString& path) {
  struct stat info {};
  // Returns 0 when the path cannot be stat'ed; callers use 0 to mean "no file before".
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(TextFileTest, ReadOnlyFolderWritesAWritableFileInPlace) {
  struct Row {
    const char* what;
    const char* name;
    QFile::Permissions file;  // empty: no such file before the save
    qint64 writeLimit;        // bytes the file layer takes before it fails; -1: no limit
    std::string error;        // "%s" stands for the file's name; empty: none
    std::string after;        // the file afterwards
  };
  const auto readWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
  const auto readOnly = QFile::ReadOwner | QFile::ReadOther;
  const Row rows[] = {
      {"writable file", "notes.txt", readWrite, -1, "", "new text"},
      {"new file", "fresh.txt", {}, -1, "Cannot create file %s", "<missing>"},
      {"read-only file", "kept.txt", readOnly, -1, "Cannot create file %s", "old text"},
      {"write fails", "short.txt", readWrite, 3, "Stream write error in %s: "s + std::strerror(ENOSPC),
       "old text"},
      {"write-only file", "blind.txt", QFile::WriteOwner | QFile::WriteOther, -1,
       "Cannot create file %s: the folder takes no new file and this file cannot be read, so it could not be "
       "put back if writing failed",
       "old text"},
  };
  // Others keep read and search rights on the test folder, so a child that has dropped root can
  // still reach "locked" inside it.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther));
  const QString folder = Path("locked");
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const Row& row : rows) {
    // A row with empty permissions gets no file, so its save has to create a new one in the locked
    // folder.
    if (row.file != QFile::Permissions{}) {
      WriteAll(folder + "/" + row.name, "old text");
      ASSERT_TRUE(QFile::setPermissions(folder + "/" + row.name, row.file));
    }
  }
  // The folder is made read-only only after every file exists. From then on the save cannot add a
  // file beside the old one.
  ASSERT_TRUE(
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  // Gives the owner write access back on every exit, so the temporary folder can be removed.
  const auto unlock = qScopeGuard(
      [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const QString name = folder + "/" + row.name;
    const std::uint64_t before = Inode(name);
    const std::string error = AsUnprivilegedUser([&] {
      if (row.writeLimit < 0) return ErrorOf([&] { SaveTextFile(name, "new text"); });
      const TSaveTargetFactory factory = [&](const QString& target) {
        return std::make_unique<TFailingTarget>(target, row.writeLimit, false);
      };
      return ErrorOf([&] { SaveTextFile(name, "new text", factory); });
    });
    const QString expected =
        row.error.empty() ? "<no error>" : QString::fromStdString(row.error).replace("%s", name);
    EXPECT_EQ(error, expected.toStdString());
    // Adds read permission where it is missing, such as on the write-only file, so ReadAll can
    // check its bytes.
    if (QFileInfo::exists(name)) QFile::setPermissions(name, QFile::permissions(name) | QFile::ReadOwner);
    EXPECT_EQ(ReadAll(name), row.after);
    // A save into a read-only folder can only rewrite the existing file, so its inode must not
    // change.
    if (before != 0) {
      EXPECT_EQ(Inode(name), before) << "written in place";
    }
  }
  // Four rows had files before the save ("fresh.txt" is never made), so four entries, hidden ones
  // included, means nothing extra was created.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4) << "nothing left beside the files";
}

TEST_F(TextFileTest, WritableFolderReplacesTheFileWhole) {
  WriteAll(Path("old.txt"), "old text");
  const std::uint64_t before = Inode(Path("old.txt"));
  SaveTextFile(Path("old.txt"), "new text");
  EXPECT_EQ(ReadAll(Path("old.txt")), "new text");
  // A writable folder lets the save build a new file and put it in place, which gives the path a
  // new inode.
  EXPECT_NE(Inode(Path("old.txt")), before) << "a new file put in the old one's place";
}

// A save onto a full disk, a small filesystem mounted for the test in a mount namespace of a
// child process of its own: whether the text goes into a new file beside the old one (a
// writable folder) or over the old file in place (a read-only folder), the old file keeps
// every byte and the message says why and which file.
TEST_F(TextFileTest, FullDiskKeepsTheOldFileWhole) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small filesystem for the test needs root";
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther));
  const QString mountPoint = Path("small");
  ASSERT_TRUE(QDir().mkpath(mountPoint));
  // Two pages of old text, and a new text that needs more pages than the disk has left.
  const std::string oldText = std::string(6000, 'o') + "\r\n";
  const std::string newText(40000, 'n');
  struct Row {
    const char* what;
    QFile::Permissions folder;
  };
  const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                   QFile::WriteOther | QFile::ExeOther;
  const Row rows[] = {
      {"writable folder: a new file beside the old one", all},
      {"read-only folder: the old file overwritten in place",
       QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const QString folder = mountPoint + "/folder";
    const QString name = folder + "/old.txt";
    const std::string outcome = InChildProcess([&]() -> std::string {
      const QByteArray point = QFile::encodeName(mountPoint);
      // A private mount namespace keeps the 64 KiB tmpfs inside this child, so each row starts
      // from an empty filesystem. When mounting is not allowed, the child returns the skip marker
      // instead.
      if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", point.constData(), "tmpfs", 0, "size=64k,mode=0755") != 0)
        return "<skip: cannot mount a small filesystem here: " + std::string(std::strerror(errno)) + ">";
      if (!QDir().mkpath(folder)) return "<no folder>";
      {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(oldText.data(), qint64(oldText.size())) != qint64(oldText.size()))
          return "<no old file>";
      }
      // The rest of the disk filled up.
      QFile filler(mountPoint + "/filler");
      if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return "<no filler>";
      const std::string page(4096, 'f');
      // Pages are written until a write takes no more bytes. With the Unbuffered flag each failure
      // shows at once, so the filesystem is full when the loop ends.
      while (filler.write(page.data(), qint64(page.size())) > 0) {
      }
      filler.close();
      if (!QFile::setPermissions(
              name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther) ||
          !QFile::setPermissions(folder, row.folder))
        return "<no permissions>";
      const std::uint64_t before = Inode(name);
      // Rights are dropped only after the setup, so folder permissions bind the save while the old
      // file stays writable.
      if (!DropToNobody()) return "<cannot drop root>";
      const std::string error = ErrorOf([&] { SaveTextFile(name, newText); });
      const std::string after = ReadAll(name);
      // The outcome goes back as one line for each fact (the error, the bytes, whether it is the
      // same inode, the folder listing), so one comparison covers them all.
      return error + "\n" +
             (after == oldText ? "old bytes" : "other bytes: " + std::to_string(after.size())) + "\n" +
             (Inode(name) == before ? "same file" : "another file") + "\n" +
             QDir(folder).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    });
    // The child's skip marker becomes a skip in the parent, since only the parent can report it to
    // the test framework.
    if (outcome.starts_with("<skip: ")) GTEST_SKIP() << outcome;
    const std::string reason = std::strerror(ENOSPC);
    EXPECT_EQ(outcome, "Stream write error in " + name.toStdString() + ": " + reason +
                           "\nold bytes\nsame file\nold.txt");
  }
}

TEST_F(TextFileTest, TheFactoryHandedInServesTheSaveAndTheAtomicOneIsTheDefault) {
  const TSaveTargetFactory failing = [](const QString& name) {
    return std::make_unique<TFailingTarget>(name, 2, false);
  };
  // A limit of 2 makes the factory's target fail on a 6-byte text, which proves the target handed
  // in is the one used.
  const std::string error = ErrorOf([&] { SaveTextFile(Path("x.txt"), "abcdef", failing); });
  EXPECT_EQ(error, "Stream write error in " + Path("x.txt").toStdString() + ": " + std::strerror(ENOSPC));
  // The failed save was to a new name, and nothing is left at that name.
  EXPECT_FALSE(QFileInfo::exists(Path("x.txt")));
  // With no factory given, the same save succeeds, so the default target is in use.
  SaveTextFile(Path("x.txt"), "abcdef");
  EXPECT_EQ(ReadAll(Path("x.txt")), "abcdef");
}

}  // namespace
}  // namespace shs::ui
