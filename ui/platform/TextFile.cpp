#include "ui/platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/FileInput.h"
#include "engine/TextBytes.h"

namespace shs::ui {

namespace {

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

[[noreturn]] void FailCapacity() { throw std::runtime_error("Text exceeds memo capacity"); }

// Reads all of [from, from + size) of `fd` into `into`: 0, or the system's error number (EIO
// when the file ends first).
int ReadAt(int fd, char* into, std::size_t size, off_t from) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t got = ::pread(fd, into + done, size - done, from + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got < 0 ? errno : EIO;
    done += static_cast<std::size_t>(got);
  }
  return 0;
}

// Overwrites an existing regular file in place, for a folder that takes no new file. Before
// each write it keeps the old bytes that the write covers; a failed write, a failed Commit and
// a target that goes without a Commit put them back, cut the file to its old length and read
// it again to make sure. Nothing grows the file before a write, so putting the old bytes back
// needs no room the file did not have.
class TInPlaceSaveTarget final : public TSaveTarget {
 public:
  explicit TInPlaceSaveTarget(const QString& fileName) : fPath(QFile::encodeName(fileName)) {}
  ~TInPlaceSaveTarget() override {
    if (fDirty) static_cast<void>(PutBack());
    if (fFd >= 0) ::close(fFd);
  }
  TInPlaceSaveTarget(const TInPlaceSaveTarget&) = delete;
  TInPlaceSaveTarget& operator=(const TInPlaceSaveTarget&) = delete;

