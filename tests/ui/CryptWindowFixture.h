// The fixture of the Encrypt and Decrypt tests: the real window answered through the scripted
// user exchange, the real phrase dialog typed into, the expected exchanges as trace lines, and
// the editor's state that a stop must keep. The blocks they read are in
// tests/support/BlockFixtures.h.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Block.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/Named.h"
#include "tests/support/ScriptedUserExchange.h"
#include "tests/support/Typing.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/platform/Settings.h"
#include "ui/widgets/CTextEdit.h"

namespace shs::ui::test {

using shs::test_support::Named;

const QString kFirstPrompt = QStringLiteral("Enter a phrase to password-protect (if desired):");
const QString kConfirmPrompt = QStringLiteral("Re-enter phrase to confirm:");
const QString kDecryptPrompt = QStringLiteral("This text is password-protected.  Enter phrase:");

const QString kModal = QStringLiteral("modal frm_PWord");
const QString kBusyOn = QStringLiteral("busy on");
const QString kBusyOff = QStringLiteral("busy off");
const QString kBeepStop = QStringLiteral("beep 16");
const QString kBeepQuestion = QStringLiteral("beep 32");
const QString kBeepWarning = QStringLiteral("beep 48");

const QString kNoTextToEncrypt = QStringLiteral("Error [OK] There is no text to encrypt.");
const QString kTooLong =
    QStringLiteral("Error [OK] The amount of text to encrypt cannot exceed 22,528 bytes.");
const QString kAlready = QStringLiteral(
    "Confirm [Yes No] This text is already encrypted.  Are you sure you want to encrypt it again?");
const QString kNoMatch = QStringLiteral("Error [Cancel Retry] The phrases entered do not match.");
const QString kNoTextToDecrypt = QStringLiteral("Error [OK] There is no text to decrypt.");
const QString kNoBlock = QStringLiteral(
    "Error [OK] The header and footer lines are not present.  This text does not appear to be encrypted.");
const QString kNotValid =
    QStringLiteral("Error [OK] The header line is not valid.  Unable to decrypt this text.");
const QString kWrongPhrase = QStringLiteral(
    "Error [Cancel Retry] The phrase given does not match the phrase used to password-protect the text.");
const QString kTerminated = QStringLiteral(
    "Warning [OK] The encrypted text has terminated unexpectedly.  The decrypted text is incomplete and "
    "possibly contains errors.");
const QString kCrcMissing = QStringLiteral(
    "Warning [OK] CRC information was not present in the encrypted text.  Unable to verify that the "
    "encrypted "
    "text was error-free.");
const QString kCrcWrong =
    QStringLiteral("Warning [OK] CRC error.  Errors were present in the encrypted text.");

// The strong method's.
const QString kStrongPrompt = QStringLiteral("Enter a phrase for strong encryption:");
const QString kNeedsPhrase = QStringLiteral("Error [Cancel Retry] Strong encryption needs a phrase.");
const QString kStrongMismatch = QStringLiteral(
    "Error [Cancel Retry] The phrase given does not match, or the encrypted text was changed after it was "
    "encrypted.");
const QString kStrongDamaged =
    QStringLiteral("Error [OK] CRC error.  The encrypted text was damaged, so it cannot be decrypted.");
const QString kStrongTerminated =
    QStringLiteral("Error [OK] The encrypted text has terminated unexpectedly.  Nothing was decrypted.");

// The editor as a stop must leave it.
struct TEditorState {
  std::string bytes;
  int anchor = 0;
  int position = 0;
  bool canUndo = false;
  bool wrapChecked = false;
  bool wrapApplied = false;
  bool operator==(const TEditorState&) const = default;
};

inline void PrintTo(const TEditorState& s, std::ostream* os) {
  *os << "{" << ::testing::PrintToString(s.bytes) << ", sel " << s.anchor << "-" << s.position << ", undo "
      << s.canUndo << ", wrap " << s.wrapChecked << "/" << s.wrapApplied << "}";
}

class CryptWindowTest : public ::testing::Test {
 public:
  CryptWindowTest() {
    QFile::remove(DefaultSettingsPath());
    window = std::make_unique<Tfrm_CText>(exchange);
  }

