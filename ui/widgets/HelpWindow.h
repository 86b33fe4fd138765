// The help window: the program's own help engine over the Qt Help module.
//
// One top-level window with no owner among our windows, so that it stays usable while a
// dialog that is modal to the main window is up. It shows one compiled help collection:
// a Contents tab (the collection's table of contents), an Index tab (its keywords, with a
// field that filters them as the user types) and a browser for the pages. The contents pane
// is wide enough to show every topic title in full. It never keeps the program alive and is
// closed when the program ends.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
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

// The folders where a bare help file name is looked up, in order: "help" beside the
// executable, the installed data folder (<exe dir>/../share/shroudscript/help), then
// "shroudscript/help" in each of the desktop's data folders.
QStringList HelpSearchFolders();

// The collection file for a help file name, or an empty string when there is none. A name
// ending in ".hlp" (any case) stands for the collection of the same base name in lower
// case with ".qhc" ("SHS.HLP" -> "shs.qhc"). A name without a folder is looked up in
// `folders`; a name with a folder is taken where it points.
QString FindHelpCollection(const QString& helpFile, const QStringList& folders);

// The parts of a jump macro JumpID("<file>","<context string>") (also JI(...)); the file is
// empty for the help file already open. False when `macro` is no such macro.
struct TJumpMacro {
  QString file;
  QString contextString;
};
bool ParseJumpMacro(const QString& macro, TJumpMacro& jump);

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
  bool RunMacro(const QString& macro);
  bool JumpToIdentifier(const QString& contextString);
  void ShowMissingHelpFile();

  // Brings the window up in front.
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

// The help window now open, if any (for tests and for CloseHelpWindow).
THelpWindow* CurrentHelpWindow();

}  // namespace shs::ui
