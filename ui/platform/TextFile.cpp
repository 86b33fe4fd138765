#include "ui/platform/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <stdexcept>

#include "engine/TextBytes.h"

namespace shs::ui {

namespace {

constexpr qint64 kReadChunk = qint64{1} << 20;

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

[[noreturn]] void FailCapacity() { throw std::runtime_error("Text exceeds memo capacity"); }

class TAtomicSaveTarget final : public TSaveTarget {
 public:
  explicit TAtomicSaveTarget(const QString& fileName) : fFile(fileName) {
    // A folder that refuses the new file beside the target (no write permission) still lets
    // a writable target be overwritten in place, as a plain write would.
    fFile.setDirectWriteFallback(true);
  }

  bool Open() override {
    // A directory of that name cannot be replaced by a file.
    if (QFileInfo(fFile.fileName()).isDir()) return false;
    return fFile.open(QIODevice::WriteOnly);
  }
  qint64 Write(const char* data, qint64 size) override { return fFile.write(data, size); }
  bool Commit() override { return fFile.commit(); }

 private:
  QSaveFile fFile;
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
  loaded.text = NormalizeLineBreaks(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  return loaded;
}

}  // namespace

std::string ReadFileBytes(const QString& fileName, qint64 capacity) {
  const auto cannotOpen = [&] { Fail(QStringLiteral("Cannot open file %1").arg(fileName)); };
  if (QFileInfo(fileName).isDir()) cannotOpen();
  // Opened without waiting, so a named pipe that nobody writes to reads as empty instead
  // of blocking the open; reading then waits as usual.
  const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) cannotOpen();
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    ::close(fd);
    cannotOpen();
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    cannotOpen();
  }

  std::string bytes;
  // A regular file says its size; a device or a pipe says 0 and is read until it ends.
  const qint64 announced = file.size();
  if (announced > capacity) FailCapacity();
  bytes.reserve(static_cast<std::size_t>(announced));
  for (;;) {
    const qint64 room = capacity + 1 - static_cast<qint64>(bytes.size());
    const qint64 want = std::min(kReadChunk, room);
    const std::size_t at = bytes.size();
    bytes.resize(at + static_cast<std::size_t>(want));
    const qint64 got = file.read(bytes.data() + at, want);
    if (got < 0) cannotOpen();
    bytes.resize(at + static_cast<std::size_t>(got));
    if (static_cast<qint64>(bytes.size()) > capacity) FailCapacity();
    if (got == 0) break;
  }
  return bytes;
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
  if (!target || !target->Open()) Fail(QStringLiteral("Cannot create file %1").arg(fileName));
  const auto size = static_cast<qint64>(bytes.size());
  if (size > 0 && target->Write(bytes.data(), size) != size) Fail(QStringLiteral("Stream write error"));
  if (!target->Commit()) Fail(QStringLiteral("Stream write error"));
}

}  // namespace shs::ui
