// The help requests and the help window: what each request shows, what it answers, and the
// contents-then-jump order of ShowHelpTopic.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <deque>
#include <vector>

#include "tests/support/Named.h"
#include "ui/Help.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/widgets/CTextEdit.h"
#include "ui/widgets/HelpWindow.h"

namespace shs::ui {
namespace {

using test_support::Named;

// Resolves the built help collection: a non-empty SHS_BINARY_DIR environment variable wins,
// otherwise the build-time SHS_TEST_BINARY_DIR is used, and "/help/shs.qhc" is appended to either,
// so a root of "/b" gives "/b/help/shs.qhc". The engine-backed tests and the SHS.HLP mapping in
// THelpExchange all rely on this one path.
QString CollectionPath() {
  const QByteArray binary = qgetenv("SHS_BINARY_DIR");
  const QString root =
      binary.isEmpty() ? QStringLiteral(SHS_TEST_BINARY_DIR) : QString::fromLocal8Bit(binary);
  return root + QStringLiteral("/help/shs.qhc");
}

// An exchange whose WinHelp records every request and answers from a queue, or passes the
// request to `engine` with the program's help file name mapped to the built collection.
// Nothing else may be asked of it.
class THelpExchange : public TUserExchange {
 public:
  // One WinHelp call as it arrived. The calls are kept in order, so tests can check both which
  // commands came and their sequence.
  struct TRequest {
    QWidget* owner;
    QString helpFile;
    unsigned command;
    QString data;
  };

  // A request is appended on every call, whether the queue, the engine or neither answers it.
  // Tests that reuse one exchange clear it between cases.
  std::vector<TRequest> requests;
  std::deque<bool> answers;  // used while not empty
  // Optional. Without it, any request beyond the scripted answers fails the test.
  THelpEngine* engine = nullptr;

  // Recording comes first, so even a failing request is counted. A queued answer then takes
  // precedence over the engine: answers {true, false} serve the first two requests, and only the
  // third reaches the engine.
  bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, const QString& data) override {
    requests.push_back({owner, helpFile, command, data});
    if (!answers.empty()) {
      const bool answer = answers.front();
      answers.pop_front();
      return answer;
    }
    // Only the exact name "SHS.HLP" is rewritten to the built collection. Any other name,
    // including a path that ends in SHS.HLP, goes to the engine unchanged.
    if (engine != nullptr)
      return engine->Request(owner, helpFile == QLatin1String("SHS.HLP") ? CollectionPath() : helpFile,
                             command, data);
    // Returning false after the failure is reported lets the caller's refusal path run, so the
    // test can go on checking.
    ADD_FAILURE() << "unscripted help request";
    return false;
  }

  // This override and the ones below turn any sound, message box, error box or dialog into a test
  // failure, which catches a help request that falls back to other UI. The ones that must answer
  // give the cancelling result.
  void MessageBeep(int code) override { ADD_FAILURE() << "sound " << code; }
  int MessageDlg(const QString& text, TMsgKind, unsigned) override {
    ADD_FAILURE() << "message box: " << text.toStdString();
    return mrCancel;
  }
  void ShowGeneralError(const QString& message) override {
    ADD_FAILURE() << "error box: " << message.toStdString();
  }
  int ExecModal(QDialog&) override {
    ADD_FAILURE() << "modal dialog";
    return mrCancel;
  }
  TFileDialogResult ExecFileDialog(QWidget*, const TFileDialogRequest&) override {
    ADD_FAILURE() << "file dialog";
    return {};
  }
  bool ExecFontDialog(QWidget*, QFont&) override {
    ADD_FAILURE() << "font dialog";
    return false;
  }
  bool ExecColorDialog(QWidget*, QColor&) override {
    ADD_FAILURE() << "colour dialog";
    return false;
  }
  // These two are the only allowed calls besides WinHelp: there is never clipboard text, and the
  // busy cursor is ignored.
  bool ClipboardHasText() override { return false; }
  void SetBusyCursor(bool) override {}
};

// The contents and index models fill in worker threads after the collection is opened.
::testing::AssertionResult WaitForModels(THelpWindow& window) {
  // The ready flag is checked before any spy is made, because a signal emitted before the spy
  // existed is never seen and the wait would run its full 15000 ms. Each model waits separately,
  // so the worst case is 30 seconds.
  if (!window.ContentsReady()) {
    QSignalSpy spy(&window, &THelpWindow::contentsReady);
    spy.wait(15000);
  }
  if (!window.IndexReady()) {
    QSignalSpy spy(&window, &THelpWindow::indexReady);
    spy.wait(15000);
  }
  // The flags decide the outcome, not the spies. A signal that came between the check and the
  // spy's creation still ends in success, only later.
  if (!window.ContentsReady() || !window.IndexReady())
    return ::testing::AssertionFailure() << "models not created";
  return ::testing::AssertionSuccess();
}

// Reads column 0 of whatever model the index view shows, row by row. After filtering, it returns
// only the rows the filter leaves, in display order.
QStringList IndexEntries(const THelpWindow& window) {
  QStringList entries;
  const QAbstractItemModel* model = window.IndexView()->model();
  for (int row = 0; row < model->rowCount(); ++row) entries << model->index(row, 0).data().toString();
  return entries;
}

// The browser's document title, which is the page's HTML title, identifies the topic on show.
QString Shown(const THelpWindow& window) { return window.Browser()->documentTitle(); }

// The entry selected in the contents tree. It lets tests check that the tree follows the page
// shown.
QString CurrentContentsEntry(const THelpWindow& window) {
  return window.ContentsView()->currentIndex().data().toString();
}

class HelpEngineTest : public ::testing::Test {
 protected:
  // Every fixture test stops here, with the path printed, when the collection was not built.
  // Otherwise each request would fail with no hint of why.
  void SetUp() override { ASSERT_TRUE(QFile::exists(CollectionPath())) << CollectionPath().toStdString(); }

