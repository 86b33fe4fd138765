// The help window: the pages of one compiled help collection, over the Qt Help module.
//
// One top-level window with no owner among our windows, so that it stays usable while a
// dialog that is modal to the main window is up. It shows a Contents tab (the collection's
// table of contents), an Index tab (its keywords, with a field that filters them as the user
// types) and a browser for the pages. The contents pane is wide enough to show every topic
// title in full. It never keeps the program alive. The help engine (THelpEngine in
// ui/platform/Help.h) opens it, serves the help requests in it and closes it when the program ends.
#pragma once

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QListView;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace shs::ui {

// A page browser that reads qthelp:// addresses from the help engine.
class THelpBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit THelpBrowser(QWidget* parent = nullptr);
  void SetEngine(QHelpEngine* engine) { fEngine = engine; }
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  QHelpEngine* fEngine = nullptr;
};

class THelpWindow : public QWidget {
  Q_OBJECT
 public:
  // `collectionFile` empty, or a collection that cannot be opened: the window shows its
  // complaint about `helpFile` and serves nothing.
  THelpWindow(const QString& helpFile, const QString& collectionFile);
  ~THelpWindow() override;

  // The collection this window shows (empty when none could be opened).
  const QString& CollectionFile() const { return fCollectionFile; }
  bool HasHelp() const { return fEngine != nullptr; }

  // The requests. Each returns false when it cannot be served; the window then shows a
  // short complaint in its page area.
  bool ShowContents();
  bool ShowIndex(const QString& keyword);
  bool ShowHelpOnHelp();
  // Shows the topic whose context string is `contextString`.
  bool JumpToIdentifier(const QString& contextString);
  void ShowMissingHelpFile();
  // Says that the help macro `macro` cannot be carried out.
  void ShowUnknownMacro(const QString& macro);

  // Brings the window up in front, no larger than the available area of its screen and
  // inside it (centred there the first time).
  void Present();

  QHelpEngine* Engine() const { return fEngine; }
  THelpBrowser* Browser() const { return fBrowser; }
  QTabWidget* Tabs() const { return fTabs; }
  QTreeView* ContentsView() const { return fContentsView; }
  QListView* IndexView() const { return fIndexView; }
  QLineEdit* IndexFilter() const { return fIndexFilter; }
  bool ContentsReady() const { return fContentsReady; }
  bool IndexReady() const { return fIndexReady; }

 signals:
  void contentsReady();
  void indexReady();

 private:
  void BuildWidgets();
  void OpenEngine();
  void ShowPage(const QUrl& url);
  void ShowComplaint(const QString& title, const QString& text);
  void SelectInContents(QUrl url);  // a copy: it may be given fPendingSelection
  // Makes the contents pane wide enough for every title, whichever entries are expanded.
  void FitContentsToTitles();
  // Shrinks the window to the available area of its screen, frame included, and moves it
  // inside that area.
  void KeepOnScreen();
  void ApplyIndexFilter();
  void OpenIndexEntry(const QModelIndex& index);
  void OpenContentsEntry(const QModelIndex& index);
  QUrl PageNamed(const QString& fileName) const;

  QString fHelpFile;
  QString fCollectionFile;
  QHelpEngine* fEngine = nullptr;
  QSplitter* fSplitter = nullptr;
  QTabWidget* fTabs = nullptr;
  QTreeView* fContentsView = nullptr;
  QListView* fIndexView = nullptr;
  QLineEdit* fIndexFilter = nullptr;
  THelpBrowser* fBrowser = nullptr;
  QToolButton* fContentsButton = nullptr;
  QToolButton* fIndexButton = nullptr;
  QToolButton* fBackButton = nullptr;
  QToolButton* fForwardButton = nullptr;
  bool fContentsReady = false;
  bool fIndexReady = false;
  QUrl fPendingSelection;
};

}  // namespace shs::ui
