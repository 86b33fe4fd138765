// The fixture of the Encrypt and Decrypt tests: the real window answered through the scripted
// user exchange, the real phrase dialog typed into, the expected exchanges as trace lines, and
// the editor's state that a stop must keep. The blocks they read are in
// tests/support/BlockFixtures.h.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QTextCursor>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WindowFixture.h"
#include "engine/Block.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/MessageTexts.h"
#include "tests/support/ScriptedUserExchange.h"
#include "tests/support/Typing.h"
#include "ui/window/PhraseDialog.h"

namespace shs::ui::test {

namespace texts = shs::test_support::texts;

// The prompts and messages as the trace shows them, made from the texts the user reads.
inline QString TraceText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
// A message box's trace line: "Error [OK] " and the like, then the text.
inline QString Box(const char* kindAndButtons, std::string_view text) {
  return QString::fromLatin1(kindAndButtons) + u' ' + TraceText(text);
}

const QString kFirstPrompt = TraceText(texts::kPromptEncrypt);
const QString kConfirmPrompt = TraceText(texts::kPromptConfirm);
const QString kDecryptPrompt = TraceText(texts::kPromptDecrypt);

// The most text Encrypt takes, as its refusal says.
inline constexpr std::size_t kMostTextBytes = 22528;

const QString kModal = QStringLiteral("modal frm_PWord");
const QString kBusyOn = QStringLiteral("busy on");
const QString kBusyOff = QStringLiteral("busy off");
const QString kBeepStop = QStringLiteral("beep 16");
const QString kBeepQuestion = QStringLiteral("beep 32");
const QString kBeepWarning = QStringLiteral("beep 48");

const QString kNoTextToEncrypt = Box("Error [OK]", texts::kNoTextToEncrypt);
const QString kTooLong = Box("Error [OK]", texts::kTextTooLong);
const QString kAlready =
    Box("Confirm [Yes No]", "This text is already encrypted.  Are you sure you want to encrypt it again?");
const QString kNoMatch = Box("Error [Cancel Retry]", texts::kPhrasesDoNotMatch);
const QString kNoTextToDecrypt = Box("Error [OK]", texts::kNoTextToDecrypt);
const QString kNoBlock = Box("Error [OK]", texts::kNoBlock);
const QString kNotValid = Box("Error [OK]", texts::kNotValid);
const QString kWrongPhrase = Box("Error [Cancel Retry]", texts::kPhraseMismatch);
const QString kUnassignedInPhrase = Box("Error [Cancel Retry]", texts::kPhraseUnassignedCharacter);
// Todhri U+105D2 U+0307: assigned in Unicode 16.0, so refused in a phrase.
inline constexpr std::string_view kTodhri = "\xF0\x90\x97\x92\xCC\x87";
const QString kTerminated = Box("Warning [OK]", texts::kTerminated);
const QString kCrcMissing = Box("Warning [OK]", texts::kCheckValueMissing);
const QString kCrcWrong = Box("Warning [OK]", texts::kCheckValueWrong);
// The warning after a text cut at a zero byte was placed; `leftOut` the second sentence.
inline QString ZeroByteWarning(const char* source, const char* leftOut) {
  return Box("Warning [OK]", std::string("The ") + source +
                                 " holds a zero byte; the editor shows the text up to it.  " + leftOut);
}

// The strong method's.
const QString kStrongPrompt = TraceText(texts::kPromptStrong);
const QString kNeedsPhrase = Box("Error [Cancel Retry]", texts::kStrongNeedsPhrase);
const QString kStrongMismatch = Box("Error [Cancel Retry]", texts::kStrongMismatch);
const QString kStrongDamaged = Box("Error [OK]", texts::kStrongDamaged);
const QString kStrongTerminated = Box("Error [OK]", texts::kStrongTerminated);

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

// What every row of an Encrypt or Decrypt table gives: the editor's text, the user's answers to
// the message boxes and the phrase dialog, and the whole exchange that must come out.
struct TCryptRow {
  const char* what;
  std::string text;
  std::vector<int> messageAnswers;
  std::vector<TPhraseAnswer> phrases;
  QStringList trace;
};

// A row of an Encrypt table: also the prompts shown, and the phrase that the block is made with
// (nullopt: nothing is encrypted and the editor stays as it was).
struct TEncryptRow : TCryptRow {
  QStringList prompts;
  std::optional<std::string> phrase;
};

// The strong method's key derivation runs aside under the progress box, whose trace line is this.
const QString kWaitEncrypting = QStringLiteral("wait ") + TraceText(texts::kProgressWriting);
const QString kWaitChecking = QStringLiteral("wait ") + TraceText(texts::kProgressReading);
const QString kWaitFinishing = QStringLiteral("wait ") + TraceText(texts::kProgressFinishing);

// The rows that Encrypt and Encrypt Strongly share, `firstPrompt` the question that asks for
// the phrase and `working` what comes while the busy cursor is on: no text, a text already
// encrypted and kept, and every way through the two prompts but the empty phrase.
inline std::vector<TEncryptRow> SharedEncryptRows(const QString& firstPrompt,
                                                  const QStringList& working = {}) {
  const QStringList bothPrompts = {firstPrompt, kConfirmPrompt};
  const QStringList busy = QStringList{kBusyOn} + working + QStringList{kBusyOff};
  return {
      {"empty", "", {}, {}, {kBeepStop, kNoTextToEncrypt}, {}, std::nullopt},
      {"already encrypted, No",
       test_support::HelloBlock(),
       {mrNo},
       {},
       {kBeepQuestion, kAlready},
       {},
       std::nullopt},
      {"Cancel at the first prompt", "text", {}, {{"abc", mrCancel}}, {kModal}, {firstPrompt}, std::nullopt},
      {"Cancel at the confirmation",
       "text",
       {},
       {{"abc"}, {"abc", mrCancel}},
       {kModal, kModal},
       bothPrompts,
       std::nullopt},
      {"confirmation in other letter case",
       "text",
       {},
       {{"abc"}, {"ABC"}},
       QStringList{kModal, kModal} + busy,
       bothPrompts,
       "ABC"},
      {"mismatch, Cancel",
       "text",
       {mrCancel},
       {{"abc"}, {"abd"}},
       {kModal, kModal, kBeepStop, kNoMatch},
       bothPrompts,
       std::nullopt},
      {"mismatch, Retry, then a match",
       "text",
       {mrRetry},
       {{"abc"}, {"abd"}, {"xyz"}, {"xyz"}},
       QStringList{kModal, kModal, kBeepStop, kNoMatch, kModal, kModal} + busy,
       {firstPrompt, kConfirmPrompt, firstPrompt, kConfirmPrompt},
       "XYZ"},
  };
}

// What Decrypt leaves in the editor: nothing changed, a known text, or a text that damage
// changed (placed, and the check value reported).
struct TPlaced {
  enum class TKind { Nothing, Text, DamagedText };
  TKind kind = TKind::Nothing;
  std::string text;
};
inline const TPlaced kNothingPlaced{};
inline const TPlaced kDamagedTextPlaced{TPlaced::TKind::DamagedText, {}};
inline TPlaced Placed(std::string text) { return {TPlaced::TKind::Text, std::move(text)}; }

// A row of a Decrypt table: also what is placed.
struct TDecryptRow : TCryptRow {
  TPlaced placed;
};

class CryptWindowTest : public WindowTest {
 public:
  ~CryptWindowTest() override {
    EXPECT_TRUE(test_support::Living<TPhraseDialog>().isEmpty()) << "the phrase dialog outlived its command";
  }

