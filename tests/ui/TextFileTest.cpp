#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>

#include "tests/support/TestFiles.h"
#include "ui/TextFile.h"

namespace shs::ui {
namespace {

using test_support::ReadAll;
using test_support::WriteAll;

using namespace std::string_literals;

template <class Fn>
std::string ErrorOf(Fn fn) {
  try {
    fn();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "<no error>";
}

class TextFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

TEST_F(TextFileTest, LoadedBytesBecomeTheEditorsText) {
  struct Row {
    std::string file;
    std::string text;
  };
  const Row rows[] = {
      {"", ""},
      {"one\r\ntwo", "one\r\ntwo"},
      {"one\ntwo\n", "one\r\ntwo\r\n"},
      {"one\rtwo", "one\r\ntwo"},
      {"a\r\r\nb", "a\r\n\r\nb"},
      {"a\n\rb", "a\r\n\r\nb"},
      {"ab\0cd\nef"s, "ab"},
      {"\0abc"s, ""},
      {"caf\xC3\xA9\n", "caf\xC3\xA9\r\n"},
      {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},  // not UTF-8: read as Windows-1252
      {"\xEF\xBB\xBFtext", "\xEF\xBB\xBFtext"},      // a byte-order mark is text like any other
  };
  for (const Row& row : rows) {
    WriteAll(Path("in.txt"), row.file);
    EXPECT_EQ(LoadTextFile(Path("in.txt")), row.text) << testing::PrintToString(row.file);
  }
}

TEST_F(TextFileTest, FilesThatCannotBeOpened) {
  QDir().mkpath(Path("folder"));
  WriteAll(Path("plain"), "x");
  for (const QString& name : {Path("missing.shs"), Path("folder"), Path("plain/below.txt")}) {
    EXPECT_EQ(ErrorOf([&] { LoadTextFile(name); }), "Cannot open file " + name.toStdString());
  }
}

TEST_F(TextFileTest, CapacityIsCheckedWhileReading) {
  const qint64 capacity = 16;
  WriteAll(Path("fits"), std::string(16, 'a'));
  EXPECT_EQ(LoadTextFile(Path("fits"), capacity), std::string(16, 'a'));
  WriteAll(Path("over"), std::string(17, 'a'));
  EXPECT_EQ(ErrorOf([&] { LoadTextFile(Path("over"), capacity); }), "Text exceeds memo capacity");
  // Ten line feeds fit as a file but not once each is CR LF.
  WriteAll(Path("grows"), std::string(10, '\n'));
  EXPECT_EQ(ErrorOf([&] { LoadTextFile(Path("grows"), capacity); }), "Text exceeds memo capacity");
}

TEST_F(TextFileTest, EndlessDeviceStopsAtTheCapacity) {
  if (!QFileInfo::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("/dev/zero"); }), "Text exceeds memo capacity");
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("/dev/zero", 1000); }), "Text exceeds memo capacity");
}

TEST_F(TextFileTest, NamedPipeWithoutWriterReadsAsEmpty) {
  const QByteArray fifo = QFile::encodeName(Path("pipe"));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  EXPECT_EQ(LoadTextFile(Path("pipe")), "");
}

TEST_F(TextFileTest, SavedBytesAreExactlyTheText) {
  const std::string texts[] = {"", "no break at the end", "ends with a break\r\n", "caf\xC3\xA9\r\n\r\n\tx",
                               "odd\nbreaks\rkept"};
  for (const std::string& text : texts) {
    SaveTextFile(Path("out.txt"), text);
    EXPECT_EQ(ReadAll(Path("out.txt")), text);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"})
      << "no leftovers beside the file";
}

TEST_F(TextFileTest, FilesThatCannotBeCreated) {
  QDir().mkpath(Path("folder"));
  WriteAll(Path("plain"), "x");
  for (const QString& name : {Path("folder"), Path("plain/below.txt"), Path("no/such/folder/a.txt")}) {
    EXPECT_EQ(ErrorOf([&] { SaveTextFile(name, "text"); }), "Cannot create file " + name.toStdString());
  }
  EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
  EXPECT_EQ(ReadAll(Path("plain")), "x");
}

// A real atomic target that stops accepting bytes after a limit, or refuses the commit.
class TFailingTarget : public TSaveTarget {
 public:
  TFailingTarget(const QString& name, qint64 limit, bool commitFails)
      : m_inner(MakeAtomicSaveTarget(name)), m_limit(limit), m_commitFails(commitFails) {}
  bool Open() override { return m_inner->Open(); }
  qint64 Write(const char* data, qint64 size) override {
    const qint64 room = std::max<qint64>(0, m_limit - m_written);
    const qint64 written = m_inner->Write(data, std::min(size, room));
    if (written > 0) m_written += written;
    return written;
  }
  bool Commit() override { return !m_commitFails && m_inner->Commit(); }

 private:
  std::unique_ptr<TSaveTarget> m_inner;
  qint64 m_limit;
  qint64 m_written = 0;
  bool m_commitFails;
};

TEST_F(TextFileTest, FailedWriteKeepsTheOldFile) {
  struct Row {
    qint64 limit;
    bool commitFails;
  };
  const Row rows[] = {{0, false}, {5, false}, {1000, true}};
  for (const Row& row : rows) {
    WriteAll(Path("old.txt"), "the old contents\r\n");
    const TSaveTargetFactory factory = [&](const QString& name) {
      return std::make_unique<TFailingTarget>(name, row.limit, row.commitFails);
    };
    EXPECT_EQ(ErrorOf([&] { SaveTextFile(Path("old.txt"), "new text that is longer", factory); }),
              "Stream write error");
    EXPECT_EQ(ReadAll(Path("old.txt")), "the old contents\r\n") << row.limit;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.txt"});
  }
}

TEST_F(TextFileTest, ReplaceableFactoryServesTheDefaultSave) {
  const TSaveTargetFactory saved = SaveTargetFactory();
  SaveTargetFactory() = [](const QString& name) { return std::make_unique<TFailingTarget>(name, 2, false); };
  const std::string error = ErrorOf([&] { SaveTextFile(Path("x.txt"), "abcdef"); });
  SaveTargetFactory() = saved;
  EXPECT_EQ(error, "Stream write error");
  EXPECT_FALSE(QFileInfo::exists(Path("x.txt")));
  SaveTextFile(Path("x.txt"), "abcdef");
  EXPECT_EQ(ReadAll(Path("x.txt")), "abcdef");
}

}  // namespace
}  // namespace shs::ui
