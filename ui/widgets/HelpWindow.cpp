#include "ui/widgets/HelpWindow.h"

#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpLink>
#include <QLineEdit>
#include <QListView>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "ui/widgets/ListKeys.h"

namespace shs::ui {

namespace {

constexpr const char* kContentsPage = "index.html";
constexpr const char* kHelpOnHelpPage = "usinghelp.html";

QString HtmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

QUrl WithoutFragment(const QUrl& url) { return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery); }

}  // namespace

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent) { setOpenExternalLinks(false); }

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
  if (name.scheme() == QLatin1String("qthelp")) {
    if (m_engine == nullptr) return {};
    const QByteArray data = m_engine->fileData(WithoutFragment(name));
    if (data.isEmpty()) return {};
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
      return QString::fromUtf8(data);
    return data;
  }
  return QTextBrowser::loadResource(type, name);
}

THelpWindow::THelpWindow(const QString& helpFile, const QString& collectionFile)
    : QWidget(nullptr), m_helpFile(helpFile) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Help"));
  // The help window never keeps the program running on its own.
  setAttribute(Qt::WA_QuitOnClose, false);
  BuildWidgets();
  if (!collectionFile.isEmpty()) {
    m_collectionFile = collectionFile;
    OpenEngine();
  }
  resize(780, 540);
}

THelpWindow::~THelpWindow() {
  // The views hold the engine's models; let them go first.
  m_contentsView->setModel(nullptr);
  m_indexView->setModel(nullptr);
  m_browser->SetEngine(nullptr);
}

void THelpWindow::BuildWidgets() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);

  auto* buttons = new QHBoxLayout;
  auto makeButton = [&](const char* name, const QString& text) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    buttons->addWidget(button);
    return button;
  };
  m_contentsButton = makeButton("helpContentsButton", QStringLiteral("&Contents"));
  m_indexButton = makeButton("helpIndexButton", QStringLiteral("&Index"));
  m_backButton = makeButton("helpBackButton", QStringLiteral("&Back"));
  m_forwardButton = makeButton("helpForwardButton", QStringLiteral("&Forward"));
  buttons->addStretch(1);
  top->addLayout(buttons);

  m_splitter = new QSplitter(Qt::Horizontal, this);
  auto* splitter = m_splitter;
  splitter->setObjectName(QStringLiteral("helpSplitter"));
  splitter->setChildrenCollapsible(false);

  m_tabs = new QTabWidget(splitter);
  m_tabs->setObjectName(QStringLiteral("helpTabs"));

  m_contentsView = new QTreeView;
  m_contentsView->setObjectName(QStringLiteral("helpContents"));
  m_contentsView->setHeaderHidden(true);
  m_contentsView->setAccessibleName(QStringLiteral("Contents"));
  m_contentsView->setUniformRowHeights(true);
  m_contentsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_tabs->addTab(m_contentsView, QStringLiteral("Contents"));

  auto* indexPage = new QWidget;
  indexPage->setObjectName(QStringLiteral("helpIndexPage"));
  auto* indexLayout = new QVBoxLayout(indexPage);
  indexLayout->setContentsMargins(2, 2, 2, 2);
  m_indexFilter = new QLineEdit(indexPage);
  m_indexFilter->setObjectName(QStringLiteral("helpIndexFilter"));
  m_indexFilter->setPlaceholderText(QStringLiteral("Type the word you are looking for"));
  m_indexFilter->setClearButtonEnabled(true);
  m_indexFilter->setAccessibleName(QStringLiteral("Index word"));
  m_indexView = new QListView(indexPage);
  m_indexView->setObjectName(QStringLiteral("helpIndex"));
  m_indexView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_indexView->setUniformItemSizes(true);
  m_indexView->setAccessibleName(QStringLiteral("Index"));
  indexLayout->addWidget(m_indexFilter);
  indexLayout->addWidget(m_indexView);
  TListKeys::Forward(m_indexFilter, m_indexView);
  m_tabs->addTab(indexPage, QStringLiteral("Index"));

  m_browser = new THelpBrowser(splitter);
  m_browser->setObjectName(QStringLiteral("helpBrowser"));
  m_browser->setAccessibleName(QStringLiteral("Help page"));

  splitter->addWidget(m_tabs);
  splitter->addWidget(m_browser);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({270, 510});
  top->addWidget(splitter, 1);

  m_backButton->setEnabled(false);
  m_forwardButton->setEnabled(false);
  connect(m_browser, &QTextBrowser::backwardAvailable, m_backButton, &QWidget::setEnabled);
  connect(m_browser, &QTextBrowser::forwardAvailable, m_forwardButton, &QWidget::setEnabled);
  connect(m_backButton, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
  connect(m_forwardButton, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
  connect(m_contentsButton, &QToolButton::clicked, this, [this] { ShowContents(); });
  connect(m_indexButton, &QToolButton::clicked, this, [this] { ShowIndex(QString()); });
  connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { SelectInContents(url); });

  connect(m_indexFilter, &QLineEdit::textChanged, this, [this] { ApplyIndexFilter(); });
  connect(m_indexFilter, &QLineEdit::returnPressed, this,
          [this] { OpenIndexEntry(m_indexView->currentIndex()); });
  connect(m_indexView, &QListView::activated, this, &THelpWindow::OpenIndexEntry);
  connect(m_contentsView, &QTreeView::activated, this, &THelpWindow::OpenContentsEntry);
  connect(m_contentsView, &QTreeView::clicked, this, &THelpWindow::OpenContentsEntry);

  auto* back = new QShortcut(QKeySequence::Back, this);
  connect(back, &QShortcut::activated, m_browser, &QTextBrowser::backward);
  auto* forward = new QShortcut(QKeySequence::Forward, this);
  connect(forward, &QShortcut::activated, m_browser, &QTextBrowser::forward);
  auto* index = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this);
  connect(index, &QShortcut::activated, this, [this] { ShowIndex(QString()); });
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
}