  ~CryptWindowTest() override { EXPECT_EQ(frm_PWord, nullptr) << "the phrase dialog outlived its command"; }

  Tfrm_CText& W() { return *window; }

  // Places `bytes` with its last character typed, then selects two characters, so that a
  // stop can be seen to keep text, caret, selection and undo.
  void PrepareEditor(const std::string& bytes) {
    if (bytes.empty()) {
      W().SetEditorBytes(bytes);
      return;
    }
    QTextCursor cursor(Named<TCTextEdit>(W(), "txt_CText")->document());
    if (bytes.ends_with("\r\n")) {
      W().SetEditorBytes(bytes.substr(0, bytes.size() - 2));
      cursor.movePosition(QTextCursor::End);
      Named<TCTextEdit>(W(), "txt_CText")->setTextCursor(cursor);
      QTest::keyClick(Named<TCTextEdit>(W(), "txt_CText"), Qt::Key_Return);
    } else {
      const QString text = QString::fromStdString(bytes);
      const qsizetype last = text.size() - (text.back().isLowSurrogate() ? 2 : 1);
      W().SetEditorBytes(text.left(last).toStdString());
      cursor.movePosition(QTextCursor::End);
      Named<TCTextEdit>(W(), "txt_CText")->setTextCursor(cursor);
      test_support::Type(Named<TCTextEdit>(W(), "txt_CText"), text.mid(last));
    }
    ASSERT_EQ(W().EditorBytes(), bytes);
    ASSERT_TRUE(W().CanUndo());
    cursor = Named<TCTextEdit>(W(), "txt_CText")->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    Named<TCTextEdit>(W(), "txt_CText")->setTextCursor(cursor);
  }

  // Prepares the editor with `bytes` and scripts the answers a row expects; gives the editor's
  // state before the command.
  TEditorState Arrange(const std::string& bytes, const QStringList& trace,
                       const std::vector<int>& messageAnswers, const std::vector<TPhraseAnswer>& phrases) {
    PrepareEditor(bytes);
    const TEditorState before = State();
    exchange.Clear();
    ScriptMessages(trace, messageAnswers);
    exchange.AnswerPhrases(phrases);
    return before;
  }

  TEditorState State() {
    const QTextCursor cursor = Named<TCTextEdit>(W(), "txt_CText")->textCursor();
    return {W().EditorBytes(), cursor.anchor(),       cursor.position(),
            W().CanUndo(),     W().WordWrapChecked(), W().WordWrapApplied()};
  }

  QStringList Trace() const { return exchange.Trace(); }

  // Answers the message boxes that `trace` expects: OK for a box with only OK, else the
  // next of `choices`.
  void ScriptMessages(const QStringList& trace, const std::vector<int>& choices) {
    auto choice = choices.begin();
    for (const QString& line : trace) {
      if (line.contains(QStringLiteral(" [OK] "))) {
        exchange.AnswerMessages({mrOk});
      } else if (line.contains(QStringLiteral(" ["))) {
        ASSERT_NE(choice, choices.end()) << line.toStdString();
        exchange.AnswerMessages({*choice++});
      }
    }
    ASSERT_EQ(choice, choices.end());
  }

  // Every message box and sound came while the busy cursor was off.
  void ExpectNoMessageWhileBusy() const {
    for (const TExchangeRecord& record : exchange.Records()) {
      if (record.kind == TExchangeRecord::TKind::Message || record.kind == TExchangeRecord::TKind::Beep ||
          record.kind == TExchangeRecord::TKind::Modal) {
        EXPECT_FALSE(record.busy) << record.text.toStdString();
      }
    }
    EXPECT_FALSE(exchange.BusyNow());
  }

  // Encrypts the editor's text with `phrase`, given at both prompts.
  void EncryptWith(const QString& phrase) {
    if (phrase.isEmpty()) {
      exchange.AnswerPhrases({{""}});
    } else {
      exchange.AnswerPhrases({{phrase}, {phrase}});
    }
    Named<QAction>(W(), "Encrypt1")->trigger();
  }

  TScriptedUserExchange exchange;
  std::unique_ptr<Tfrm_CText> window;
};

}  // namespace shs::ui::test
