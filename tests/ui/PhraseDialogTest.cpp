// The real phrase dialog: what typing and pasting leave in the field, what is shown, how it
// closes, when it empties itself and which help topic it asks for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/MessageTexts.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/ScriptedUserExchange.h"
#include "tests/support/Typing.h"
#include "ui/exchange/UserExchange.h"
#include "ui/window/PhraseDialog.h"

namespace shs::ui {
namespace {

class PhraseDialogTest : public testing::Test {
 protected:
  test::TScriptedUserExchange exchange;
  QWidget owner;
  TPhraseDialog dialog{exchange, &owner};

  // Shows the dialog modally; `whileShown` runs once it is up (typing, keys, checks).
  int ExecWith(std::function<void()> whileShown) {
    test_support::WhenModal<TPhraseDialog>([&](TPhraseDialog* shown) {
      EXPECT_EQ(shown, &dialog);
      whileShown();
      if (dialog.isVisible()) dialog.done(mrNone);
    });
    return dialog.exec();
  }

  void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    dialog.txt_PWord->paste();
  }
};

using test_support::Type;
namespace texts = test_support::texts;

QString Repeat(const QString& piece, int times) { return piece.repeated(times); }

TEST_F(PhraseDialogTest, TypedLettersBecomePhraseCapitalsOneCharacterAtATime) {
  struct Row {
    QString typed;
    QString field;
  };
  const std::vector<Row> rows = {
      {"secret", "SECRET"}, {"straße", "STRAßE"},  // no one-character capital: kept
      {"µ-mail", "µ-MAIL"},                        // its capital is not Windows-1252: kept
      {"café ÿ", "CAFÉ Ÿ"},                        // both capitals are Windows-1252
      {"привет", "ПРИВЕТ"}, {"MiXeD 12!", "MIXED 12!"},
  };
  dialog.show();
  for (const Row& row : rows) {
    dialog.txt_PWord->clear();
    Type(dialog.txt_PWord, row.typed);
    EXPECT_EQ(dialog.txt_PWord->text(), row.field) << row.typed.toStdString();
    EXPECT_EQ(dialog.Phrase().CapitalsAsTyped(), row.field.toStdU32String());
  }
}

TEST_F(PhraseDialogTest, EveryCharacterIsShownAsAnAsterisk) {
  dialog.show();
  Type(dialog.txt_PWord, "abcdeß");
  EXPECT_EQ(dialog.txt_PWord->displayText(), "******");
  EXPECT_EQ(dialog.txt_PWord->text(), "ABCDEß");
}

TEST_F(PhraseDialogTest, FieldKeepsWithinThePhraseLimitsForTypedAndPastedText) {
  struct Row {
    const char* what;
    QString typed;
    QString pasted;
    QString field;
  };
  const QString a45 = Repeat("A", 45);
  const QString cyr22 = Repeat("Ж", 22);
  const std::vector<Row> rows = {
      {"46th letter typed", Repeat("a", 46), "", a45},
      {"long paste", "", Repeat("x", 80), Repeat("X", 45)},
      {"paste after typing", "abc", Repeat("d", 60), "ABC" + Repeat("D", 42)},
      // Not Windows-1252: UTF-8 bytes count, two per letter, so the 23rd is refused.
      {"23 Cyrillic letters typed", Repeat("ж", 23), "", cyr22},
      {"Cyrillic paste", "", Repeat("ж", 30), cyr22},
      // "€" is three UTF-8 bytes but one Windows-1252 byte: 45 of them fit.
      {"45 euro signs", Repeat("€", 46), "", Repeat("€", 45)},
      {"Western text then one Cyrillic letter", Repeat("é", 44), "Ж", Repeat("É", 44)},
      // The limit counts the phrase after composition: 45 "é" typed as e and a combining accent.
      {"45 decomposed letters", "", Repeat(QString("e") + QChar(0x301), 46),
       Repeat(QString("E") + QChar(0x301), 45)},
  };
  dialog.show();
  for (const Row& row : rows) {
    dialog.txt_PWord->clear();
    Type(dialog.txt_PWord, row.typed);
    if (!row.pasted.isEmpty()) Paste(row.pasted);
    EXPECT_EQ(dialog.txt_PWord->text(), row.field) << row.what;
  }
}

// No phrase holds a control character (a tab and a line break included) or a byte-order mark,
// here as in shs: a paste that holds one is refused whole with shs's message, and the field
// keeps what it held, however often the paste is tried.
TEST_F(PhraseDialogTest, APasteHoldingAControlCharacterIsRefusedWholeWithShsMessage) {
  struct Row {
    const char* what;
    QString typed;
    QString pasted;
    QString field;  // after the paste
  };
  const std::vector<Row> rows = {
      {"a tab", "ab", "cd\tef", "AB"},
      {"a line with its CR LF", "", "secret\r\nsecond line", ""},
      {"a line break at the end", "ab", "cd\n", "AB"},
      {"a line break at the start", "ab", "\rcd", "AB"},
      {"a C1 control", "", QString("se") + QChar(0x85) + "cret", ""},
      {"a delete", "pass", QString("se") + QChar(0x7F) + "cret", "PASS"},
      {"a zero character", "x", QString("se") + QChar(0) + "cret", "X"},
      {"a byte-order mark", "x", QString(QChar(0xFEFF)) + "secret", "X"},
  };
  const QString refusal =
      QStringLiteral("Error [OK] ") +
      QString::fromUtf8(texts::kPhraseRefusedCharacter.data(), texts::kPhraseRefusedCharacter.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    exchange.Clear();
    exchange.AnswerMessages({mrOk, mrOk});
    QString field;
    ExecWith([&] {
      dialog.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
      QWidget* focused = QApplication::focusWidget();
      ASSERT_EQ(focused, dialog.txt_PWord);
      Type(focused, row.typed);
      QGuiApplication::clipboard()->setText(row.pasted);
      for (int time = 0; time < 2; ++time) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();  // the message comes once the paste is over
      }
      field = dialog.txt_PWord->text();
    });
    EXPECT_EQ(field, row.field);
    EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", refusal, "beep 16", refusal}));
  }
}

