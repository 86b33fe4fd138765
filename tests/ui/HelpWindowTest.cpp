// The help engine and its help window: what each request shows and answers, the contents,
// the keyword index and the pages of the built help, and the window's lifetime.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "HelpFixture.h"

namespace shs::ui {
namespace {

using namespace test;

QStringList IndexEntries(const THelpWindow& help) {
  QStringList entries;
  const QAbstractItemModel* model = help.IndexView()->model();
  for (int row = 0; row < model->rowCount(); ++row) entries << model->index(row, 0).data().toString();
  return entries;
}

// Passes an owner widget yet expects a parentless window, so the owner given to Request never
// becomes the window's parent. The second request must hand back the very same window object
// rather than build another.
TEST_F(HelpEngineTest, ContentsOpensASeparateWindowAtTheContentsPage) {
  QWidget owner;
  ASSERT_TRUE(engine.Request(&owner, CollectionPath(), HELP_CONTENTS, QString()));
  THelpWindow& help = Window();
  // The checks on the contents entry need the models filled. ASSERT ends the test here if waiting
  // for them fails, instead of reading an empty tree.
  ASSERT_TRUE(WaitForModels(help));

  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.parentWidget(), nullptr) << "the help window belongs to none of our windows";
  EXPECT_FALSE(help.testAttribute(Qt::WA_QuitOnClose)) << "it must never keep the program running";
  EXPECT_EQ(Shown(help), QStringLiteral("Shroudscript Help"));
  EXPECT_EQ(help.Browser()->source().fileName(), QStringLiteral("index.html"));
  EXPECT_EQ(help.Tabs()->currentIndex(), 0);
  EXPECT_EQ(CurrentContentsEntry(help), QStringLiteral("Shroudscript Help"));
  EXPECT_TRUE(help.Browser()->toPlainText().contains(QStringLiteral("How safe is the encryption?")));

