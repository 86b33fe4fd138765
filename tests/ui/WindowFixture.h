// The fixture of the main window tests: a fresh window answered through the scripted user
// exchange, its parts reached by their object names, and the texts of the editing commands'
// refusals.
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

#include "tests/support/Named.h"
#include "tests/support/ScriptedUserExchange.h"
#include "ui/window/MainWindow.h"
#include "ui/platform/Settings.h"
#include "ui/widgets/CTextEdit.h"

namespace shs::ui::test {

using test_support::Named;

const QString kCutMessage = QStringLiteral("Error [OK] You must select some text to cut to the clipboard.");
const QString kCopyMessage = QStringLiteral("Error [OK] You must select some text to copy to the clipboard.");
const QString kDeleteMessage = QStringLiteral("Error [OK] You must select some text to delete.");
const QString kPasteMessage = QStringLiteral("Error [OK] The clipboard contains no text that can be pasted.");
const QString kUndoMessage = QStringLiteral("Error [OK] No action can be undone at this time.");

class WindowTest : public ::testing::Test {
 public:
  WindowTest() {
    // Settings that an earlier window of this run wrote must not reach this one.
    QFile::remove(DefaultSettingsPath());
    window = std::make_unique<Tfrm_CText>(exchange);
  }

  Tfrm_CText& W() { return *window; }
  TCTextEdit& Editor() { return *Named<TCTextEdit>(*window, "txt_CText"); }
  QAction* Item(const char* name) { return Named<QAction>(*window, name); }
  // The captions of the two status panels.
  QString Bytes() { return Named<QLabel>(*window, "pan_Bytes")->text(); }
  QString TextType() { return Named<QLabel>(*window, "pan_TextType")->text(); }

  void ShowActive() {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Editor().setFocus();
  }

  void Select(int anchor, int position) {
    QTextCursor cursor = Editor().textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    Editor().setTextCursor(cursor);
  }

  QString Text() { return QString::fromStdString(window->EditorBytes()); }

  // The toolbar buttons that can be pressed, by their names without "btn_", left to right.
  QStringList EnabledButtons() {
    QStringList names;
    for (const char* name : {"btn_New", "btn_Open", "btn_Save", "btn_Cut", "btn_Copy", "btn_Paste",
                             "btn_SelectAll", "btn_Delete", "btn_Undo", "btn_Encrypt", "btn_Decrypt"}) {
      if (Named<QPushButton>(W(), name)->isEnabled()) names << QString::fromLatin1(name).mid(4);
    }
    return names;
  }

  // Nothing was shown, played or asked.
  void ExpectNothingAsked() const {
    EXPECT_TRUE(exchange.Trace().isEmpty()) << exchange.Trace().join(u'\n').toStdString();
  }

  TScriptedUserExchange exchange;
  std::unique_ptr<Tfrm_CText> window;
};

}  // namespace shs::ui::test
