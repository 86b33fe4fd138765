// The fixture of the file and appearance command tests: a window whose settings file lives in
// the test's own folder, driven through its menu items with the scripted user exchange.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTextCursor>
#include <string_view>

#include "WindowFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Typing.h"

namespace shs::ui::test {

using test_support::kUnchangedRun;
using test_support::ReadAll;
using test_support::Type;
using test_support::WriteAll;

// A file dialog answered with OK on `fileName`, `filterIndex` selected.
inline TFileDialogResult Chosen(const QString& fileName, int filterIndex = 0) {
  return {true, fileName, filterIndex};
}

class FilesWindowTest : public WindowTest {
 protected:
  FilesWindowTest() : WindowTest(kWindowLater) {
    settingsPath = IniPath();
    Open();
  }
  // The last window writes its settings before the folder goes.
  ~FilesWindowTest() override { Close(); }

  // A fresh window whose settings file lives in this test's folder. The window before it,
  // if any, goes first and writes its settings.
  void Open() { MakeWindow(); }
  // Destroys the window, which writes the settings.
  void Close() { window.reset(); }
  // A fresh window that has read `settings` as its settings file, as at a start.
  void OpenWithSettingsFile(std::string_view settings) {
    Close();
    QDir().mkpath(QFileInfo(IniPath()).path());
    WriteAll(IniPath(), settings);
    Open();
    window->ReadSettings();
  }

  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QString IniPath() const { return dir.filePath("config/SHS.INI"); }

  QString Caret() const {
    const QTextCursor c = Editor().textCursor();
    return QStringLiteral("%1-%2").arg(c.anchor()).arg(c.position());
  }

  QTemporaryDir dir;
};

}  // namespace shs::ui::test
