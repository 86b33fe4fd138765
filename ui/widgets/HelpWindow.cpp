/*
 * Shows the pages of one Qt Help collection in a window of its own: a tab widget with a contents
 * tree and a filterable keyword index sits beside a text browser, joined by a splitter. OpenEngine
 * loads the collection once. Only when it yields at least one registered documentation does it
 * hand the engine to the browser and to both views; otherwise fEngine stays null and every request
 * shows a complaint instead. The contents and index models fill in later, so fContentsReady and
 * fIndexReady gate the work that needs them, and a selection asked for too early waits in
 * fPendingSelection. Page requests go through ShowPage, which loads the address and then marks its
 * entry in the contents tree.
 */
#include "ui/widgets/HelpWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "ListKeys.h"

namespace shs::ui {

namespace {

// Found by file name alone in any registered documentation, through PageNamed. ShowContents falls
// back to the first contents entry when no page has this name; ShowIndex shows it only if it is
// found.
constexpr const char* kContentsPage = "index.html";
constexpr const char* kHelpOnHelpPage = "usinghelp.html";

// Titles and messages are placed inside HTML markup, so characters such as < and & must not be
// read as tags.
QString HtmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// Both query and fragment are dropped, so "a.html#x" and "a.html" count as the same page for
// SelectInContents, and fileData is asked for the file itself.
QUrl WithoutFragment(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery); }

}  // namespace

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent) { setOpenExternalLinks(false); }

// Only qthelp addresses are served from the engine; any other scheme goes to the base class. With
// no engine, or a file that yields no bytes, the result is an empty QVariant. HTML and style
// sheets come back as text decoded from UTF-8, and every other type as the raw bytes.
QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
  if (name.scheme() == QLatin1String("qthelp")) {
    if (fEngine == nullptr) return {};
    const QByteArray data = fEngine->fileData(WithoutFragment(name));
    if (data.isEmpty()) return {};
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
      return QString::fromUtf8(data);
    return data;
  }
  return QTextBrowser::loadResource(type, name);
}

// The widgets are built before the engine is opened, because OpenEngine hands models to views that
// must already exist. An empty collectionFile leaves fEngine null and fCollectionFile empty.
THelpWindow::THelpWindow(const QString& helpFile, const QString& collectionFile)
    : QWidget(nullptr), fHelpFile(helpFile) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Help"));
  // The help window never keeps the program running on its own.
  setAttribute(Qt::WA_QuitOnClose, false);
  BuildWidgets();
  if (!collectionFile.isEmpty()) {
    fCollectionFile = collectionFile;
    OpenEngine();
  }
  // A starting size; Present later shrinks it to the screen when needed.
  resize(780, 540);
}

THelpWindow::~THelpWindow() {
  // The views hold the engine's models; let them go first.
  fContentsView->setModel(nullptr);
  fIndexView->setModel(nullptr);
  // The browser holds a plain pointer to the engine, which is a child of this window, so it is
  // cleared before the children are torn down.
  fBrowser->SetEngine(nullptr);
}

