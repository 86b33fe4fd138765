// The main window's start and end: the arguments it is started with, closing it while
// another window is open, the settings written as it goes, and the general error box for
// failures that escape a handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "WindowFixture.h"
#include "tests/support/ModalAnswers.h"
#include "tests/support/Named.h"
#include "tests/support/ScriptedUserExchange.h"
#include "tests/support/TestFiles.h"
#include "ui/platform/Application.h"
#include "ui/platform/QtUserExchange.h"
#include "ui/platform/Settings.h"
#include "ui/widgets/MessageDlg.h"
#include "ui/window/MainWindow.h"

namespace shs::ui {
namespace {

using test::TExchangeRecord;
using test::TScriptedUserExchange;
using test_support::Named;
using test_support::TopLevelNamed;
using test_support::WhenModal;
using test_support::WriteAll;

// ---- Start-up ------------------------------------------------------------------------------------

// A path below a regular file in `folder`: nothing can be written or created there, whoever
// runs the test.
QString PathBelowAFile(const QTemporaryDir& folder, const char* name) {
  const QString blocker = folder.filePath(QStringLiteral("plain-file"));
  WriteAll(blocker, "");
  return blocker + u'/' + QLatin1String(name);
}

using WindowStartUp = test::WindowTest;

// A name that is no file: missing, or a folder, each said as it is.
TEST_F(WindowStartUp, ArgumentsNamingNoFileGiveTheMissingFileOrFolderMessage) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString base = folder.path();
  struct Row {
    const char* name;
    QStringList arguments;
    QString message;
  };
  const QString missing = QStringLiteral("Error [OK] The following file does not exist.\r\r");
  const QString aFolder = QStringLiteral("Error [OK] The following is a folder, not a file.\r\r");
  const Row rows[] = {
      {"missing file", {base + "/missing.shs"}, missing + base + "/missing.shs"},
      {"halves joined with one blank", {base + "/two", "halves.txt"}, missing + base + "/two halves.txt"},
      {"a quoted name keeps its blanks", {base + "/two  blanks.txt"}, missing + base + "/two  blanks.txt"},
      {"folder", {base}, aFolder + base},
      {"folder named with its slash", {base + "/"}, aFolder + base + "/"},
  };
  // Whether the main window was on screen when the message came.
  bool windowVisible = false;
  exchange.onExchange = [&](const TExchangeRecord& record) {
    if (record.kind != TExchangeRecord::TKind::Message) return;
    const QWidget* main = TopLevelNamed("frm_CText");
    windowVisible = main != nullptr && main->isVisible();
  };
  for (const Row& row : rows) {
    // Each row starts afresh: the window before goes, and the settings it wrote with it.
    window.reset();
    QFile::remove(DefaultSettingsPath());
    exchange.Clear();
    MakeWindow();
    windowVisible = false;
    exchange.AnswerMessages({mrOk});
    W().FormCreate(row.arguments);
    EXPECT_EQ(exchange.Trace(), QStringList({"beep 16", row.message})) << row.name;
    EXPECT_TRUE(windowVisible) << row.name;
    EXPECT_EQ(W().EditorBytes(), "") << row.name;
    EXPECT_EQ(Bytes(), " 0 bytes") << row.name;
  }
  exchange.onExchange = nullptr;
}

TEST_F(WindowStartUp, AnExistingFileIsLoadedWithoutAQuestion) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString name = folder.path() + "/two halves.txt";
  ASSERT_NO_FATAL_FAILURE(WriteAll(name, "line one\nline two"));

  W().FormCreate({folder.path() + "/two", "halves.txt"});
  ExpectNothingAsked();
  EXPECT_EQ(W().EditorBytes(), "line one\r\nline two");
  EXPECT_EQ(Bytes(), " 18 bytes");
  EXPECT_FALSE(W().CanUndo());
  EXPECT_TRUE(W().isVisible());
}

TEST_F(WindowStartUp, AFileThatCannotBeReadGoesToTheGeneralErrorBox) {
  // Opens, but every read fails.
  W().FormCreate({"/proc/self/mem"});
  EXPECT_EQ(exchange.Trace(), QStringList({"general Cannot open file /proc/self/mem"}));
  EXPECT_EQ(W().EditorBytes(), "");
  EXPECT_TRUE(W().isVisible());
}