TEST_F(PhraseDialogTest, InsertionInsideTheFieldIsCutWithoutLosingTheRest) {
  dialog.show();
  Type(dialog.txt_PWord, Repeat("a", 40));
  dialog.txt_PWord->setCursorPosition(10);
  Paste("0123456789");
  EXPECT_EQ(dialog.txt_PWord->text(), Repeat("A", 10) + "01234" + Repeat("A", 30));
  EXPECT_EQ(dialog.txt_PWord->cursorPosition(), 15);

  // A full field refuses a character typed anywhere; nothing moves.
  dialog.txt_PWord->setCursorPosition(0);
  Type(dialog.txt_PWord, "z");
  EXPECT_EQ(dialog.txt_PWord->text(), Repeat("A", 10) + "01234" + Repeat("A", 30));

  // A letter typed before the same letter lands where it was typed.
  dialog.txt_PWord->clear();
  Type(dialog.txt_PWord, "aa");
  dialog.txt_PWord->setCursorPosition(0);
  Type(dialog.txt_PWord, "ab");
  EXPECT_EQ(dialog.txt_PWord->text(), "ABAA");
  EXPECT_EQ(dialog.txt_PWord->cursorPosition(), 2);
}

TEST_F(PhraseDialogTest, EnterAnswersOkAndEscapeCancel) {
  struct Row {
    QString typed;
    int key;
    int result;
    std::u32string phrase;
  };
  const std::vector<Row> rows = {
      {"", Qt::Key_Return, mrOk, U""},
      {"pass word", Qt::Key_Return, mrOk, U"PASS WORD"},
      {"pass word", Qt::Key_Enter, mrOk, U"PASS WORD"},
      {"pass word", Qt::Key_Escape, mrCancel, U""},
      {"", Qt::Key_Escape, mrCancel, U""},
  };
  for (const Row& row : rows) {
    const int result = ExecWith([&] {
      Type(dialog.txt_PWord, row.typed);
      QTest::keyClick(dialog.focusWidget(), static_cast<Qt::Key>(row.key));
    });
    EXPECT_EQ(result, row.result) << row.typed.toStdString() << " key " << row.key;
    if (result == mrOk) {
      EXPECT_EQ(dialog.Phrase().CapitalsAsTyped(), row.phrase);
    }
  }
}

