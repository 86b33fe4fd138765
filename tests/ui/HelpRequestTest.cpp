// The help requests: what the help commands, F1 and the phrase dialog's Help button ask for
// and show, ShowHelpTopic's contents-then-jump order, and where a help file is looked for.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "HelpFixture.h"
#include "tests/support/TestFiles.h"
#include "ui/widgets/CTextEdit.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PhraseDialog.h"

namespace shs::ui {
namespace {

using namespace test;
using test_support::WriteAll;

// ShowHelpTopic first asks for the contents and then jumps to the topic, so the help window shows
// the topic laid over the contents page.
TEST_F(HelpEngineTest, ShowHelpTopicShowsEachContextStringsTopicOverTheContents) {
  struct TCase {
    const char* topic;
    const char* title;
    const char* prompt;  // the question the topic explains
  };
  // Two prompts share Help_Password1, so one topic serves both questions.
  const TCase cases[] = {
      {"Help_Password1", "Giving a phrase", "Enter a phrase to password-protect (if desired):"},
      {"Help_Password1", "Giving a phrase", "Enter a phrase for strong encryption:"},
      {"Help_Password2", "Entering the phrase of a protected text", "This text is password-protected."},
      {"Help_Password3", "Confirming the phrase", "Re-enter phrase to confirm:"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.topic);
    exchange.Clear();
    QWidget owner;
    EXPECT_TRUE(ShowHelpTopic(exchange, &owner, CollectionPath(), QLatin1String(c.topic)));

    const std::vector<THelpRequest>& requests = exchange.helpRequests;
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].command, unsigned{HELP_CONTENTS});
    EXPECT_EQ(requests[1].command, unsigned{HELP_COMMAND});
    // The jump is a macro of the form JumpID("","<topic>"), sent as the data of HELP_COMMAND.
    EXPECT_EQ(requests[1].data, QStringLiteral("JumpID(\"\",\"%1\")").arg(QLatin1String(c.topic)));
    EXPECT_EQ(requests[1].owner, &owner);

    THelpWindow& help = Window();
    ASSERT_TRUE(WaitForModels(help));
    EXPECT_EQ(Shown(help), QLatin1String(c.title));
    EXPECT_TRUE(help.Browser()->toPlainText().contains(QLatin1String(c.prompt)));
    // The contents tree follows the jump, selecting the entry whose title the browser shows.
    EXPECT_EQ(CurrentContentsEntry(help), QLatin1String(c.title));
    // The topic lies over the contents: Back returns to the contents page.
    ASSERT_TRUE(help.Browser()->isBackwardAvailable());
    help.Browser()->backward();
    EXPECT_EQ(Shown(help), QStringLiteral("Shroudscript Help"));
  }
}

using HelpMenu = WindowTest;

TEST_F(HelpMenu, EachCommandAsksForTheApplicationsHelpFileOwnedByTheMainWindow) {
  struct TCase {
    QAction* item;
    unsigned command;
  };
  const TCase cases[] = {
      {Item("Contents1"), HELP_CONTENTS},
      {Item("SearchforHelpOn1"), HELP_PARTIALKEY},
      {Item("HowtoUseHelp1"), HELP_HELPONHELP},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.item->objectName().toStdString());
    exchange.Clear();
    // The refusal means no help window is made; the test only looks at what was requested.
    exchange.AnswerHelp({false});  // a refused request shows nothing of ours
    c.item->trigger();
    // The trace is "help <command> " with nothing after the space, because these commands send no
    // data.
    EXPECT_EQ(exchange.Trace(), QStringList{QStringLiteral("help %1 ").arg(c.command)});
    ASSERT_EQ(exchange.helpRequests.size(), 1u);
    EXPECT_EQ(exchange.helpRequests[0].owner, &W());
    // The request names the bare SHS.HLP and leaves finding the file to the help side.
    EXPECT_EQ(exchange.helpRequests[0].helpFile, QStringLiteral("SHS.HLP"));
  }
}

TEST_F(HelpEngineTest, F1InTheEditorOpensTheContents) {
  TProgramInfo program;
  // The window needs the built collection as its help file for F1 to open a real help window.
  program.helpFile = CollectionPath();
  MakeWindow(program);
  // The window must be active so that F1 reaches the editor.
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  QTest::keyClick(&Editor(), Qt::Key_F1);
  ASSERT_EQ(exchange.helpRequests.size(), 1u);
  EXPECT_EQ(exchange.helpRequests[0].command, unsigned{HELP_CONTENTS});
  EXPECT_EQ(Shown(Window()), QStringLiteral("Shroudscript Help"));
}

// Follows whether a window is blocked by a modal dialog.
class TBlockWatch : public QObject {
 public:
  bool blocked = false;

 protected:
  // Qt sends WindowBlocked and WindowUnblocked to a window as a modal dialog blocks or releases
  // it. The events still go on to the base filter.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) blocked = true;
    if (event->type() == QEvent::WindowUnblocked) blocked = false;
    return QObject::eventFilter(watched, event);
  }
};