  // Sends one request for the built help collection.
  bool Request(unsigned command, const QString& data = QString()) {
    // No owner is passed, because tests that use this helper check no ownership.
    return engine.Request(nullptr, CollectionPath(), command, data);
  }

  // Throws rather than returning null, so a test that expected a window ends with a reported
  // exception instead of dereferencing null.
  THelpWindow& Window() {
    THelpWindow* window = engine.Window();
    if (window == nullptr) throw std::runtime_error("no help window");
    return *window;
  }

  // Its help window goes with it at the end of each test.
  THelpEngine engine;
};

TEST_F(HelpEngineTest, ContentsOpensASeparateWindowAtTheContentsPage) {
  // Even with an owner given, the window must end up without a parent.
  QWidget owner;
  ASSERT_TRUE(engine.Request(&owner, CollectionPath(), HELP_CONTENTS, QString()));
  THelpWindow& window = Window();
  ASSERT_TRUE(WaitForModels(window));

  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.parentWidget(), nullptr) << "the help window belongs to none of our windows";
  EXPECT_FALSE(window.testAttribute(Qt::WA_QuitOnClose)) << "it must never keep the program running";
  EXPECT_EQ(Shown(window), QStringLiteral("Shroudscript Help"));
  EXPECT_EQ(window.Browser()->source().fileName(), QStringLiteral("index.html"));
  // Index 0 is the contents tab. The partial-key test expects the index tab instead.
  EXPECT_EQ(window.Tabs()->currentIndex(), 0);
  EXPECT_EQ(CurrentContentsEntry(window), QStringLiteral("Shroudscript Help"));
  EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("How safe is the encryption?")));

  // A second request reuses the window, which stayed open.
  ASSERT_TRUE(Request(HELP_HELPONHELP));
  // The same pointer shows the engine kept its window rather than making a new one.
  EXPECT_EQ(engine.Window(), &window);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(HelpEngineTest, TheContentsShowEveryTopicTitleInFull) {
  ASSERT_TRUE(Request(HELP_CONTENTS));
  THelpWindow& window = Window();
  ASSERT_TRUE(WaitForModels(window));
  QTreeView* view = window.ContentsView();
  // Expanding everything lays out every nested entry, so visualRect returns real geometry.
  // processEvents lets that layout happen before anything is measured.
  view->expandAll();
  QCoreApplication::processEvents();
  // The part of the list that is on screen, inside the pane and the window.
  const QRect visible = view->viewport()->visibleRegion().boundingRect();
  QStringList titles;
  // Breadth-first walk from the invisible root index. Each entry is queued after it is checked, so
  // its children come later.
  QList<QModelIndex> pending{QModelIndex()};
  while (!pending.isEmpty()) {
    const QModelIndex parent = pending.takeFirst();
    for (int row = 0; row < view->model()->rowCount(parent); ++row) {
      const QModelIndex entry = view->model()->index(row, 0, parent);
      const QString title = entry.data().toString();
      titles << title;
      // Wide enough for the whole title, and where the pane shows it without scrolling sideways.
      const QRect shown = view->visualRect(entry);
      // sizeHintForIndex is the width the full text needs. A narrower rectangle would cut the
      // title short.
      EXPECT_GE(shown.width(), view->sizeHintForIndex(entry).width()) << title.toStdString();
      EXPECT_GE(shown.left(), visible.left()) << title.toStdString();
      EXPECT_LE(shown.right(), visible.right()) << title.toStdString();
      pending.append(entry);
    }
  }
  EXPECT_TRUE(titles.contains(QStringLiteral("Messages and what to do about them")));
  EXPECT_TRUE(titles.contains(QStringLiteral("Entering the phrase of a protected text")));
}

