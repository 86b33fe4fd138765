// Loading and saving the editor's text as whole files. Failures are thrown as
// std::runtime_error with the message the general error box shows (without the final ".").
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/TextBytes.h"

namespace shs::ui {

// The most bytes the editor takes (kMaxInputBytes): a file longer than this, or a text that
// grows past it once its line breaks are CR LF, is refused with "Text exceeds memo capacity".
inline constexpr qint64 kEditorCapacity = static_cast<qint64>(kMaxInputBytes);

// Reads all of a file's bytes (ReadFileUpTo in engine/FileInput.h, a named pipe nobody writes
// to read as empty), stopping as soon as more than `capacity` bytes came (so an endless device
// neither hangs nor fills memory). Throws FileError, "Cannot open file <name>", when the file is
// missing, a folder or unreadable, and "Text exceeds memo capacity" past the capacity.
std::string ReadFileBytes(const QString& fileName, qint64 capacity = kEditorCapacity);

// A loaded file: what the editor holds, and what it could not hold, for the window to say.
struct TLoadedText {
  std::string text;
  // Set when the text was cut at a zero byte (a zero character in UTF-16): the number of the
  // file's bytes after it, which were left out.
  std::optional<std::size_t> bytesAfterZero;
  // The file began with a UTF-16 byte-order mark but is not valid UTF-16: each lone
  // surrogate, and a last odd byte, shows as U+FFFD.
  bool damagedUtf16 = false;
};

// What the editor holds after loading the file, every line break made CR LF. A file that
// begins with a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) is read as
// UTF-16 without that mark and cut at the first zero character; any other file is cut at the
// first zero byte and read as UTF-8, or else Windows-1252 (a UTF-8 byte-order mark stays, as
// text). Throws as ReadFileBytes does, and "Text exceeds memo capacity" when the text is
// longer than `capacity`.
TLoadedText LoadTextFile(const QString& fileName, qint64 capacity = kEditorCapacity);

// Where a save writes: opened, written, then committed. Nothing replaces the target file
// before Commit succeeds.
class TSaveTarget {
 public:
  virtual ~TSaveTarget() = default;
  virtual bool Open() = 0;
  // The number of bytes written, or -1.
  virtual qint64 Write(const char* data, qint64 size) = 0;
  virtual bool Commit() = 0;
  // Why the last step failed, in the system's words ("No space left on device"), for the
  // message to add; empty when there is nothing to add.
  virtual QString FailureReason() const { return {}; }
};

// Makes the target for a file name. The program's own, MakeAtomicSaveTarget, writes the file
// atomically (QSaveFile: a new file beside the target, renamed over it on Commit) wherever
// the folder takes a new file. In a folder that refuses one it overwrites an existing,
// readable and writable file in place, keeping the bytes it overwrites: when a write fails,
// or the target goes without a Commit, it puts them back and cuts the file to its old length,
// then reads them again to make sure. Tests hand the window factories of their own to
// provoke failures.
using TSaveTargetFactory = std::function<std::unique_ptr<TSaveTarget>(const QString& fileName)>;
std::unique_ptr<TSaveTarget> MakeAtomicSaveTarget(const QString& fileName);

// Writes `bytes` exactly as given, through the target that `factory` makes. Throws "Cannot
// create file <name>" when the file cannot be created, and "Stream write error in <name>"
// when not every byte could be written or the file could not be put in place; either adds
// ": " and the target's FailureReason when it has one. The old file stays whole on every
// failure.
void SaveTextFile(const QString& fileName, std::string_view bytes,
                  const TSaveTargetFactory& factory = MakeAtomicSaveTarget);

}  // namespace shs::ui