  // A second request reuses the window, which stayed open.
  ASSERT_TRUE(Request(HELP_HELPONHELP));
  // Comparing addresses proves reuse: a window rebuilt for the second request would have a
  // different address even if it looked the same.
  EXPECT_EQ(engine.Window(), &help);
  EXPECT_TRUE(help.isVisible());
}

TEST_F(HelpEngineTest, TheWindowOpensInsideTheScreensAvailableArea) {
  ASSERT_TRUE(Request(HELP_CONTENTS));
  THelpWindow& help = Window();
  ASSERT_NE(help.screen(), nullptr);
  const QRect area = help.screen()->availableGeometry();
  // Formats a rectangle as width x height + x + y, for example 800x600+0+0; it serves only the
  // failure messages.
  const auto print = [](const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
  };
  // The frame geometry, decorations included, is checked twice: right after the request and again
  // once the models have loaded. A window that grows while the contents fill in is caught by the
  // second check.
  EXPECT_TRUE(area.contains(help.frameGeometry())) << print(help.frameGeometry()) << " on " << print(area);
  // The contents and the page still have room once the window is as small as the screen.
  ASSERT_TRUE(WaitForModels(help));
  // A positive viewport width shows that fitting the window to the screen did not squeeze the page
  // pane away beside the contents pane.
  EXPECT_GT(help.Browser()->viewport()->width(), 0);
  EXPECT_TRUE(area.contains(help.frameGeometry())) << print(help.frameGeometry()) << " on " << print(area);
}

TEST_F(HelpEngineTest, TheContentsShowEveryTopicTitleInFull) {
  ASSERT_TRUE(Request(HELP_CONTENTS));
  THelpWindow& help = Window();
  ASSERT_TRUE(WaitForModels(help));
  QTreeView* view = help.ContentsView();
  // Every level is opened and events are processed before any visualRect is read. Without this,
  // the nested rows would have no laid-out geometry to measure.
  view->expandAll();
  QCoreApplication::processEvents();
  // The part of the list that is on screen, inside the pane and the window.
  const QRect visible = view->viewport()->visibleRegion().boundingRect();
  QStringList titles;
  // Breadth-first walk of the whole tree, starting from the invalid root index. Each entry is
  // queued after it is checked so that its children are visited later.
  QList<QModelIndex> pending{QModelIndex()};
  while (!pending.isEmpty()) {
    const QModelIndex parent = pending.takeFirst();
    for (int row = 0; row < view->model()->rowCount(parent); ++row) {
      const QModelIndex entry = view->model()->index(row, 0, parent);
      const QString title = entry.data().toString();
      titles << title;
      // Wide enough for the whole title, and where the pane shows it without scrolling sideways.
      const QRect shown = view->visualRect(entry);
      // sizeHintForIndex is the width the delegate needs for the whole title; a narrower visual
      // rectangle would elide it.
      EXPECT_GE(shown.width(), view->sizeHintForIndex(entry).width()) << title.toStdString();
      // Both edges are compared with the on-screen part of the viewport, so a title clipped by the
      // pane or the window, or one scrolled out sideways, fails.
      EXPECT_GE(shown.left(), visible.left()) << title.toStdString();
      EXPECT_LE(shown.right(), visible.right()) << title.toStdString();
      pending.append(entry);
    }
  }
  EXPECT_TRUE(titles.contains(QStringLiteral("Messages and what to do about them")));
  EXPECT_TRUE(titles.contains(QStringLiteral("Entering the phrase of a protected text")));
}

TEST_F(HelpEngineTest, PartialKeyWithoutKeywordOpensTheIndexWithAnEmptyEntryThatFiltersAsYouType) {
  ASSERT_TRUE(Request(HELP_PARTIALKEY));
  THelpWindow& help = Window();
  ASSERT_TRUE(WaitForModels(help));

  // The index view sits on a tab page, so the tab's current widget is compared with the view's
  // parent rather than with the view itself.
  EXPECT_EQ(help.Tabs()->currentWidget(), help.IndexView()->parentWidget());
  EXPECT_EQ(help.IndexFilter()->text(), QString());
  const QStringList all = IndexEntries(help);
  for (const char* keyword :
       {"encrypting", "decrypting", "phrase, forgotten", "security", "SHS.INI", "Word Wrap",
        "strong encryption", "Encrypt Strongly", "Argon2id", "passphrase, strong", "quoted block"})
    EXPECT_TRUE(all.contains(QLatin1String(keyword))) << keyword;

  // Typed in upper case while the check below ignores case, so the filter must match "phrase" from
  // "PHR".
  QTest::keyClicks(help.IndexFilter(), QStringLiteral("PHR"));
  const QStringList filtered = IndexEntries(help);
  ASSERT_FALSE(filtered.isEmpty());
  // Strictly fewer entries proves the typing really filtered the list, not merely left a list that
  // happens to contain matches.
  EXPECT_LT(filtered.size(), all.size());
  for (const QString& entry : filtered)
    EXPECT_TRUE(entry.contains(QLatin1String("phr"), Qt::CaseInsensitive)) << entry.toStdString();
  EXPECT_TRUE(filtered.contains(QStringLiteral("phrase, forgotten")));

  // Down moves the selection from the field; Enter opens the selected keyword's topic.
  const QModelIndex before = help.IndexView()->currentIndex();
  QTest::keyClick(help.IndexFilter(), Qt::Key_Down);
  // One Down sent to the field moves the list's current row by exactly one, while typing still
  // goes to the field.
  EXPECT_EQ(help.IndexView()->currentIndex().row(), before.row() + 1);
  // Steps down until the wanted keyword is current. The earlier check that the filtered list holds
  // "phrase, forgotten" is what lets this loop reach it.
  while (help.IndexView()->currentIndex().data().toString() != QLatin1String("phrase, forgotten"))
    QTest::keyClick(help.IndexFilter(), Qt::Key_Down);
  QTest::keyClick(help.IndexFilter(), Qt::Key_Return);
  EXPECT_EQ(Shown(help), QStringLiteral("The phrase, and what happens if you forget it"));

  // The next search starts with an empty entry and the whole list again.
  ASSERT_TRUE(Request(HELP_PARTIALKEY));
  EXPECT_EQ(help.IndexFilter()->text(), QString());
  // Equality with the full list taken before filtering shows the old "PHR" filter was dropped, not
  // only the text cleared.
  EXPECT_EQ(IndexEntries(help), all);
}

// The page an address names, and whether it holds the anchor of the address's fragment.
::testing::AssertionResult LeadsToAPage(const QHelpEngineCore& engine, const QUrl& url) {
  // The fragment is removed before fetching, because fileData addresses whole files. Empty data
  // counts as no page. For page.html#top the raw bytes are searched for name="top" or id="top";
  // this is a byte search, not an HTML parse.
  QUrl page = url;
  page.setFragment(QString());
  const QByteArray data = engine.fileData(page);
  if (data.isEmpty()) return ::testing::AssertionFailure() << "no page " << page.toString().toStdString();
  const QString fragment = url.fragment();
  if (!fragment.isEmpty() && !data.contains(QStringLiteral("name=\"%1\"").arg(fragment).toUtf8()) &&
      !data.contains(QStringLiteral("id=\"%1\"").arg(fragment).toUtf8()))
    return ::testing::AssertionFailure() << "no anchor " << url.toString().toStdString();
  return ::testing::AssertionSuccess();
}

// Depth-first, each item's URL before its children's. A row with no content item adds no URL, but
// its children are still walked.
void CollectContents(const QHelpContentModel& model, const QModelIndex& parent, QList<QUrl>& urls) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (const QHelpContentItem* item = model.contentItemAt(index)) urls << item->url();
    CollectContents(model, index, urls);
  }
}