// Partial key with empty data should select the index tab, show the whole keyword list and clear
// the filter field.
TEST_F(HelpEngineTest, PartialKeyWithoutKeywordOpensTheIndexWithAnEmptyEntryThatFiltersAsYouType) {
  ASSERT_TRUE(Request(HELP_PARTIALKEY));
  THelpWindow& window = Window();
  ASSERT_TRUE(WaitForModels(window));

  // The index view sits on a tab page. Comparing its parent to the current page checks which tab
  // is selected.
  EXPECT_EQ(window.Tabs()->currentWidget(), window.IndexView()->parentWidget());
  EXPECT_EQ(window.IndexFilter()->text(), QString());
  const QStringList all = IndexEntries(window);
  for (const char* keyword :
       {"encrypting", "decrypting", "phrase, forgotten", "security", "SHS.INI", "Word Wrap",
        "strong encryption", "Encrypt Strongly", "Argon2id", "passphrase, strong", "quoted block"})
    EXPECT_TRUE(all.contains(QLatin1String(keyword))) << keyword;

  // keyClicks sends one key at a time, so the filter runs after each one. Typing upper-case "PHR"
  // and matching lower-case "phr" shows the filter ignores case.
  QTest::keyClicks(window.IndexFilter(), QStringLiteral("PHR"));
  const QStringList filtered = IndexEntries(window);
  ASSERT_FALSE(filtered.isEmpty());
  // Strictly fewer entries proves the list was narrowed, not just reordered.
  EXPECT_LT(filtered.size(), all.size());
  for (const QString& entry : filtered)
    EXPECT_TRUE(entry.contains(QLatin1String("phr"), Qt::CaseInsensitive)) << entry.toStdString();
  EXPECT_TRUE(filtered.contains(QStringLiteral("phrase, forgotten")));

  // Down moves the selection from the field; Enter opens the selected keyword's topic.
  const QModelIndex before = window.IndexView()->currentIndex();
  QTest::keyClick(window.IndexFilter(), Qt::Key_Down);
  EXPECT_EQ(window.IndexView()->currentIndex().row(), before.row() + 1);
  // The loop ends only because the entry was found in the filtered list above; Down never moves
  // past the last row.
  while (window.IndexView()->currentIndex().data().toString() != QLatin1String("phrase, forgotten"))
    QTest::keyClick(window.IndexFilter(), Qt::Key_Down);
  QTest::keyClick(window.IndexFilter(), Qt::Key_Return);
  EXPECT_EQ(Shown(window), QStringLiteral("The phrase, and what happens if you forget it"));

  // The next search starts with an empty entry and the whole list again.
  ASSERT_TRUE(Request(HELP_PARTIALKEY));
  EXPECT_EQ(window.IndexFilter()->text(), QString());
  EXPECT_EQ(IndexEntries(window), all);
}

// The page an address names, and whether it holds the anchor of the address's fragment.
::testing::AssertionResult LeadsToAPage(const QHelpEngineCore& engine, const QUrl& url) {
  // The fragment is stripped because fileData looks up whole files. The fragment is then searched
  // for in the raw bytes as a name= or id= attribute: "page.html#top" passes if the page holds
  // name="top" or id="top". An address without a fragment needs only the page.
  QUrl page = url;
  page.setFragment(QString());
  const QByteArray data = engine.fileData(page);
  // Empty data counts as no page, so an existing but empty file would also fail here.
  if (data.isEmpty()) return ::testing::AssertionFailure() << "no page " << page.toString().toStdString();
  const QString fragment = url.fragment();
  if (!fragment.isEmpty() && !data.contains(QStringLiteral("name=\"%1\"").arg(fragment).toUtf8()) &&
      !data.contains(QStringLiteral("id=\"%1\"").arg(fragment).toUtf8()))
    return ::testing::AssertionFailure() << "no anchor " << url.toString().toStdString();
  return ::testing::AssertionSuccess();
}