TEST_F(PhraseDialogTest, ButtonsCloseWithTheirResultsButHelpDoesNot) {
  EXPECT_EQ(ExecWith([&] { dialog.cmd_OK->click(); }), mrOk);
  EXPECT_EQ(ExecWith([&] { dialog.cmd_Cancel->click(); }), mrCancel);
  bool stillShownAfterHelp = false;
  EXPECT_EQ(ExecWith([&] {
              Type(dialog.txt_PWord, "kept");
              dialog.HelpBtn->click();
              stillShownAfterHelp = dialog.isVisible() && dialog.txt_PWord->text() == "KEPT";
              dialog.cmd_Cancel->click();
            }),
            mrCancel);
  EXPECT_TRUE(stillShownAfterHelp);
}

TEST_F(PhraseDialogTest, FieldIsEmptyAndFocusedAtEveryShowingOfTheSameInstance) {
  EXPECT_EQ(ExecWith([&] {
              Type(dialog.txt_PWord, "first");
              dialog.cmd_OK->click();
            }),
            mrOk);
  EXPECT_EQ(dialog.Phrase().CapitalsAsTyped(), U"FIRST");

  dialog.lab_PWord->setText("Re-enter phrase to confirm:");
  QString shownText = "not checked";
  QWidget* shownFocus = nullptr;
  ExecWith([&] {
    shownText = dialog.txt_PWord->text();
    shownFocus = dialog.focusWidget();
    dialog.cmd_Cancel->click();
  });
  EXPECT_EQ(shownText, "");
  EXPECT_EQ(shownFocus, dialog.txt_PWord);
}

TEST_F(PhraseDialogTest, ComingBackFromAnotherWindowKeepsWhatWasTyped) {
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  Type(dialog.txt_PWord, "typed");

  QWidget helpWindow;  // parentless, like the help window
  helpWindow.show();
  helpWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&helpWindow));
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

  EXPECT_EQ(dialog.txt_PWord->text(), "TYPED");
}

TEST_F(PhraseDialogTest, HelpAsksForTheTopicOfThePrompt) {
  struct Row {
    QString prompt;
    QString topic;
  };
  const std::vector<Row> rows = {
      {"Enter a phrase to password-protect (if desired):", "Help_Password1"},
      {"Re-enter phrase to confirm:", "Help_Password3"},
      {"This text is password-protected.  Enter phrase:", "Help_Password2"},
      {"", "Help_Password1"},
      {"Re-enter This text", "Help_Password2"},   // the first test wins
      {"this text, re-enter", "Help_Password1"},  // case-sensitive
  };
  for (const Row& row : rows) {
    exchange.Clear();
    dialog.lab_PWord->setText(row.prompt);
    dialog.HelpBtn->click();
    const QStringList expected = {
        QStringLiteral("help %1 ").arg(HELP_CONTENTS),
        QStringLiteral("help %1 JumpID(\"\",\"%2\")").arg(HELP_COMMAND).arg(row.topic),
    };
    EXPECT_EQ(exchange.Trace(), expected) << row.prompt.toStdString();
    EXPECT_EQ(dialog.lab_PWord->text(), row.prompt);
  }
}

// A fixed border and no minimise or maximise button. The close box is the one button of the
// title bar: a window that names none of the three is given all three by an X11 window
// manager, since the toolkit then leaves every window function allowed. It answers Cancel.
TEST_F(PhraseDialogTest, HasAFixedBorderAndNoMinimiseOrMaximiseButton) {
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "only the buttons named below";
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  // (Qt adds the window-menu hint to any window with a close box.)
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowContextHelpButtonHint | Qt::WindowFullscreenButtonHint));
  EXPECT_FALSE(dialog.isSizeGripEnabled());

  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // What the window system is told: the least and the largest size are the one size.
  ASSERT_NE(dialog.windowHandle(), nullptr);
  EXPECT_EQ(dialog.windowHandle()->minimumSize(), QSize(300, 118));
  EXPECT_EQ(dialog.windowHandle()->maximumSize(), QSize(300, 118));
  for (const QSize& asked : {QSize(600, 400), QSize(100, 50), QSize(300, 200)}) {
    dialog.resize(asked);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.size(), QSize(300, 118)) << asked.width() << "x" << asked.height();
  }

  // The close box answers Cancel.
  EXPECT_EQ(ExecWith([&] { dialog.close(); }), mrCancel);
}