TEST_F(HelpEngineTest, EveryPageIsInTheContentsAndEveryLinkAndKeywordLeadsToAPageAndAnchorThatExist) {
  ASSERT_TRUE(Request(HELP_CONTENTS));
  THelpWindow& help = Window();
  ASSERT_TRUE(WaitForModels(help));
  QHelpEngine& engine = *help.Engine();

  QList<QUrl> contents;
  CollectContents(*engine.contentModel(), QModelIndex(), contents);
  QSet<QString> pagesInContents;
  for (const QUrl& url : contents) {
    EXPECT_TRUE(LeadsToAPage(engine, url));
    // Stored without the fragment, so several entries pointing at anchors of one page count once
    // and match the fragment-free URLs that engine.files returns.
    pagesInContents.insert(url.adjusted(QUrl::RemoveFragment).toString());
  }

  // All html files in the "shroudscript.help" namespace, with no filter attributes, so every page
  // must be reachable from the contents.
  const QList<QUrl> pages =
      engine.files(QStringLiteral("shroudscript.help"), QString(), QStringLiteral("html"));
  ASSERT_FALSE(pages.isEmpty());
  // Captures each double-quoted href value; links in single quotes or without quotes are not
  // examined.
  const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
  for (const QUrl& page : pages) {
    SCOPED_TRACE(page.fileName().toStdString());
    EXPECT_TRUE(pagesInContents.contains(page.toString())) << "a page that the contents do not show";
    const QString html = QString::fromUtf8(engine.fileData(page));
    for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
      // Resolving against the page makes relative links full help URLs. A link to another scheme,
      // such as a web address, fails the scheme check that follows.
      const QUrl target = page.resolved(QUrl(match.captured(1)));
      EXPECT_EQ(target.scheme(), page.scheme())
          << "a link out of the help: " << match.captured(1).toStdString();
      EXPECT_TRUE(LeadsToAPage(engine, target)) << match.captured(1).toStdString();
    }
  }

  for (const QString& keyword : IndexEntries(help)) {
    SCOPED_TRACE(keyword.toStdString());
    const QList<QHelpLink> documents = engine.documentsForKeyword(keyword);
    // ASSERT stops at the first index keyword that leads to no document at all.
    ASSERT_FALSE(documents.isEmpty());
    for (const QHelpLink& document : documents) EXPECT_TRUE(LeadsToAPage(engine, document.url));
  }
}

TEST_F(HelpEngineTest, HelpOnHelpShowsThePageOnUsingTheHelpWindow) {
  ASSERT_TRUE(Request(HELP_HELPONHELP));
  THelpWindow& help = Window();
  ASSERT_TRUE(WaitForModels(help));
  EXPECT_EQ(Shown(help), QStringLiteral("How to Use Help"));
  EXPECT_EQ(CurrentContentsEntry(help), QStringLiteral("How to Use Help"));
  EXPECT_TRUE(help.Browser()->toPlainText().contains(QStringLiteral("Index")));
}