// Depth-first and pre-order: each item's URL comes before its children's. An index without a
// content item adds nothing but is still descended into.
void CollectContents(const QHelpContentModel& model, const QModelIndex& parent, QList<QUrl>& urls) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (const QHelpContentItem* item = model.contentItemAt(index)) urls << item->url();
    CollectContents(model, index, urls);
  }
}

TEST_F(HelpEngineTest, EveryPageIsInTheContentsAndEveryLinkAndKeywordLeadsToAPageAndAnchorThatExist) {
  ASSERT_TRUE(Request(HELP_CONTENTS));
  THelpWindow& window = Window();
  ASSERT_TRUE(WaitForModels(window));
  // The window's own QHelpEngine is used, so the checks see exactly the documentation the window
  // shows.
  QHelpEngine& engine = *window.Engine();

  QList<QUrl> contents;
  CollectContents(*engine.contentModel(), QModelIndex(), contents);
  QSet<QString> pagesInContents;
  for (const QUrl& url : contents) {
    EXPECT_TRUE(LeadsToAPage(engine, url));
    // Stored as strings without the fragment, so a page listed only by an anchor still counts as
    // being in the contents.
    pagesInContents.insert(url.adjusted(QUrl::RemoveFragment).toString());
  }

  // Every html file in the help's namespace, with no filter attributes applied.
  const QList<QUrl> pages =
      engine.files(QStringLiteral("shroudscript.help"), QString(), QStringLiteral("html"));
  ASSERT_FALSE(pages.isEmpty());
  // Captures each double-quoted href value. Single-quoted or unquoted links are not matched.
  const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
  for (const QUrl& page : pages) {
    SCOPED_TRACE(page.fileName().toStdString());
    EXPECT_TRUE(pagesInContents.contains(page.toString())) << "a page that the contents do not show";
    const QString html = QString::fromUtf8(engine.fileData(page));
    for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
      // Resolving against the page turns relative links such as "other.html#x" into addresses in
      // the collection's own scheme. A different scheme, such as http, means the link leaves the
      // help.
      const QUrl target = page.resolved(QUrl(match.captured(1)));
      EXPECT_EQ(target.scheme(), page.scheme())
          << "a link out of the help: " << match.captured(1).toStdString();
      EXPECT_TRUE(LeadsToAPage(engine, target)) << match.captured(1).toStdString();
    }
  }

  for (const QString& keyword : IndexEntries(window)) {
    SCOPED_TRACE(keyword.toStdString());
    const QList<QHelpLink> documents = engine.documentsForKeyword(keyword);
    // Every index keyword must name at least one document. ASSERT stops at the first keyword that
    // names none.
    ASSERT_FALSE(documents.isEmpty());
    for (const QHelpLink& document : documents) EXPECT_TRUE(LeadsToAPage(engine, document.url));
  }
}

TEST_F(HelpEngineTest, HelpOnHelpShowsThePageOnUsingTheHelpWindow) {
  ASSERT_TRUE(Request(HELP_HELPONHELP));
  THelpWindow& window = Window();
  ASSERT_TRUE(WaitForModels(window));
  EXPECT_EQ(Shown(window), QStringLiteral("How to Use Help"));
  EXPECT_EQ(CurrentContentsEntry(window), QStringLiteral("How to Use Help"));
  // The page on using help is expected to mention the Index tab.
  EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("Index")));
}