void THelpWindow::OpenEngine() {
  auto* engine = new QHelpEngine(m_collectionFile, this);
  // The installed collection may lie in a folder the user cannot write to.
  engine->setReadOnly(true);
  if (!engine->setupData() || engine->registeredDocumentations().isEmpty()) {
    delete engine;
    m_collectionFile.clear();
    return;
  }
  m_engine = engine;
  m_browser->SetEngine(engine);

  QHelpContentModel* contents = engine->contentModel();
  m_contentsView->setModel(contents);
  connect(contents, &QHelpContentModel::contentsCreated, this, [this, contents] {
    m_contentsReady = true;
    FitContentsToTitles();
    m_contentsView->expandToDepth(0);
    const QModelIndex first = contents->index(0, 0);
    if (QHelpContentItem* item = contents->contentItemAt(first)) setWindowTitle(item->title());
    if (m_pendingSelection.isValid()) SelectInContents(m_pendingSelection);
    emit contentsReady();
  });

  QHelpIndexModel* index = engine->indexModel();
  m_indexView->setModel(index);
  connect(index, &QHelpIndexModel::indexCreated, this, [this] {
    m_indexReady = true;
    ApplyIndexFilter();
    emit indexReady();
  });
}

void THelpWindow::Present() {
  if (isMinimized()) showNormal();
  KeepOnScreen();
  show();
  raise();
  activateWindow();
}

QUrl THelpWindow::PageNamed(const QString& fileName) const {
  if (m_engine == nullptr) return {};
  for (const QString& ns : m_engine->registeredDocumentations()) {
    const QList<QUrl> pages = m_engine->files(ns, QString(), QStringLiteral("html"));
    for (const QUrl& page : pages)
      if (page.fileName() == fileName) return page;
  }
  return {};
}

void THelpWindow::ShowPage(const QUrl& url) {
  m_browser->setSource(url);
  SelectInContents(url);
}

void THelpWindow::ShowComplaint(const QString& title, const QString& text) {
  m_browser->setHtml(
      QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p></body></html>")
          .arg(HtmlEscaped(title), HtmlEscaped(text)));
}

void THelpWindow::ShowMissingHelpFile() {
  ShowComplaint(QStringLiteral("Help is not available"),
                QStringLiteral("The help file %1 cannot be found.").arg(m_helpFile));
}

bool THelpWindow::ShowContents() {
  if (m_engine == nullptr) {
    ShowMissingHelpFile();
    return false;
  }
  m_tabs->setCurrentIndex(0);
  QUrl page = PageNamed(QLatin1String(kContentsPage));
  if (!page.isValid() && m_contentsReady) {
    QHelpContentModel* contents = m_engine->contentModel();
    if (QHelpContentItem* item = contents->contentItemAt(contents->index(0, 0))) page = item->url();
  }
  if (!page.isValid()) {
    ShowComplaint(QStringLiteral("No contents"),
                  QStringLiteral("The help file %1 has no contents page.").arg(m_helpFile));
    return false;
  }
  ShowPage(page);
  return true;
}

bool THelpWindow::ShowIndex(const QString& keyword) {
  if (m_engine == nullptr) {
    ShowMissingHelpFile();
    return false;
  }
  m_tabs->setCurrentIndex(1);
  if (m_indexFilter->text() == keyword)
    ApplyIndexFilter();
  else
    m_indexFilter->setText(keyword);
  m_indexFilter->selectAll();
  m_indexFilter->setFocus(Qt::OtherFocusReason);
  if (m_browser->source().isEmpty()) {
    const QUrl page = PageNamed(QLatin1String(kContentsPage));
    if (page.isValid()) ShowPage(page);
  }
  return true;
}