TEST_F(HelpEngineTest, RequestsThatCannotBeServedAnswerFalseAndComplainInTheHelpWindow) {
  struct TCase {
    const char* what;
    QString helpFile;
    unsigned command;
    QString data;
    QStringList complaint;  // words the help window shows; empty: no window at all
  };
  // A command value the engine does not handle answers false and opens no window. Every other case
  // answers false and shows a window naming what failed.
  const TCase cases[] = {
      {"unknown command", CollectionPath(), 0x0009, QString(), {}},
      {"unknown context string",
       CollectionPath(),
       HELP_COMMAND,
       QStringLiteral("JumpID(\"\",\"Help_Password9\")"),
       {QStringLiteral("Help_Password9"), QStringLiteral("does not exist")}},
      {"not a jump macro",
       CollectionPath(),
       HELP_COMMAND,
       QStringLiteral("CloseWindow(\"main\")"),
       {QStringLiteral("CloseWindow"), QStringLiteral("cannot be carried out")}},
      {"missing help file, contents",
       QStringLiteral("NOSUCH.HLP"),
       HELP_CONTENTS,
       QString(),
       {QStringLiteral("NOSUCH.HLP"), QStringLiteral("cannot be found")}},
      {"missing help file, index",
       QStringLiteral("NOSUCH.HLP"),
       HELP_PARTIALKEY,
       QString(),
       {QStringLiteral("NOSUCH.HLP"), QStringLiteral("cannot be found")}},
      {"missing help file, jump",
       QStringLiteral("/nonexistent/SHS.HLP"),
       HELP_COMMAND,
       QStringLiteral("JumpID(\"\",\"Help_Password1\")"),
       {QStringLiteral("SHS.HLP"), QStringLiteral("cannot be found")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Closing first makes the window checked below belong to this case alone. Otherwise a window
    // left over from an earlier case would pass the non-null check.
    engine.CloseWindow();
    EXPECT_FALSE(engine.Request(nullptr, c.helpFile, c.command, c.data));
    THelpWindow* help = engine.Window();
    if (c.complaint.isEmpty()) {
      EXPECT_EQ(help, nullptr);
      continue;
    }
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    for (const QString& word : c.complaint)
      EXPECT_TRUE(help->Browser()->toPlainText().contains(word))
          << help->Browser()->toPlainText().toStdString();
  }

  // After a missing file, a request for the real one opens it.
  EXPECT_TRUE(Request(HELP_CONTENTS));
  EXPECT_EQ(Shown(Window()), QStringLiteral("Shroudscript Help"));
}

TEST(HelpWindowLifetime, CloseWindowFreesTheWindowAndTheNextRequestOpensANewOne) {
  THelpEngine engine;
  ASSERT_TRUE(engine.Request(nullptr, CollectionPath(), HELP_CONTENTS, QString()));
  // A QPointer clears itself when the window is destroyed. Being null right after CloseWindow,
  // with no event processed in between, shows the window is deleted at once rather than only
  // hidden or queued for deletion.
  QPointer<THelpWindow> first = engine.Window();
  ASSERT_NE(first, nullptr);
  engine.CloseWindow();
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(engine.Window(), nullptr);
  // A second close with no window open must be harmless.
  engine.CloseWindow();  // nothing open: nothing to do

  // Closed by the user, the window is only hidden; the next request shows it again.
  ASSERT_TRUE(engine.Request(nullptr, CollectionPath(), HELP_CONTENTS, QString()));
  THelpWindow* help = engine.Window();
  ASSERT_NE(help, nullptr);
  // Waits until the window is active so that the Escape key reaches it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  QTest::keyClick(help->Browser(), Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());
  ASSERT_TRUE(engine.Request(nullptr, CollectionPath(), HELP_HELPONHELP, QString()));
  // The same pointer after Escape shows the user's close only hid the window; it was not deleted.
  EXPECT_EQ(engine.Window(), help);
  EXPECT_TRUE(help->isVisible());

  // The engine's end frees its window.
  QPointer<THelpWindow> last;
  {
    THelpEngine ending;
    ASSERT_TRUE(ending.Request(nullptr, CollectionPath(), HELP_CONTENTS, QString()));
    last = ending.Window();
    ASSERT_NE(last, nullptr);
  }
  // The inner engine's scope has ended, and its window's QPointer is now null.
  EXPECT_EQ(last, nullptr);
}

TEST(HelpWindowLifetime, TheEndOfTheEventLoopClosesTheHelpWindow) {
  THelpEngine engine;
  ASSERT_TRUE(engine.Request(nullptr, CollectionPath(), HELP_CONTENTS, QString()));
  QPointer<THelpWindow> help = engine.Window();
  ASSERT_NE(help, nullptr);
  // Exit and the main window's close box both end the event loop, and that alone ends the
  // program: the open help window neither keeps the loop running nor outlives it.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
  // After ten seconds the guard exits the loop with 1. A loop that ignores the quit then fails the
  // exec check instead of hanging the run.
  guard.start(10000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  // Both pointers being null once exec has returned shows the end of the loop destroyed the help
  // window and cleared the engine's record of it.
  EXPECT_EQ(help, nullptr);
  EXPECT_EQ(engine.Window(), nullptr);
}

}  // namespace
}  // namespace shs::ui