TEST_F(WindowStartUp, NoArgumentsShowsAnEmptyWindow) {
  W().FormCreate({});
  EXPECT_TRUE(W().isVisible());
  ExpectNothingAsked();
  EXPECT_EQ(Bytes(), " 0 bytes");
  EXPECT_EQ(TextType(), " Normal Text");
}

// The window's end, also with the real exchange, which the fixture's window must not outlive.
class WindowEnd : public test::WindowTest {
 protected:
  ~WindowEnd() override { window.reset(); }
  TQtUserExchange realExchange;  // the real general error box
};

TEST_F(WindowEnd, ClosingTheMainWindowEndsTheRunWhileAnotherWindowIsOpen) {
  W().FormCreate({});
  QWidget otherWindow;  // like the help window: top-level and of no window of ours
  otherWindow.show();
  bool endedByTheTimeout = false;
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, [&] {
    endedByTheTimeout = true;
    QCoreApplication::exit(1);
  });
  timeout.start(10000);
  QTimer::singleShot(0, window.get(), [&] { window->close(); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_FALSE(endedByTheTimeout);
  // A request to quit still waiting would end the next tests' modal loops at once.
  QCoreApplication::removePostedEvents(nullptr, QEvent::Quit);
  window.reset();
  // Nothing was asked about the text, and the settings were written as the window went.
  ExpectNothingAsked();
  EXPECT_TRUE(QFile::exists(DefaultSettingsPath()));
}

TEST_F(WindowEnd, ARefusedSettingsWriteAfterTheLoopEndedStaysUpUntilAnswered) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  MakeWindow(realExchange);
  W().SetSettingsPath(PathBelowAFile(folder, "SHS.INI"));
  W().show();
  QTimer::singleShot(0, window.get(), [&] { window->close(); });
  ASSERT_EQ(QCoreApplication::exec(), 0);

  // The box must wait for its answer: the end of the event loop may not close it.
  QString shown;
  WhenModal<TMessageDialog>([&](TMessageDialog* box) {
    shown = box->windowTitle() + u'|' + box->Text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  window.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, "Shroudscript|Unable to write to SHS.INI.");
}

// ---- Failures that escape a handler ------------------------------------------------------------

class TThrower : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("Cannot open file thrown.txt");
    ++handled;
    return QObject::event(event);
  }
  int handled = 0;
};

TEST(GeneralError, AFailureEscapingAnEventHandlerIsShownAndTheProgramGoesOn) {
  auto* app = qobject_cast<TApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  TScriptedUserExchange exchange;
  const TErrorBoxExchange errors(*app, exchange);
  TThrower thrower;
  QEvent failing(QEvent::User);
  QCoreApplication::sendEvent(&thrower, &failing);
  EXPECT_EQ(exchange.Trace(), QStringList({"general Cannot open file thrown.txt"}));

  // Posted events run through the event loop the same way, and the loop goes on.
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
  QCoreApplication::processEvents();
  EXPECT_EQ(exchange.Trace(),
            QStringList({"general Cannot open file thrown.txt", "general Cannot open file thrown.txt"}));
  EXPECT_EQ(thrower.handled, 1);
}

// The general error box for a command of the window.
using GeneralErrorInTheWindow = test::WindowTest;

TEST_F(GeneralErrorInTheWindow, AFailureInAMenuCommandIsShownAndTheWindowGoesOn) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString target = PathBelowAFile(folder, "saved.txt");

  W().SetEditorBytes("keep me");
  exchange.fileAnswers.push_back({true, target, 1});
  Item("SaveFileAs1")->trigger();
  EXPECT_EQ(exchange.Trace(), QStringList({"file Save File", "general Cannot create file " + target}));
  EXPECT_EQ(W().EditorBytes(), "keep me");

  // The window still answers its commands.
  exchange.Clear();
  Item("SelectAll1")->trigger();
  EXPECT_EQ(Bytes(), " 7 bytes, 7 bytes selected");
}

}  // namespace
}  // namespace shs::ui