void THelpWindow::BuildWidgets() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);

  auto* buttons = new QHBoxLayout;
  // Buttons join the row in the order they are made, so it reads Contents, Index, Back, Forward,
  // and the stretch after them keeps them at the left.
  auto makeButton = [&](const char* name, const QString& text) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buttons->addWidget(button);
    return button;
  };
  fContentsButton = makeButton("helpContentsButton", QStringLiteral("&Contents"));
  fIndexButton = makeButton("helpIndexButton", QStringLiteral("&Index"));
  fBackButton = makeButton("helpBackButton", QStringLiteral("&Back"));
  fForwardButton = makeButton("helpForwardButton", QStringLiteral("&Forward"));
  buttons->addStretch(1);
  top->addLayout(buttons);

  fSplitter = new QSplitter(Qt::Horizontal, this);
  auto* splitter = fSplitter;
  splitter->setObjectName(QStringLiteral("helpSplitter"));
  splitter->setChildrenCollapsible(false);

  // The tab order matters: ShowContents and ShowHelpOnHelp select tab 0 and ShowIndex selects tab
  // 1, so Contents must be added first.
  fTabs = new QTabWidget(splitter);
  fTabs->setObjectName(QStringLiteral("helpTabs"));
  fTabs->setAccessibleName(QStringLiteral("Help topics"));

  // Created without a parent; addTab makes the tab widget its owner.
  fContentsView = new QTreeView;
  fContentsView->setObjectName(QStringLiteral("helpContents"));
  fContentsView->setHeaderHidden(true);
  fContentsView->setAccessibleName(QStringLiteral("Contents"));
  fContentsView->setUniformRowHeights(true);
  fContentsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fTabs->addTab(fContentsView, QStringLiteral("Contents"));

  auto* indexPage = new QWidget;
  indexPage->setObjectName(QStringLiteral("helpIndexPage"));
  auto* indexLayout = new QVBoxLayout(indexPage);
  indexLayout->setContentsMargins(2, 2, 2, 2);
  fIndexFilter = new QLineEdit(indexPage);
  fIndexFilter->setObjectName(QStringLiteral("helpIndexFilter"));
  fIndexFilter->setPlaceholderText(QStringLiteral("Type the word you are looking for"));
  fIndexFilter->setClearButtonEnabled(true);
  fIndexFilter->setAccessibleName(QStringLiteral("Index word"));
  fIndexView = new QListView(indexPage);
  fIndexView->setObjectName(QStringLiteral("helpIndex"));
  fIndexView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fIndexView->setUniformItemSizes(true);
  fIndexView->setAccessibleName(QStringLiteral("Index"));
  indexLayout->addWidget(fIndexFilter);
  indexLayout->addWidget(fIndexView);
  // Up, Down, Page Up and Page Down typed in the filter move the index list's current entry, so a
  // keyword can be picked without leaving the field; Enter then opens it through returnPressed.
  TListKeys::Forward(fIndexFilter, fIndexView);
  fTabs->addTab(indexPage, QStringLiteral("Index"));

  fBrowser = new THelpBrowser(splitter);
  fBrowser->setObjectName(QStringLiteral("helpBrowser"));
  fBrowser->setAccessibleName(QStringLiteral("Help page"));

  splitter->addWidget(fTabs);
  splitter->addWidget(fBrowser);
  // Only the browser grows when the window is resized. The topics pane keeps its width, which
  // FitContentsToTitles later sets as a minimum.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({270, 510});
  top->addWidget(splitter, 1);

  // Disabled until the browser has a history to walk.
  fBackButton->setEnabled(false);
  fForwardButton->setEnabled(false);
  connect(fBrowser, &QTextBrowser::backwardAvailable, fBackButton, &QWidget::setEnabled);
  connect(fBrowser, &QTextBrowser::forwardAvailable, fForwardButton, &QWidget::setEnabled);
  connect(fBackButton, &QToolButton::clicked, fBrowser, &QTextBrowser::backward);
  connect(fForwardButton, &QToolButton::clicked, fBrowser, &QTextBrowser::forward);
  connect(fContentsButton, &QToolButton::clicked, this, [this] { ShowContents(); });
  connect(fIndexButton, &QToolButton::clicked, this, [this] { ShowIndex(QString()); });
  // Every change of page, including links followed inside a page and Back or Forward, moves the
  // contents selection to match.
  connect(fBrowser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { SelectInContents(url); });

  connect(fIndexFilter, &QLineEdit::textChanged, this, [this] { ApplyIndexFilter(); });
  // Enter in the filter opens the index entry that filtering made current.
  connect(fIndexFilter, &QLineEdit::returnPressed, this,
          [this] { OpenIndexEntry(fIndexView->currentIndex()); });
  connect(fIndexView, &QListView::activated, this, &THelpWindow::OpenIndexEntry);
  // Both activated and clicked open an entry, so a single click is enough. OpenContentsEntry sets
  // the source directly, and the sourceChanged connection above then updates the selection.
  connect(fContentsView, &QTreeView::activated, this, &THelpWindow::OpenContentsEntry);
  connect(fContentsView, &QTreeView::clicked, this, &THelpWindow::OpenContentsEntry);

  auto* back = new QShortcut(QKeySequence::Back, this);
  connect(back, &QShortcut::activated, fBrowser, &QTextBrowser::backward);
  auto* forward = new QShortcut(QKeySequence::Forward, this);
  connect(forward, &QShortcut::activated, fBrowser, &QTextBrowser::forward);
  auto* index = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this);
  connect(index, &QShortcut::activated, this, [this] { ShowIndex(QString()); });
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
}

