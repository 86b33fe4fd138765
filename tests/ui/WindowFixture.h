// The fixture of the main window tests: the scripted user exchange, a fresh window answered
// through it with no settings left by an earlier window of this run, its parts reached by their
// object names, and the texts of the editing commands' refusals. The Encrypt and Decrypt, file
// and help fixtures build on it.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <memory>
#include <utility>

#include "tests/support/Named.h"
#include "tests/support/ScriptedUserExchange.h"
#include "ui/exchange/ProgramInfo.h"
#include "ui/platform/Settings.h"
#include "ui/platform/TextFile.h"
#include "ui/widgets/CTextEdit.h"
#include "ui/window/MainWindow.h"

namespace shs::ui::test {

using test_support::Named;

const QString kCutMessage = QStringLiteral("Error [OK] You must select some text to cut to the clipboard.");
const QString kCopyMessage = QStringLiteral("Error [OK] You must select some text to copy to the clipboard.");
const QString kDeleteMessage = QStringLiteral("Error [OK] You must select some text to delete.");
const QString kPasteMessage = QStringLiteral("Error [OK] The clipboard contains no text that can be pasted.");
const QString kUndoMessage = QStringLiteral("Error [OK] No action can be undone at this time.");

class WindowTest : public ::testing::Test {
 public:
  WindowTest() : WindowTest(kWindowLater) { MakeWindow(); }

  // A fresh window for `program`, answered by `by` (the scripted exchange unless given), saving
  // through `saveTargets`, its settings file at `settingsPath` when that is set. The window
  // before it, if any, goes first and writes its settings. An exchange other than the fixture's
  // must outlive the window: a fixture that holds one resets `window` in its destructor.
  void MakeWindow(const TProgramInfo& program = {}) { MakeWindow(exchange, program); }
  void MakeWindow(TUserExchange& by, const TProgramInfo& program = {},
                  TSaveTargetFactory saveTargets = MakeAtomicSaveTarget) {
    window.reset();
    window = std::make_unique<TMainWindow>(by, program, std::move(saveTargets));
    if (!settingsPath.isEmpty()) window->SetSettingsPath(settingsPath);
  }

  TMainWindow& W() const { return *window; }
  TCTextEdit& Editor() const { return *Named<TCTextEdit>(*window, "txt_CText"); }
  QAction* Item(const char* name) const { return Named<QAction>(*window, name); }
  QPushButton* Button(const char* name) const { return Named<QPushButton>(*window, name); }
  // The captions of the two status panels.
  QString Bytes() const { return Named<QLabel>(*window, "pan_Bytes")->text(); }
  QString TextType() const { return Named<QLabel>(*window, "pan_TextType")->text(); }

  // Activates the window, which must be shown.
  void Activate() const {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  // Shows and activates the window, the focus in the editor.
  void ShowActive() const {
    window->show();
    ASSERT_NO_FATAL_FAILURE(Activate());
    Editor().setFocus();
  }

  void Select(int anchor, int position) const {
    QTextCursor cursor = Editor().textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    Editor().setTextCursor(cursor);
  }

  QString Text() const { return QString::fromStdString(window->EditorBytes()); }

  // The toolbar buttons that can be pressed, by their names without "btn_", left to right.
  QStringList EnabledButtons() const {
    QStringList names;
    for (const char* name : {"btn_New", "btn_Open", "btn_Save", "btn_Cut", "btn_Copy", "btn_Paste",
                             "btn_SelectAll", "btn_Delete", "btn_Undo", "btn_Encrypt", "btn_Decrypt"}) {
      if (Button(name)->isEnabled()) names << QString::fromLatin1(name).mid(4);
    }
    return names;
  }

  // Nothing was shown, played or asked.
  void ExpectNothingAsked() const {
    EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();
  }

  TScriptedUserExchange exchange;
  // Where the windows made from now on keep their settings; empty: the default file.
  QString settingsPath;
  std::unique_ptr<TMainWindow> window;

 protected:
  // For a fixture that makes its window with MakeWindow once what it needs is ready (or not at
  // all).
  struct TWindowLater {};
  static constexpr TWindowLater kWindowLater{};
  explicit WindowTest(TWindowLater) {
    // Settings that an earlier window of this run wrote must not reach this one.
    QFile::remove(DefaultSettingsPath());
  }
};

}  // namespace shs::ui::test
