// The fixture of the file and appearance command tests: a window whose settings file lives in
// the test's own folder, driven through its menu items with the scripted user exchange.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QString>
#include <QTemporaryDir>
#include <QTextCursor>
#include <memory>

#include "tests/support/Named.h"
#include "tests/support/ScriptedUserExchange.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Typing.h"
#include "ui/window/MainWindow.h"
#include "ui/widgets/CTextEdit.h"

namespace shs::ui::test {

using test_support::kUnchangedRun;
using test_support::Named;
using test_support::ReadAll;
using test_support::Type;
using test_support::WriteAll;

// A file dialog answered with OK on `fileName`, `filterIndex` selected.
inline TFileDialogResult Chosen(const QString& fileName, int filterIndex = 0) {
  return {true, fileName, filterIndex};
}

class FilesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }

  // A fresh window whose settings file lives in this test's folder. The window before it,
  // if any, goes first and writes its settings.
  void Open() {
    window.reset();
    window = std::make_unique<Tfrm_CText>(exchange);
    window->SetSettingsPath(IniPath());
  }
  // Destroys the window, which writes the settings.
  void Close() { window.reset(); }

  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QString IniPath() const { return dir.filePath("config/SHS.INI"); }

  TCTextEdit* Editor() const { return Named<TCTextEdit>(*window, "txt_CText"); }
  QAction* Item(const char* name) const { return Named<QAction>(*window, name); }
  QString Bytes() const { return Named<QLabel>(*window, "pan_Bytes")->text(); }

  QString Caret() const {
    const QTextCursor c = Editor()->textCursor();
    return QStringLiteral("%1-%2").arg(c.anchor()).arg(c.position());
  }

  TScriptedUserExchange exchange;
  QTemporaryDir dir;
  std::unique_ptr<Tfrm_CText> window;
};

}  // namespace shs::ui::test