TEST_F(HelpEngineTest, ThePhraseDialogsHelpButtonShowsTheTopicOfItsPromptAndTheDialogStaysAsItWas) {
  struct TCase {
    const char* prompt;
    const char* title;
  };
  const TCase cases[] = {
      {"Enter a phrase to password-protect (if desired):", "Giving a phrase"},
      {"Enter a phrase for strong encryption:", "Giving a phrase"},
      {"This text is password-protected.  Enter phrase:", "Entering the phrase of a protected text"},
      {"Re-enter phrase to confirm:", "Confirming the phrase"},
  };
  MakeWindow();
  W().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // The help window is opened first, so the watch can be installed on it before any dialog
  // appears.
  ASSERT_TRUE(Request(HELP_CONTENTS));
  TBlockWatch watch;
  Window().installEventFilter(&watch);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.prompt);
    TPhraseDialog dialog(exchange, &W(), CollectionPath());
    dialog.lab_PWord->setText(QLatin1String(c.prompt));
    dialog.open();  // modal to the main window only, as the commands show it
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.txt_PWord, QStringLiteral("abc"));

    QTest::mouseClick(dialog.HelpBtn, Qt::LeftButton);
    THelpWindow& help = Window();
    ASSERT_TRUE(WaitForModels(help));
    EXPECT_EQ(Shown(help), QLatin1String(c.title));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txt_PWord->text(), QStringLiteral("ABC"));
    EXPECT_EQ(dialog.lab_PWord->text(), QLatin1String(c.prompt));
    EXPECT_FALSE(watch.blocked) << "the help window stays usable while the dialog is up";
    // Rejecting closes this dialog before the next case makes its own.
    dialog.reject();
  }
}

TEST(ShowHelpTopic, SendsTheJumpOnlyWhenTheContentsRequestIsAccepted) {
  struct TCase {
    const char* what;
    std::vector<bool> answers;
    std::size_t requests;
    bool result;
  };
  const TCase cases[] = {
      {"contents refused: no jump, true as if nothing had been asked", {false}, 1, true},
      {"both accepted", {true, true}, 2, true},
      {"jump refused: its answer is the result", {true, false}, 2, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh exchange, so scripted answers and recorded requests do not carry
    // over.
    TScriptedUserExchange exchange;
    exchange.AnswerHelp(c.answers);
    QWidget owner;
    // A refused contents request returns true and skips the jump. Once the contents is accepted,
    // the jump's answer is the result.
    EXPECT_EQ(ShowHelpTopic(exchange, &owner, QStringLiteral("SHS.HLP"), QStringLiteral("Help_Password2")),
              c.result);
    const std::vector<THelpRequest>& requests = exchange.helpRequests;
    ASSERT_EQ(requests.size(), c.requests);
    EXPECT_EQ(requests[0].owner, &owner);
    EXPECT_EQ(requests[0].helpFile, QStringLiteral("SHS.HLP"));
    EXPECT_EQ(requests[0].command, unsigned{HELP_CONTENTS});
    EXPECT_EQ(requests[0].data, QString());
    if (c.requests == 2) {
      EXPECT_EQ(requests[1].helpFile, QStringLiteral("SHS.HLP"));
      EXPECT_EQ(requests[1].command, unsigned{HELP_COMMAND});
      EXPECT_EQ(requests[1].data, QStringLiteral("JumpID(\"\",\"Help_Password2\")"));
    }
  }
}

TEST(ShowHelpTopic, CutsTheMacroTo255Characters) {
  TScriptedUserExchange exchange;
  exchange.AnswerHelp({true, true});
  const QString topic(300, QLatin1Char('x'));
  ShowHelpTopic(exchange, nullptr, QStringLiteral("SHS.HLP"), topic);
  ASSERT_EQ(exchange.helpRequests.size(), 2u);
  // The 11-character prefix leaves room for 244 x's in 255 characters, so the closing quote and
  // parenthesis are cut off.
  const QString expected = (QStringLiteral("JumpID(\"\",\"") + topic).left(255);
  EXPECT_EQ(exchange.helpRequests[1].data, expected);
}

TEST(HelpFileLookup, ABareHelpFileNameIsLookedUpInTheHelpFoldersInOrder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString first = root.filePath(QStringLiteral("first"));
  const QString second = root.filePath(QStringLiteral("second"));
  QDir().mkpath(first);
  QDir().mkpath(second);
  // shs.qhc is only in the second folder, while other.qhc is in both, which tests the search
  // order.
  ASSERT_NO_FATAL_FAILURE(WriteAll(second + QStringLiteral("/shs.qhc"), ""));
  ASSERT_NO_FATAL_FAILURE(WriteAll(second + QStringLiteral("/other.qhc"), ""));
  ASSERT_NO_FATAL_FAILURE(WriteAll(first + QStringLiteral("/other.qhc"), ""));
  const QStringList folders{first, second};

  struct TCase {
    QString helpFile;
    QString found;
  };
  // A bare .HLP name in either case maps to the lower-case .qhc in the first folder that holds it,
  // so OTHER.HLP finds the first folder's copy. A missing or empty name gives an empty result. A
  // name with a folder is checked in that folder alone.
  const TCase cases[] = {
      {QStringLiteral("SHS.HLP"), second + QStringLiteral("/shs.qhc")},
      {QStringLiteral("shs.hlp"), second + QStringLiteral("/shs.qhc")},
      {QStringLiteral("OTHER.HLP"), first + QStringLiteral("/other.qhc")},
      {QStringLiteral("shs.qhc"), second + QStringLiteral("/shs.qhc")},
      {QStringLiteral("MISSING.HLP"), QString()},
      {QString(), QString()},
      {second + QStringLiteral("/SHS.HLP"), second + QStringLiteral("/shs.qhc")},
      {first + QStringLiteral("/SHS.HLP"), QString()},  // a name with a folder is not searched for
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FindHelpCollection(c.helpFile, folders), c.found) << c.helpFile.toStdString();

  const QString exeDir = QCoreApplication::applicationDirPath();
  // The standard search order is the program's own help folder first, then
  // ../share/shroudscript/help, both as cleaned paths.
  const QStringList standard = HelpSearchFolders();
  ASSERT_GE(standard.size(), 2);
  EXPECT_EQ(standard[0], QDir::cleanPath(exeDir + QStringLiteral("/help")));
  EXPECT_EQ(standard[1], QDir::cleanPath(exeDir + QStringLiteral("/../share/shroudscript/help")));
}

}  // namespace
}  // namespace shs::ui