// The engine is a child of this window. If setupData fails or no documentation is registered, it
// is deleted at once and fCollectionFile is cleared, so CollectionFile reports empty and fEngine
// stays null.
void THelpWindow::OpenEngine() {
  auto* engine = new QHelpEngine(fCollectionFile, this);
  // The installed collection may lie in a folder the user cannot write to.
  engine->setReadOnly(true);
  if (!engine->setupData() || engine->registeredDocumentations().isEmpty()) {
    delete engine;
    fCollectionFile.clear();
    return;
  }
  fEngine = engine;
  fBrowser->SetEngine(engine);

  QHelpContentModel* contents = engine->contentModel();
  fContentsView->setModel(contents);
  // The contents model fills in after setupData. Only then can its titles be measured, its first
  // level opened and a selection held in fPendingSelection be made. The window title becomes the
  // title of the first top-level entry, if there is one.
  connect(contents, &QHelpContentModel::contentsCreated, this, [this, contents] {
    fContentsReady = true;
    FitContentsToTitles();
    fContentsView->expandToDepth(0);
    const QModelIndex first = contents->index(0, 0);
    if (QHelpContentItem* item = contents->contentItemAt(first)) setWindowTitle(item->title());
    if (fPendingSelection.isValid()) SelectInContents(fPendingSelection);
    emit contentsReady();
  });

  QHelpIndexModel* index = engine->indexModel();
  fIndexView->setModel(index);
  // A keyword typed before the index was built is applied again once the index exists.
  connect(index, &QHelpIndexModel::indexCreated, this, [this] {
    fIndexReady = true;
    ApplyIndexFilter();
    emit indexReady();
  });
}

// KeepOnScreen runs before show, so even the first showing has a size that fits and, unless the
// window was moved, a centred position.
void THelpWindow::Present() {
  if (isMinimized()) showNormal();
  KeepOnScreen();
  show();
  raise();
  activateWindow();
}

// Searches the registered documentations in the order the engine lists them and returns the first
// html file whose last path segment equals fileName. An invalid QUrl means there is no engine or
// no match.
QUrl THelpWindow::PageNamed(const QString& fileName) const {
  if (fEngine == nullptr) return {};
  for (const QString& ns : fEngine->registeredDocumentations()) {
    const QList<QUrl> pages = fEngine->files(ns, QString(), QStringLiteral("html"));
    for (const QUrl& page : pages)
      if (page.fileName() == fileName) return page;
  }
  return {};
}

void THelpWindow::ShowPage(const QUrl& url) {
  fBrowser->setSource(url);
  SelectInContents(url);
}

void THelpWindow::ShowComplaint(const QString& title, const QString& text) {
  fBrowser->setHtml(
      QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p></body></html>")
          .arg(HtmlEscaped(title), HtmlEscaped(text)));
}

void THelpWindow::ShowMissingHelpFile() {
  ShowComplaint(QStringLiteral("Help is not available"),
                QStringLiteral("The help file %1 cannot be found.").arg(fHelpFile));
}

// The page named by kContentsPage wins. Without one, and once the contents model is ready, the
// first top-level entry's address is used. If neither is available, the request fails with a
// complaint.
bool THelpWindow::ShowContents() {
  if (fEngine == nullptr) {
    ShowMissingHelpFile();
    return false;
  }
  fTabs->setCurrentIndex(0);
  QUrl page = PageNamed(QLatin1String(kContentsPage));
  if (!page.isValid() && fContentsReady) {
    QHelpContentModel* contents = fEngine->contentModel();
    if (QHelpContentItem* item = contents->contentItemAt(contents->index(0, 0))) page = item->url();
  }
  if (!page.isValid()) {
    ShowComplaint(QStringLiteral("No contents"),
                  QStringLiteral("The help file %1 has no contents page.").arg(fHelpFile));
    return false;
  }
  ShowPage(page);
  return true;
}