  // Places `bytes` with its last character typed, then selects two characters, so that a
  // stop can be seen to keep text, caret, selection and undo.
  void PrepareEditor(const std::string& bytes) {
    if (bytes.empty()) {
      W().SetEditorBytes(bytes);
      return;
    }
    QTextCursor cursor(Editor().document());
    if (bytes.ends_with("\r\n")) {
      W().SetEditorBytes(bytes.substr(0, bytes.size() - 2));
      cursor.movePosition(QTextCursor::End);
      Editor().setTextCursor(cursor);
      QTest::keyClick(&Editor(), Qt::Key_Return);
    } else {
      const QString text = QString::fromStdString(bytes);
      const qsizetype last = text.size() - (text.back().isLowSurrogate() ? 2 : 1);
      W().SetEditorBytes(text.left(last).toStdString());
      cursor.movePosition(QTextCursor::End);
      Editor().setTextCursor(cursor);
      test_support::Type(&Editor(), text.mid(last));
    }
    ASSERT_EQ(W().EditorBytes(), bytes);
    ASSERT_TRUE(W().CanUndo());
    Select(1, 3);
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
    const QTextCursor cursor = Editor().textCursor();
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

  // The prompts of the phrase dialog's showings, in order.
  QStringList Prompts() const {
    QStringList prompts;
    for (const TPhraseShowing& showing : exchange.phraseShowings) prompts << showing.prompt;
    return prompts;
  }

  // Prepares the editor and the answers of `row`, runs the menu item `item`, and checks that
  // the whole exchange came out, every message while the busy cursor was off, and the phrase
  // field empty at every showing; gives the editor's state before the command.
  TEditorState RunRow(const char* item, const TCryptRow& row) {
    const TEditorState before = Arrange(row.text, row.trace, row.messageAnswers, row.phrases);
    Item(item)->trigger();
    EXPECT_EQ(Trace(), row.trace);
    ExpectNoMessageWhileBusy();
    for (const TPhraseShowing& showing : exchange.phraseShowings) {
      EXPECT_EQ(showing.fieldAtShow, "");
      EXPECT_TRUE(showing.ownedByMainWindow);
    }
    return before;
  }

  // Runs each row through the menu item `item`. A row with a phrase must leave the block that
  // `block` makes of the editor's text and that phrase.
  void ExpectEncryptRows(const char* item, const std::vector<TEncryptRow>& rows,
                         const std::function<std::string(const std::string&, const std::string&)>& block) {
    for (const TEncryptRow& row : rows) {
      SCOPED_TRACE(row.what);
      const TEditorState before = RunRow(item, row);
      EXPECT_EQ(Prompts(), row.prompts);
      // Encrypt shows one instance for all its prompts.
      for (const TPhraseShowing& showing : exchange.phraseShowings) {
        EXPECT_EQ(showing.instance, exchange.phraseShowings.front().instance);
      }
      if (row.phrase) {
        EXPECT_EQ(W().EditorBytes(), block(before.bytes, *row.phrase));
        EXPECT_EQ(TextType(), " Encrypted Text");
        EXPECT_FALSE(W().CanUndo());
      } else {
        EXPECT_EQ(State(), before);
      }
    }
  }

  // Runs the row through Decrypt: each phrase answer is given at a showing of the Decrypt
  // prompt, each in a dialog of its own.
  void ExpectDecryptRow(const TDecryptRow& row) {
    SCOPED_TRACE(row.what);
    const TEditorState before = RunRow("Decrypt1", row);
    EXPECT_EQ(Prompts(), QStringList(static_cast<qsizetype>(row.phrases.size()), kDecryptPrompt));
    for (std::size_t i = 1; i < exchange.phraseShowings.size(); ++i) {
      EXPECT_NE(exchange.phraseShowings[i].instance, exchange.phraseShowings[i - 1].instance);
    }
    switch (row.placed.kind) {
      case TPlaced::TKind::Nothing:
        EXPECT_EQ(State(), before);
        return;
      case TPlaced::TKind::Text:
        EXPECT_EQ(W().EditorBytes(), row.placed.text);
        break;
      case TPlaced::TKind::DamagedText:
        EXPECT_NE(W().EditorBytes(), before.bytes);
        break;
    }
    EXPECT_FALSE(W().CanUndo());
    EXPECT_EQ(Editor().textCursor().position(), 0);
  }

  // Encrypts the editor's text with `phrase`, given at both prompts.
  void EncryptWith(const QString& phrase) {
    if (phrase.isEmpty()) {
      exchange.AnswerPhrases({{""}});
    } else {
      exchange.AnswerPhrases({{phrase}, {phrase}});
    }
    Item("Encrypt1")->trigger();
  }
};

}  // namespace shs::ui::test