// The same instance comes up at the same place at every showing: the Re-enter prompt stands
// exactly where the first prompt stood.
TEST_F(PhraseDialogTest, ComesUpAtTheSamePlaceAtEveryShowing) {
  std::vector<QRect> frames;
  std::vector<QRect> clients;
  for (const char* prompt : {"Enter a phrase for strong encryption:", "Re-enter phrase to confirm:",
                             "Re-enter phrase to confirm:"}) {
    dialog.lab_PWord->setText(QString::fromLatin1(prompt));
    ExecWith([&] {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      frames.push_back(dialog.frameGeometry());
      clients.push_back(dialog.geometry());
    });
  }
  ASSERT_EQ(frames.size(), 3u);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i], frames[0]) << "showing " << i + 1;
    EXPECT_EQ(clients[i], clients[0]) << "showing " << i + 1;
  }
}

TEST_F(PhraseDialogTest, LooksAsDrawn) {
  EXPECT_EQ(dialog.windowTitle(), "Password Protection");
  EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
  EXPECT_EQ(dialog.size(), QSize(300, 118));
  EXPECT_TRUE(dialog.font().bold());
  EXPECT_FALSE(dialog.lab_PWord->font().bold());
  EXPECT_EQ(dialog.txt_PWord->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(dialog.cmd_OK->isDefault());
  EXPECT_FALSE(dialog.cmd_Cancel->isDefault());
  EXPECT_EQ(dialog.HelpBtn->text(), "&Help");
  EXPECT_EQ(dialog.txt_PWord->geometry(), QRect(24, 40, 249, 20));
  EXPECT_EQ(dialog.cmd_OK->geometry(), QRect(222, 84, 70, 27));
  EXPECT_EQ(dialog.cmd_Cancel->geometry(), QRect(146, 84, 70, 27));
  EXPECT_EQ(dialog.HelpBtn->geometry(), QRect(8, 84, 70, 27));

  // Tab order: the field, then the buttons as they stand, left to right, and round again.
  dialog.show();
  std::vector<QWidget*> order;
  for (int i = 0; i < 5; ++i) {
    order.push_back(dialog.focusWidget());
    QTest::keyClick(order.back(), Qt::Key_Tab);
  }
  const std::vector<QWidget*> expected = {dialog.txt_PWord, dialog.HelpBtn, dialog.cmd_Cancel, dialog.cmd_OK,
                                          dialog.txt_PWord};
  EXPECT_EQ(order, expected);
  for (std::size_t i = 2; i + 1 < order.size(); ++i) EXPECT_LT(order[i - 1]->x(), order[i]->x());

  // Centred on the screen.
  const QRect screen = dialog.screen()->geometry();
  EXPECT_LE(std::abs(dialog.geometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(dialog.geometry().center().y() - screen.center().y()), 1);

  // Every prompt stands whole inside the frame.
  for (const char* prompt :
       {"Enter a phrase to password-protect (if desired):", "Re-enter phrase to confirm:",
        "This text is password-protected.  Enter phrase:"}) {
    dialog.hide();
    dialog.lab_PWord->setText(prompt);
    dialog.show();
    EXPECT_EQ(dialog.lab_PWord->text(), prompt);
    EXPECT_TRUE(dialog.Bevel1->geometry().contains(dialog.lab_PWord->geometry())) << prompt;
    EXPECT_GE(dialog.lab_PWord->width(), dialog.lab_PWord->sizeHint().width()) << prompt;
  }
}

}  // namespace
}  // namespace shs::ui
