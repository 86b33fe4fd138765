// What the help tests share: the help collection that the build makes, reading what the help
// window shows, and a help engine behind the scripted exchange (with a main window when a test
// makes one).
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QTreeView>
#include <stdexcept>

#include "WindowFixture.h"
#include "tests/support/ScriptedUserExchange.h"
#include "ui/platform/Help.h"
#include "ui/widgets/HelpWindow.h"

namespace shs::ui::test {

// The help collection of this build.
inline QString CollectionPath() {
  const QByteArray binary = qgetenv("SHS_BINARY_DIR");
  const QString root =
      binary.isEmpty() ? QStringLiteral(SHS_TEST_BINARY_DIR) : QString::fromLocal8Bit(binary);
  return root + QStringLiteral("/help/shs.qhc");
}

// The contents and index models fill in worker threads after the collection is opened.
inline ::testing::AssertionResult WaitForModels(THelpWindow& help) {
  if (!help.ContentsReady()) {
    QSignalSpy spy(&help, &THelpWindow::contentsReady);
    spy.wait(15000);
  }
  if (!help.IndexReady()) {
    QSignalSpy spy(&help, &THelpWindow::indexReady);
    spy.wait(15000);
  }
  if (!help.ContentsReady() || !help.IndexReady())
    return ::testing::AssertionFailure() << "models not created";
  return ::testing::AssertionSuccess();
}

// The title of the page the help window shows.
inline QString Shown(const THelpWindow& help) { return help.Browser()->documentTitle(); }

inline QString CurrentContentsEntry(const THelpWindow& help) {
  return help.ContentsView()->currentIndex().data().toString();
}

// A help engine for the built collection, and a scripted exchange that passes it every help
// request it is not told to answer. Nothing but help may be asked of the exchange (the
// clipboard query and the busy cursor aside). A test that needs the main window makes it
// with MakeWindow.
class HelpEngineTest : public WindowTest {
 protected:
  HelpEngineTest() : WindowTest(kWindowLater) { exchange.helpEngine = &engine; }

  void SetUp() override { ASSERT_TRUE(QFile::exists(CollectionPath())) << CollectionPath().toStdString(); }

  void TearDown() override {
    // The main window goes before what it asked is checked, and before the engine.
    window.reset();
    using K = TExchangeRecord::TKind;
    for (const TExchangeRecord& record : exchange.Records()) {
      EXPECT_TRUE(record.kind == K::Help || record.kind == K::Clipboard || record.kind == K::Busy)
          << "asked besides help: " << exchange.Trace().join(u'|').toStdString();
    }
  }

  // Sends one request for the built help collection.
  bool Request(unsigned command, const QString& data = QString()) {
    return engine.Request(nullptr, CollectionPath(), command, data);
  }

  THelpWindow& Window() {
    THelpWindow* help = engine.Window();
    if (help == nullptr) throw std::runtime_error("no help window");
    return *help;
  }

  // Its help window goes with it at the end of each test.
  THelpEngine engine;
};

}  // namespace shs::ui::test
