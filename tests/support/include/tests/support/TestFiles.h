// Reading and writing whole files in tests, and the settings file that a run which changes
// nothing writes.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/FileBytes.h"

namespace shs::test_support {

// The file's bytes, or "<missing>" when it cannot be opened.
inline std::string ReadAll(const QString& path) { return ReadAll(QFile::encodeName(path).toStdString()); }

// Writes the file whole, or throws: a test whose fixture could not be written stops there
// (an assertion in this helper would end only the helper, and the test would go on).
inline void WriteAll(const QString& path, std::string_view bytes) {
  QFile file(path);
  const bool written =
      file.open(QIODevice::WriteOnly) &&
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
      file.flush();
  if (!written)
    throw std::runtime_error("cannot write the test file " + path.toStdString() + ": " +
                             file.errorString().toStdString());
}

inline constexpr const char* kUnchangedRun =
    "[Shroudscript]\n"
    "FontName=Fixedsys\n"
    "FontSize=10\n"
    "FontColor=0\n"
    "FontBold=0\n"
    "FontItalic=0\n"
    "WordWrap=0\n"
    "BackColor=-2147483643\n";

}  // namespace shs::test_support