TEST_F(HelpEngineTest, ShowHelpTopicShowsEachContextStringsTopicOverTheContents) {
  struct TCase {
    const char* topic;
    const char* title;
    const char* prompt;  // the question the topic explains
  };
  const TCase cases[] = {
      {"Help_Password1", "Giving a phrase", "Enter a phrase to password-protect (if desired):"},
      {"Help_Password1", "Giving a phrase", "Enter a phrase for strong encryption:"},
      {"Help_Password2", "Entering the phrase of a protected text", "This text is password-protected."},
      {"Help_Password3", "Confirming the phrase", "Re-enter phrase to confirm:"},
  };
  // Each case gets a fresh exchange, so its requests hold only this call's two. The engine and its
  // window carry over between cases.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.topic);
    THelpExchange exchange;
    exchange.engine = &engine;
    QWidget owner;
    // The exchange maps "SHS.HLP" to the built collection before the engine sees it.
    EXPECT_TRUE(ShowHelpTopic(exchange, &owner, QStringLiteral("SHS.HLP"), QLatin1String(c.topic)));

    ASSERT_EQ(exchange.requests.size(), 2u);
    EXPECT_EQ(exchange.requests[0].command, unsigned{HELP_CONTENTS});
    EXPECT_EQ(exchange.requests[1].command, unsigned{HELP_COMMAND});
    // The macro has an empty first argument and the quoted topic: Help_Password1 gives
    // JumpID("","Help_Password1").
    EXPECT_EQ(exchange.requests[1].data, QStringLiteral("JumpID(\"\",\"%1\")").arg(QLatin1String(c.topic)));
    EXPECT_EQ(exchange.requests[1].owner, &owner);

    THelpWindow& window = Window();
    ASSERT_TRUE(WaitForModels(window));
    EXPECT_EQ(Shown(window), QLatin1String(c.title));
    EXPECT_TRUE(window.Browser()->toPlainText().contains(QLatin1String(c.prompt)));
    EXPECT_EQ(CurrentContentsEntry(window), QLatin1String(c.title));
    // The topic lies over the contents: Back returns to the contents page.
    ASSERT_TRUE(window.Browser()->isBackwardAvailable());
    window.Browser()->backward();
    EXPECT_EQ(Shown(window), QStringLiteral("Shroudscript Help"));
  }
}

TEST_F(HelpEngineTest, RequestsThatCannotBeServedAnswerFalseAndComplainInTheHelpWindow) {
  struct TCase {
    const char* what;
    QString helpFile;
    unsigned command;
    QString data;
    QStringList complaint;  // words the help window shows; empty: no window at all
  };
  // Only the unknown-command case expects no window at all. All the others must show their
  // complaint in the help window.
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
    // The window is closed before each case, so any window found afterwards came from this request
    // alone. A case that expects none is not misled by an earlier window.
    engine.CloseWindow();
    // Every case must answer false, whether or not it shows a complaint.
    EXPECT_FALSE(engine.Request(nullptr, c.helpFile, c.command, c.data));
    THelpWindow* window = engine.Window();
    if (c.complaint.isEmpty()) {
      EXPECT_EQ(window, nullptr);
      continue;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    for (const QString& word : c.complaint)
      EXPECT_TRUE(window->Browser()->toPlainText().contains(word))
          << window->Browser()->toPlainText().toStdString();
  }

  // After a missing file, a request for the real one opens it.
  EXPECT_TRUE(Request(HELP_CONTENTS));
  EXPECT_EQ(Shown(Window()), QStringLiteral("Shroudscript Help"));
}

TEST(HelpMenu, EachCommandAsksForTheApplicationsHelpFileOwnedByTheMainWindow) {
  THelpExchange exchange;
  // The main window uses an exchange without an engine, so each request can only be answered from
  // the queue.
  Tfrm_CText window(exchange);
  struct TCase {
    QAction* item;
    unsigned command;
  };
  const TCase cases[] = {
      {Named<QAction>(window, "Contents1"), HELP_CONTENTS},
      {Named<QAction>(window, "SearchforHelpOn1"), HELP_PARTIALKEY},
      {Named<QAction>(window, "HowtoUseHelp1"), HELP_HELPONHELP},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.item->objectName().toStdString());
    exchange.requests.clear();
    exchange.answers = {false};  // a refused request shows nothing of ours
    c.item->trigger();
    ASSERT_EQ(exchange.requests.size(), 1u);
    // The owner is the main window itself, not null.
    EXPECT_EQ(exchange.requests[0].owner, &window);
    EXPECT_EQ(exchange.requests[0].helpFile, QStringLiteral("SHS.HLP"));
    EXPECT_EQ(exchange.requests[0].command, c.command);
    EXPECT_EQ(exchange.requests[0].data, QString());
  }
}

