// The progress box of the program's own exchange, over work on a thread of its own: it comes up
// at once, takes every key (only Escape and Cancel end it), and closes by itself when the work
// ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "tests/support/ModalAnswers.h"
#include "ui/platform/QtUserExchange.h"
#include "ui/widgets/ProgressBox.h"

namespace shs::ui {
namespace {

// Work that runs until the test opens its gate.
class TGatedWork {
 public:
  TGatedWork()
      : fThread(QThread::create([this] {
          std::unique_lock lock(fMutex);
          fChanged.wait(lock, [this] { return fOpen; });
        })) {
    fThread->start();
  }
  ~TGatedWork() {
    Open();
    fThread->wait();
  }
  void Open() {
    {
      std::lock_guard lock(fMutex);
      fOpen = true;
    }
    fChanged.notify_all();
  }
  QThread& Thread() { return *fThread; }

 private:
  std::mutex fMutex;
  std::condition_variable fChanged;
  bool fOpen = false;
  std::unique_ptr<QThread> fThread;
};

// Runs `act` on the progress box as soon as it is up.
void WhenTheBoxIsUp(std::function<void(TProgressBox&)> act) {
  test_support::WhenModal<TProgressBox>([act](TProgressBox* box) { act(*box); });
}

// Counts the showings of progress boxes while it lives.
class TBoxShowings : public QObject {
 public:
  TBoxShowings() { qApp->installEventFilter(this); }
  ~TBoxShowings() override { qApp->removeEventFilter(this); }
  int Count() const { return fCount; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<TProgressBox*>(watched)) ++fCount;
    return false;
  }

 private:
  int fCount = 0;
};

TEST(ProgressBox, ShowsItsTextAndNamesItsControls) {
  TProgressBox box(QStringLiteral("Checking the phrase..."));
  EXPECT_EQ(box.Label()->text(), "Checking the phrase...");
  EXPECT_EQ(box.Bar()->minimum(), 0);
  EXPECT_EQ(box.Bar()->maximum(), 0);                  // an endless bar: the end is not known
  EXPECT_EQ(box.Bar()->accessibleName(), "Progress");  // the label says the text
  EXPECT_EQ(box.CancelButton()->text(), "Cancel");
  EXPECT_FALSE(box.CancelButton()->isDefault());
  EXPECT_FALSE(box.CancelButton()->autoDefault());
  EXPECT_EQ(box.CancelButton()->focusPolicy(), Qt::NoFocus);  // the mouse's; Escape is the keys'
}

TEST(ProgressBox, KeysTypedMeanwhileDoNothingAndTheBoxClosesWhenTheWorkEnds) {
  TQtUserExchange exchange;
  TGatedWork work;
  bool stillUpAfterKeys = false;
  bool boxHadTheFocus = true;
  WhenTheBoxIsUp([&](TProgressBox& box) {
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    // Each key goes where the focus is, as a person's keyboard sends it.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier},  {Qt::Key_Enter, Qt::NoModifier}, {Qt::Key_Z, Qt::NoModifier},
        {Qt::Key_Space, Qt::NoModifier},   {Qt::Key_Tab, Qt::NoModifier},   {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_Backtab, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_E, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : keys) {
      QWidget* focused = QApplication::focusWidget();
      boxHadTheFocus = boxHadTheFocus && focused == &box;
      if (focused) QTest::keyClick(focused, key, modifiers);
    }
    stillUpAfterKeys = box.isVisible() && QApplication::activeModalWidget() == &box;
    work.Open();
  });
  EXPECT_TRUE(exchange.AwaitWork(nullptr, QStringLiteral("Encrypting..."), work.Thread()));
  EXPECT_TRUE(boxHadTheFocus);
  EXPECT_TRUE(stillUpAfterKeys);
  EXPECT_TRUE(work.Thread().isFinished());
}

TEST(ProgressBox, EscapeAndCancelStopTheWaitWhileTheWorkGoesOn) {
  const std::function<void(TProgressBox&)> ways[] = {
      [](TProgressBox& box) {
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      },
      [](TProgressBox& box) { QTest::mouseClick(box.CancelButton(), Qt::LeftButton); },
      [](TProgressBox& box) { box.close(); },  // the close box
  };
  for (const auto& way : ways) {
    TQtUserExchange exchange;
    TGatedWork work;
    WhenTheBoxIsUp(way);
    EXPECT_FALSE(exchange.AwaitWork(nullptr, QStringLiteral("Checking the phrase..."), work.Thread()));
    EXPECT_FALSE(work.Thread().isFinished());
  }
}

TEST(ProgressBox, WorkAlreadyDoneShowsNoBox) {
  TQtUserExchange exchange;
  std::unique_ptr<QThread> done(QThread::create([] {}));
  done->start();
  done->wait();
  const TBoxShowings showings;
  EXPECT_TRUE(exchange.AwaitWork(nullptr, QStringLiteral("Encrypting..."), *done));
  EXPECT_EQ(showings.Count(), 0);
}

}  // namespace
}  // namespace shs::ui