bool THelpWindow::ShowIndex(const QString& keyword) {
  if (fEngine == nullptr) {
    ShowMissingHelpFile();
    return false;
  }
  fTabs->setCurrentIndex(1);
  // setText emits textChanged only when the text differs, so an unchanged keyword needs an
  // explicit filter pass to reselect its best match.
  if (fIndexFilter->text() == keyword)
    ApplyIndexFilter();
  else
    fIndexFilter->setText(keyword);
  // Selecting the text lets the next keystrokes replace the keyword.
  fIndexFilter->selectAll();
  fIndexFilter->setFocus(Qt::OtherFocusReason);
  // An index request on a fresh window also shows the contents page so the browser pane is not
  // blank; a page already shown stays.
  if (fBrowser->source().isEmpty()) {
    const QUrl page = PageNamed(QLatin1String(kContentsPage));
    if (page.isValid()) ShowPage(page);
  }
  return true;
}

bool THelpWindow::ShowHelpOnHelp() {
  if (fEngine == nullptr) {
    ShowMissingHelpFile();
    return false;
  }
  const QUrl page = PageNamed(QLatin1String(kHelpOnHelpPage));
  if (!page.isValid()) {
    ShowComplaint(QStringLiteral("No help on Help"),
                  QStringLiteral("The help file %1 has no page on using Help.").arg(fHelpFile));
    return false;
  }
  fTabs->setCurrentIndex(0);
  ShowPage(page);
  return true;
}

void THelpWindow::ShowUnknownMacro(const QString& macro) {
  ShowComplaint(QStringLiteral("Help macro not carried out"),
                QStringLiteral("The help macro %1 cannot be carried out.").arg(macro));
}

bool THelpWindow::JumpToIdentifier(const QString& contextString) {
  if (fEngine == nullptr) {
    ShowMissingHelpFile();
    return false;
  }
  // Of the documents the engine lists for this identifier, the first is shown and any others are
  // ignored.
  const QList<QHelpLink> links = fEngine->documentsForIdentifier(contextString);
  if (links.isEmpty()) {
    ShowComplaint(
        QStringLiteral("Topic not found"),
        QStringLiteral("The topic %1 does not exist in the help file %2.").arg(contextString, fHelpFile));
    return false;
  }
  ShowPage(links.first().url);
  return true;
}

void THelpWindow::KeepOnScreen() {
  QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (shownOn == nullptr) return;
  // Works on the outer rectangle, frame included, so the title bar also lands inside the available
  // area.
  const QRect area = shownOn->availableGeometry();
  // The desktop's frame is known once the window was shown; before, the style's title bar and
  // borders stand in for it.
  QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                 frameGeometry().right() - geometry().right(),
                 frameGeometry().bottom() - geometry().bottom());
  // Before the first showing, the frame geometry equals the geometry, so all margins are zero and
  // the style metrics are used instead.
  if (frame.isNull()) {
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    frame = QMargins(border, border + style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), border,
                     border);
  }
  // Example: an area of 1024x700 with frame margins 4, 28, 4, 4 allows a client of at most
  // 1016x668, so 780x540 is kept as it is.
  resize(size().boundedTo(area.size().shrunkBy(frame)));
  QRect outer(pos(), size().grownBy(frame));
  // Centred only when the window is not yet visible and its position has not been set explicitly.
  if (!isVisible() && !testAttribute(Qt::WA_Moved)) outer.moveCenter(area.center());
  // Clamped between the area's left edge and the last position that still fits. The max stops the
  // upper bound from falling below the lower one when the window is wider than the area, in which
  // case the left edge wins. Example: with area left 0 and right 1023 and an outer width of 788, a
  // left of 500 becomes 236.
  outer.moveLeft(
      std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
  outer.moveTop(
      std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
  move(outer.topLeft());
}

void THelpWindow::FitContentsToTitles() {
  // The widest entry at its depth, counted as if every entry were expanded.
  const QAbstractItemModel* model = fContentsView->model();
  // With decorated roots, the top level is already indented one step for its expand arrows, so
  // depth starts at 1.
  const int firstIndent = fContentsView->rootIsDecorated() ? 1 : 0;
  int widest = 0;
  // Breadth-first over the whole model, collapsed branches included. Each entry needs its
  // indentation plus its size hint; for example, depth 2 at an indentation of 20 with a 150-pixel
  // title needs 190.
  QList<std::pair<QModelIndex, int>> pending{{QModelIndex(), firstIndent}};
  while (!pending.isEmpty()) {
    const auto [parent, depth] = pending.takeFirst();
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex entry = model->index(row, 0, parent);
      widest = std::max(
          widest, depth * fContentsView->indentation() + fContentsView->sizeHintForIndex(entry).width());
      pending.append({entry, depth + 1});
    }
  }
  const int frame = 2 * fContentsView->frameWidth();
  // Leaves room for both frame sides and a vertical scroll bar, so the widest title is not clipped
  // when the list scrolls.
  fContentsView->setMinimumWidth(widest + frame + fContentsView->verticalScrollBar()->sizeHint().width());
  // The window may be on screen already: the panes take their new widths now.
  fSplitter->refresh();
}