TEST_F(HelpEngineTest, F1InTheEditorOpensTheContents) {
  THelpExchange exchange;
  exchange.engine = &engine;
  Tfrm_CText window(exchange);
  window.show();
  window.activateWindow();
  // The window must be active so the F1 key press reaches the focused editor.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(Named<TCTextEdit>(window, "txt_CText"), Qt::Key_F1);
  ASSERT_EQ(exchange.requests.size(), 1u);
  EXPECT_EQ(exchange.requests[0].command, unsigned{HELP_CONTENTS});
  EXPECT_EQ(Shown(Window()), QStringLiteral("Shroudscript Help"));
}

// Follows whether a window is blocked by a modal dialog.
class TBlockWatch : public QObject {
 public:
  // True from a WindowBlocked event until the next WindowUnblocked event delivered to the watched
  // object.
  bool blocked = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) blocked = true;
    if (event->type() == QEvent::WindowUnblocked) blocked = false;
    // Passing the event on leaves the watched window's handling unchanged. The filter only
    // observes.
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
  THelpExchange exchange;
  exchange.engine = &engine;
  Tfrm_CText window(exchange);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The help window is opened first, so the watch is installed on it before any dialog appears.
  ASSERT_TRUE(Request(HELP_CONTENTS));
  TBlockWatch watch;
  Window().installEventFilter(&watch);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.prompt);
    // A new dialog for each case, parented to the main window and destroyed at the end of the
    // iteration.
    Tfrm_PWord dialog(exchange, &window);
    dialog.lab_PWord->setText(QLatin1String(c.prompt));
    dialog.open();  // modal to the main window only, as the commands show it
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Typing "abc" and later finding "ABC" shows the field stores upper case. What matters is that
    // the help press leaves that text unchanged.
    QTest::keyClicks(dialog.txt_PWord, QStringLiteral("abc"));

    QTest::mouseClick(dialog.HelpBtn, Qt::LeftButton);
    THelpWindow& help = Window();
    ASSERT_TRUE(WaitForModels(help));
    EXPECT_EQ(Shown(help), QLatin1String(c.title));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txt_PWord->text(), QStringLiteral("ABC"));
    EXPECT_EQ(dialog.lab_PWord->text(), QLatin1String(c.prompt));
    // open() makes the dialog modal to its parent window only, so the parentless help window
    // should receive no WindowBlocked event.
    EXPECT_FALSE(watch.blocked) << "the help window stays usable while the dialog is up";
    // Closing the dialog before the next case keeps one dialog on screen at a time.
    dialog.reject();
  }
}

TEST(ShowHelpTopic, SendsTheJumpOnlyWhenTheContentsRequestIsAccepted) {
  struct TCase {
    const char* what;
    std::deque<bool> answers;
    std::size_t requests;
    bool result;
  };
  // A refused contents request still gives true, with no jump sent. When the jump is sent, its
  // answer becomes the result.
  const TCase cases[] = {
      {"contents refused: no jump, true as if nothing had been asked", {false}, 1, true},
      {"both accepted", {true, true}, 2, true},
      {"jump refused: its answer is the result", {true, false}, 2, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    THelpExchange exchange;
    // The answers are copied in, so each case starts with its own script and consumes it.
    exchange.answers = c.answers;
    QWidget owner;
    EXPECT_EQ(ShowHelpTopic(exchange, &owner, QStringLiteral("SHS.HLP"), QStringLiteral("Help_Password2")),
              c.result);
    ASSERT_EQ(exchange.requests.size(), c.requests);
    EXPECT_EQ(exchange.requests[0].owner, &owner);
    EXPECT_EQ(exchange.requests[0].helpFile, QStringLiteral("SHS.HLP"));
    EXPECT_EQ(exchange.requests[0].command, unsigned{HELP_CONTENTS});
    EXPECT_EQ(exchange.requests[0].data, QString());
    // The jump's owner is not checked here; the engine-backed topic test checks it.
    if (c.requests == 2) {
      EXPECT_EQ(exchange.requests[1].helpFile, QStringLiteral("SHS.HLP"));
      EXPECT_EQ(exchange.requests[1].command, unsigned{HELP_COMMAND});
      EXPECT_EQ(exchange.requests[1].data, QStringLiteral("JumpID(\"\",\"Help_Password2\")"));
    }
  }
}

TEST(ShowHelpTopic, CutsTheMacroTo255Characters) {
  THelpExchange exchange;
  exchange.answers = {true, true};
  // 300 characters, well over the limit.
  const QString topic(300, QLatin1Char('x'));
  ShowHelpTopic(exchange, nullptr, QStringLiteral("SHS.HLP"), topic);
  ASSERT_EQ(exchange.requests.size(), 2u);
  // The prefix JumpID(""," is 11 characters, so the expected data is that prefix plus the first
  // 244 x's. No closing quote or parenthesis survives the cut.
  const QString expected = (QStringLiteral("JumpID(\"\",\"") + topic).left(255);
  EXPECT_EQ(exchange.requests[1].data, expected);
}

TEST(HelpFileLookup, ABareHelpFileNameIsLookedUpInTheHelpFoldersInOrder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString first = root.filePath(QStringLiteral("first"));
  const QString second = root.filePath(QStringLiteral("second"));
  QDir().mkpath(first);
  QDir().mkpath(second);
  // Opening for writing creates an empty file, which is enough for the lookup to find it.
  auto touch = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
  };
  // shs.qhc exists only in the second folder, while other.qhc exists in both.
  ASSERT_TRUE(touch(second + QStringLiteral("/shs.qhc")));
  ASSERT_TRUE(touch(second + QStringLiteral("/other.qhc")));
  ASSERT_TRUE(touch(first + QStringLiteral("/other.qhc")));
  const QStringList folders{first, second};

  struct TCase {
    QString helpFile;
    QString found;
  };
  // A bare name is found regardless of case, and .HLP maps to the lower-case .qhc name. The first
  // folder in the list wins. A name that includes a folder is checked only in that folder. A
  // missing or empty name gives an empty result.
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

  // The exe directory "/opt/x/bin" would give "/opt/x/bin/help" and then
  // "/opt/x/share/shroudscript/help", both cleaned. ASSERT_GE allows more folders after these two.
  const QString exeDir = QCoreApplication::applicationDirPath();
  const QStringList standard = HelpSearchFolders();
  ASSERT_GE(standard.size(), 2);
  EXPECT_EQ(standard[0], QDir::cleanPath(exeDir + QStringLiteral("/help")));
  EXPECT_EQ(standard[1], QDir::cleanPath(exeDir + QStringLiteral("/../share/shroudscript/help")));
}

