// Loading and saving the editor's text as whole files. Failures are thrown as
// std::runtime_error with the message the general error box shows (without the final ".").
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace shs::ui {

// The most bytes the editor takes: a file longer than this, or a text that grows past it
// once its line breaks are CR LF, is refused with "Text exceeds memo capacity".
inline constexpr qint64 kEditorCapacity = qint64{64} * 1024 * 1024;

// Reads all of a file's bytes, in chunks, stopping as soon as more than `capacity` bytes
// came (so an endless device neither hangs nor fills memory). Throws
// "Cannot open file <name>" when the file is missing, a directory or unreadable, and
// "Text exceeds memo capacity" past the capacity.
std::string ReadFileBytes(const QString& fileName, qint64 capacity = kEditorCapacity);

// What the editor holds after loading the file: its bytes cut at the first zero byte,
// UTF-8 or else Windows-1252, every line break CR LF. Throws as ReadFileBytes does, and
// "Text exceeds memo capacity" when the text is longer than `capacity`.
std::string LoadTextFile(const QString& fileName, qint64 capacity = kEditorCapacity);

// Where a save writes: opened, written, then committed. Nothing replaces the target file
// before Commit succeeds.
class TSaveTarget {
 public:
  virtual ~TSaveTarget() = default;
  virtual bool Open() = 0;
  // The number of bytes written, or -1.
  virtual qint64 Write(const char* data, qint64 size) = 0;
  virtual bool Commit() = 0;
};

// Makes the target for a file name. The program's own, MakeAtomicSaveTarget, writes the file
// atomically (QSaveFile: a new file beside the target, renamed over it on Commit) wherever
// the folder takes a new file; in a folder that refuses one, it overwrites an existing
// writable file in place, as a plain write would. Tests hand the window factories of their
// own to provoke failures.
using TSaveTargetFactory = std::function<std::unique_ptr<TSaveTarget>(const QString& fileName)>;
std::unique_ptr<TSaveTarget> MakeAtomicSaveTarget(const QString& fileName);

// Writes `bytes` exactly as given, through the target that `factory` makes. Throws "Cannot
// create file <name>" when the file cannot be created, and "Stream write error" when not
// every byte could be written or the file could not be put in place. The old file stays
// whole on every failure of an atomic write; written in place (a folder that refuses new
// files), it may hold part of the text.
void SaveTextFile(const QString& fileName, std::string_view bytes,
                  const TSaveTargetFactory& factory = MakeAtomicSaveTarget);

}  // namespace shs::ui
