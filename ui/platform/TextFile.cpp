#include "ui/platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/FileInput.h"
#include "engine/TextBytes.h"

namespace shs::ui {

namespace {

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
  std::optional<std::string> bytes =
      ReadFileUpTo(QFile::encodeName(fileName).toStdString(), static_cast<std::size_t>(std::max<qint64>(capacity, 0)),
                   {.openPipeWithoutWaiting = true});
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
  if (!target || !target->Open()) Fail(QStringLiteral("Cannot create file %1").arg(fileName));
  const auto size = static_cast<qint64>(bytes.size());
  if (size > 0 && target->Write(bytes.data(), size) != size) Fail(QStringLiteral("Stream write error"));
  if (!target->Commit()) Fail(QStringLiteral("Stream write error"));
}

}  // namespace shs::ui
