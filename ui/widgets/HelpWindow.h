// The help window: the pages of one compiled help collection, over the Qt Help module.
//
// One top-level window with no owner among our windows, so that it stays usable while a
// dialog that is modal to the main window is up. It shows a Contents tab (the collection's
// table of contents), an Index tab (its keywords, with a field that filters them as the user
// types) and a browser for the pages. The contents pane is wide enough to show every topic
// title in full. It never keeps the program alive. The help engine (THelpEngine in
// ui/Help.h) opens it, serves the help requests in it and closes it when the program ends.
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
  void SetEngine(QHelpEngine* engine) { m_engine = engine; }
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  QHelpEngine* m_engine = nullptr;
};

class THelpWindow : public QWidget {
  Q_OBJECT
 public:
  // `collectionFile` empty, or a collection that cannot be opened: the window shows its
  // complaint about `helpFile` and serves nothing.
  THelpWindow(const QString& helpFile, const QString& collectionFile);
  ~THelpWindow() override;

  // The collection this window shows (empty when none could be opened).
  const QString& CollectionFile() const { return m_collectionFile; }
  bool HasHelp() const { return m_engine != nullptr; }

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

  QHelpEngine* Engine() const { return m_engine; }
  THelpBrowser* Browser() const { return m_browser; }
  QTabWidget* Tabs() const { return m_tabs; }
  QTreeView* ContentsView() const { return m_contentsView; }
  QListView* IndexView() const { return m_indexView; }
  QLineEdit* IndexFilter() const { return m_indexFilter; }
  bool ContentsReady() const { return m_contentsReady; }
  bool IndexReady() const { return m_indexReady; }

 signals:
  void contentsReady();
  void indexReady();

 private:
  void BuildWidgets();
  void OpenEngine();
  void ShowPage(const QUrl& url);
  void ShowComplaint(const QString& title, const QString& text);
  void SelectInContents(QUrl url);  // a copy: it may be given m_pendingSelection
  // Makes the contents pane wide enough for every title, whichever entries are expanded.
  void FitContentsToTitles();
  // Shrinks the window to the available area of its screen, frame included, and moves it
  // inside that area.
  void KeepOnScreen();
  void ApplyIndexFilter();
  void OpenIndexEntry(const QModelIndex& index);
  void OpenContentsEntry(const QModelIndex& index);
  QUrl PageNamed(const QString& fileName) const;

  QString m_helpFile;
  QString m_collectionFile;
  QHelpEngine* m_engine = nullptr;
  QSplitter* m_splitter = nullptr;
  QTabWidget* m_tabs = nullptr;
  QTreeView* m_contentsView = nullptr;
  QListView* m_indexView = nullptr;
  QLineEdit* m_indexFilter = nullptr;
  THelpBrowser* m_browser = nullptr;
  QToolButton* m_contentsButton = nullptr;
  QToolButton* m_indexButton = nullptr;
  QToolButton* m_backButton = nullptr;
  QToolButton* m_forwardButton = nullptr;
  bool m_contentsReady = false;
  bool m_indexReady = false;
  QUrl m_pendingSelection;
};

}  // namespace shs::ui