void THelpWindow::SelectInContents(QUrl url) {
  if (fEngine == nullptr || !url.isValid()) return;
  // Until the model is built, only the latest address is kept; the contentsCreated handler calls
  // back here with it.
  if (!fContentsReady) {
    fPendingSelection = url;
    return;
  }
  // Cleared before the search, so a pending address is tried only once.
  fPendingSelection = QUrl();
  QHelpContentModel* contents = fEngine->contentModel();
  // Prefer the entry for the very address (anchor included), else the page's own entry.
  QModelIndex pageMatch;
  QList<QModelIndex> pending{QModelIndex()};
  while (!pending.isEmpty()) {
    const QModelIndex parent = pending.takeFirst();
    for (int row = 0; row < contents->rowCount(parent); ++row) {
      const QModelIndex child = contents->index(row, 0, parent);
      const QHelpContentItem* item = contents->contentItemAt(child);
      if (item == nullptr) continue;
      // An exact match, anchor included, ends the search at once. Otherwise the first entry for
      // the same page, found breadth-first and so nearest the top level, is kept as a fallback.
      if (item->url() == url) {
        fContentsView->setCurrentIndex(child);
        fContentsView->scrollTo(child);
        return;
      }
      if (!pageMatch.isValid() && WithoutFragment(item->url()) == WithoutFragment(url)) pageMatch = child;
      pending.append(child);
    }
  }
  // If nothing matches, the current selection is left as it was.
  if (pageMatch.isValid()) {
    fContentsView->setCurrentIndex(pageMatch);
    fContentsView->scrollTo(pageMatch);
  }
}

void THelpWindow::ApplyIndexFilter() {
  if (fEngine == nullptr) return;
  // The index model's filter narrows the list to the keywords that match the text and returns the
  // entry it picks as the best match, which is then made current and scrolled to the top.
  const QModelIndex best = fEngine->indexModel()->filter(fIndexFilter->text());
  if (best.isValid()) {
    fIndexView->setCurrentIndex(best);
    fIndexView->scrollTo(best, QAbstractItemView::PositionAtTop);
  }
}

void THelpWindow::OpenIndexEntry(const QModelIndex& index) {
  if (fEngine == nullptr || !index.isValid()) return;
  // The keyword is the entry's display text; of the documents listed for it, the first is shown.
  const QList<QHelpLink> links = fEngine->documentsForKeyword(index.data().toString());
  if (!links.isEmpty()) ShowPage(links.first().url);
}

void THelpWindow::OpenContentsEntry(const QModelIndex& index) {
  if (fEngine == nullptr || !index.isValid()) return;
  if (const QHelpContentItem* item = fEngine->contentModel()->contentItemAt(index)) {
    // An entry without a valid address does nothing.
    if (item->url().isValid()) fBrowser->setSource(item->url());
  }
}

}  // namespace shs::ui