bool THelpWindow::ShowHelpOnHelp() {
  if (m_engine == nullptr) {
    ShowMissingHelpFile();
    return false;
  }
  const QUrl page = PageNamed(QLatin1String(kHelpOnHelpPage));
  if (!page.isValid()) {
    ShowComplaint(QStringLiteral("No help on Help"),
                  QStringLiteral("The help file %1 has no page on using Help.").arg(m_helpFile));
    return false;
  }
  m_tabs->setCurrentIndex(0);
  ShowPage(page);
  return true;
}

void THelpWindow::ShowUnknownMacro(const QString& macro) {
  ShowComplaint(QStringLiteral("Help macro not carried out"),
                QStringLiteral("The help macro %1 cannot be carried out.").arg(macro));
}

bool THelpWindow::JumpToIdentifier(const QString& contextString) {
  if (m_engine == nullptr) {
    ShowMissingHelpFile();
    return false;
  }
  const QList<QHelpLink> links = m_engine->documentsForIdentifier(contextString);
  if (links.isEmpty()) {
    ShowComplaint(
        QStringLiteral("Topic not found"),
        QStringLiteral("The topic %1 does not exist in the help file %2.").arg(contextString, m_helpFile));
    return false;
  }
  ShowPage(links.first().url);
  return true;
}

void THelpWindow::KeepOnScreen() {
  QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (shownOn == nullptr) return;
  const QRect area = shownOn->availableGeometry();
  // The desktop's frame is known once the window was shown; before, the style's title bar and
  // borders stand in for it.
  QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                 frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
  if (frame.isNull()) {
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
    frame = QMargins(border, border + style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), border, border);
  }
  resize(size().boundedTo(area.size().shrunkBy(frame)));
  QRect outer(pos(), size().grownBy(frame));
  if (!isVisible() && !testAttribute(Qt::WA_Moved)) outer.moveCenter(area.center());
  outer.moveLeft(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
  outer.moveTop(std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
  move(outer.topLeft());
}

void THelpWindow::FitContentsToTitles() {
  // The widest entry at its depth, counted as if every entry were expanded.
  const QAbstractItemModel* model = m_contentsView->model();
  const int firstIndent = m_contentsView->rootIsDecorated() ? 1 : 0;
  int widest = 0;
  QList<std::pair<QModelIndex, int>> pending{{QModelIndex(), firstIndent}};
  while (!pending.isEmpty()) {
    const auto [parent, depth] = pending.takeFirst();
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex entry = model->index(row, 0, parent);
      widest = std::max(
          widest, depth * m_contentsView->indentation() + m_contentsView->sizeHintForIndex(entry).width());
      pending.append({entry, depth + 1});
    }
  }
  const int frame = 2 * m_contentsView->frameWidth();
  m_contentsView->setMinimumWidth(widest + frame + m_contentsView->verticalScrollBar()->sizeHint().width());
  // The window may be on screen already: the panes take their new widths now.
  m_splitter->refresh();
}

void THelpWindow::SelectInContents(QUrl url) {
  if (m_engine == nullptr || !url.isValid()) return;
  if (!m_contentsReady) {
    m_pendingSelection = url;
    return;
  }
  m_pendingSelection = QUrl();
  QHelpContentModel* contents = m_engine->contentModel();
  // Prefer the entry for the very address (anchor included), else the page's own entry.
  QModelIndex pageMatch;
  QList<QModelIndex> pending{QModelIndex()};
  while (!pending.isEmpty()) {
    const QModelIndex parent = pending.takeFirst();
    for (int row = 0; row < contents->rowCount(parent); ++row) {
      const QModelIndex child = contents->index(row, 0, parent);
      const QHelpContentItem* item = contents->contentItemAt(child);
      if (item == nullptr) continue;
      if (item->url() == url) {
        m_contentsView->setCurrentIndex(child);
        m_contentsView->scrollTo(child);
        return;
      }
      if (!pageMatch.isValid() && WithoutFragment(item->url()) == WithoutFragment(url)) pageMatch = child;
      pending.append(child);
    }
  }
  if (pageMatch.isValid()) {
    m_contentsView->setCurrentIndex(pageMatch);
    m_contentsView->scrollTo(pageMatch);
  }
}

void THelpWindow::ApplyIndexFilter() {
  if (m_engine == nullptr) return;
  const QModelIndex best = m_engine->indexModel()->filter(m_indexFilter->text());
  if (best.isValid()) {
    m_indexView->setCurrentIndex(best);
    m_indexView->scrollTo(best, QAbstractItemView::PositionAtTop);
  }
}

void THelpWindow::OpenIndexEntry(const QModelIndex& index) {
  if (m_engine == nullptr || !index.isValid()) return;
  const QList<QHelpLink> links = m_engine->documentsForKeyword(index.data().toString());
  if (!links.isEmpty()) ShowPage(links.first().url);
}

void THelpWindow::OpenContentsEntry(const QModelIndex& index) {
  if (m_engine == nullptr || !index.isValid()) return;
  if (const QHelpContentItem* item = m_engine->contentModel()->contentItemAt(index)) {
    if (item->url().isValid()) m_browser->setSource(item->url());
  }
}

}  // namespace shs::ui