  bool Open() override {
    struct stat status {};
    if (::stat(fPath.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    fFd = ::open(fPath.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fFd < 0) {
      if (errno == EACCES && ::access(fPath.constData(), W_OK) == 0)
        fReason = QStringLiteral(
            "the folder takes no new file and this file cannot be read, so it could not be put back "
            "if writing failed");
      return false;
    }
    if (::fstat(fFd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
    fOldSize = status.st_size;
    return true;
  }

  qint64 Write(const char* data, qint64 size) override {
    if (fFd < 0 || size < 0) return -1;
    const off_t keepUpTo = std::min<off_t>(fOldSize, fWritten + size);
    if (fWritten < keepUpTo && !Keep(fWritten, static_cast<std::size_t>(keepUpTo - fWritten))) return -1;
    fDirty = true;
    if (!WriteAt(std::string_view(data, static_cast<std::size_t>(size)), fWritten)) {
      Abandon();
      return -1;
    }
    fWritten += size;
    return size;
  }

  bool Commit() override {
    if (fFd < 0) return false;
    if (::ftruncate(fFd, fWritten) != 0 || ::fsync(fFd) != 0) {
      fReason = QString::fromLocal8Bit(std::strerror(errno));
      Abandon();
      return false;
    }
    // Synced: the new text is in place whatever closing says.
    fDirty = false;
    ::close(std::exchange(fFd, -1));
    return true;
  }

  QString FailureReason() const override { return fReason; }

 private:
  // Reads the old bytes [from, from + size) onto the end of fKept.
  bool Keep(off_t from, std::size_t size) {
    const std::size_t at = fKept.size();
    fKept.resize(at + size);
    if (const int error = ReadAt(fFd, fKept.data() + at, size, from); error != 0) {
      fReason = QString::fromLocal8Bit(std::strerror(error));
      fKept.resize(at);
      return false;
    }
    return true;
  }

  // Writes all of `bytes` at `offset`; on failure fReason holds the system's reason.
  bool WriteAt(std::string_view bytes, off_t offset) {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t put =
          ::pwrite(fFd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        fReason = QString::fromLocal8Bit(std::strerror(put < 0 ? errno : EIO));
        return false;
      }
      done += static_cast<std::size_t>(put);
    }
    return true;
  }

  // Puts the old file back after a failure, saying so in the reason when it could not.
  void Abandon() {
    if (!PutBack()) fReason += QStringLiteral("; the old contents could not be put back");
  }

  // The kept bytes written back, the file cut to its old length, and read again. Keeps the
  // reason of the failure that called for it.
  bool PutBack() {
    fDirty = false;
    const QString reason = fReason;
    const bool written = WriteAt(fKept, 0) && ::ftruncate(fFd, fOldSize) == 0 && ::fsync(fFd) == 0;
    fReason = reason;
    struct stat status {};
    if (!written || ::fstat(fFd, &status) != 0 || status.st_size != fOldSize) return false;
    std::string again(fKept.size(), '\0');
    return ReadAt(fFd, again.data(), again.size(), 0) == 0 && again == fKept;
  }

  QByteArray fPath;
  int fFd = -1;
  off_t fOldSize = 0;
  off_t fWritten = 0;
  std::string fKept;  // the old bytes that writing has covered, from the start
  bool fDirty = false;
  QString fReason;
};

// The program's save: QSaveFile where the folder takes a new file, else in place.
class TAtomicSaveTarget final : public TSaveTarget {
 public:
  explicit TAtomicSaveTarget(const QString& fileName) : fFile(fileName) {}

  bool Open() override {
    // A directory of that name cannot be replaced by a file.
    if (QFileInfo(fFile.fileName()).isDir()) return false;
    if (fFile.open(QIODevice::WriteOnly)) return true;
    // No new file beside the target (a folder without write permission): an existing file is
    // overwritten in place.
    if (!QFileInfo(fFile.fileName()).isFile()) return false;
    fInPlace = std::make_unique<TInPlaceSaveTarget>(fFile.fileName());
    return fInPlace->Open();
  }
  qint64 Write(const char* data, qint64 size) override {
    if (fInPlace) return fInPlace->Write(data, size);
    const qint64 written = fFile.write(data, size);
    if (written != size) fFailed = true;
    return written;
  }
  bool Commit() override {
    if (fInPlace) return fInPlace->Commit();
    if (fFile.commit()) return true;
    fFailed = true;
    return false;
  }
  QString FailureReason() const override {
    if (fInPlace) return fInPlace->FailureReason();
    return fFailed ? fFile.errorString() : QString();
  }

 private:
  QSaveFile fFile;
  std::unique_ptr<TInPlaceSaveTarget> fInPlace;
  bool fFailed = false;
};

// UTF-16 units (after the byte-order mark) as UTF-8, cut at the first zero character. A lone
// surrogate or a last odd byte becomes U+FFFD and marks the text damaged.
TLoadedText FromUtf16(std::string_view units, bool littleEndian) {
  TLoadedText loaded;
  const auto unitAt = [&](std::size_t at) -> char16_t {
    const auto first = static_cast<unsigned char>(units[at]);
    const auto second = static_cast<unsigned char>(units[at + 1]);
    return static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second);
  };
  QString text;
  text.reserve(static_cast<qsizetype>(units.size() / 2));
  std::size_t at = 0;
  for (; at + 1 < units.size(); at += 2) {
    const char16_t unit = unitAt(at);
    if (unit == 0) {
      loaded.bytesAfterZero = units.size() - at - 2;
      break;
    }
    if (QChar::isHighSurrogate(unit) && at + 3 < units.size() && QChar::isLowSurrogate(unitAt(at + 2))) {
      text.append(QChar(unit));
      text.append(QChar(unitAt(at + 2)));
      at += 2;
    } else if (QChar::isSurrogate(unit)) {
      text.append(QChar(QChar::ReplacementCharacter));
      loaded.damagedUtf16 = true;
    } else {
      text.append(QChar(unit));
    }
  }
  if (!loaded.bytesAfterZero && at < units.size()) {
    text.append(QChar(QChar::ReplacementCharacter));
    loaded.damagedUtf16 = true;
  }
  const QByteArray utf8 = text.toUtf8();
  loaded.text =
      NormalizeLineBreaks(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  return loaded;
}

}  // namespace

std::string ReadFileBytes(const QString& fileName, qint64 capacity) {
  std::optional<std::string> bytes =
      ReadFileUpTo(QFile::encodeName(fileName).toStdString(),
                   static_cast<std::size_t>(std::max<qint64>(capacity, 0)), {.openPipeWithoutWaiting = true});
  if (!bytes) FailCapacity();
  return std::move(*bytes);
}

TLoadedText LoadTextFile(const QString& fileName, qint64 capacity) {
  const std::string bytes = ReadFileBytes(fileName, capacity);
  const std::string_view view(bytes);
  TLoadedText loaded;
  if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF")) {
    loaded = FromUtf16(view.substr(2), view[0] == '\xFF');
  } else {
    loaded.text = EditorTextFromBytes(view);
    if (const std::size_t zero = view.find('\0'); zero != std::string_view::npos)
      loaded.bytesAfterZero = view.size() - zero - 1;
  }
  if (static_cast<qint64>(loaded.text.size()) > capacity) FailCapacity();
  return loaded;
}

std::unique_ptr<TSaveTarget> MakeAtomicSaveTarget(const QString& fileName) {
  return std::make_unique<TAtomicSaveTarget>(fileName);
}

void SaveTextFile(const QString& fileName, std::string_view bytes, const TSaveTargetFactory& factory) {
  const std::unique_ptr<TSaveTarget> target = factory(fileName);
  const auto fail = [&](const QString& message) {
    const QString reason = target ? target->FailureReason() : QString();
    Fail(reason.isEmpty() ? message : message + QStringLiteral(": ") + reason);
  };
  if (!target || !target->Open()) fail(QStringLiteral("Cannot create file %1").arg(fileName));
  const auto size = static_cast<qint64>(bytes.size());
  if (size > 0 && target->Write(bytes.data(), size) != size)
    fail(QStringLiteral("Stream write error in %1").arg(fileName));
  if (!target->Commit()) fail(QStringLiteral("Stream write error in %1").arg(fileName));
}

}  // namespace shs::ui