TEST(HelpWindowLifetime, CloseWindowFreesTheWindowAndTheNextRequestOpensANewOne) {
  THelpEngine engine;
  ASSERT_TRUE(engine.Request(nullptr, CollectionPath(), HELP_CONTENTS, QString()));
  // A QPointer becomes null when its window is deleted, so the check after CloseWindow proves real
  // deletion.
  QPointer<THelpWindow> first = engine.Window();
  ASSERT_NE(first, nullptr);
  engine.CloseWindow();
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(engine.Window(), nullptr);
  engine.CloseWindow();  // nothing open: nothing to do

  // Closed by the user, the window is only hidden; the next request shows it again.
  ASSERT_TRUE(engine.Request(nullptr, CollectionPath(), HELP_CONTENTS, QString()));
  THelpWindow* window = engine.Window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // Escape only hides the window, and the object lives on. The next request must return the same
  // pointer and show it again.
  QTest::keyClick(window->Browser(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(engine.Request(nullptr, CollectionPath(), HELP_HELPONHELP, QString()));
  EXPECT_EQ(engine.Window(), window);
  EXPECT_TRUE(window->isVisible());

  // The engine's end frees its window.
  QPointer<THelpWindow> last;
  {
    // This engine is scoped to the block, so its destructor runs before the final check.
    THelpEngine ending;
    ASSERT_TRUE(ending.Request(nullptr, CollectionPath(), HELP_CONTENTS, QString()));
    last = ending.Window();
    ASSERT_NE(last, nullptr);
  }
  EXPECT_EQ(last, nullptr);
}

TEST(HelpWindowLifetime, TheEndOfTheEventLoopClosesTheHelpWindow) {
  THelpEngine engine;
  ASSERT_TRUE(engine.Request(nullptr, CollectionPath(), HELP_CONTENTS, QString()));
  QPointer<THelpWindow> window = engine.Window();
  ASSERT_NE(window, nullptr);
  // Exit and the main window's close box both end the event loop, and that alone ends the
  // program: the open help window neither keeps the loop running nor outlives it.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  // After 10 seconds the guard exits with code 1. A loop held open by the help window then fails
  // the exec check instead of hanging.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
  guard.start(10000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  // The window must have been deleted by the time the loop ended.
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(engine.Window(), nullptr);
}

}  // namespace
}  // namespace shs::ui
