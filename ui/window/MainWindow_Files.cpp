// File commands: New, Open File, Save File As, Save as Page, Exit, loading a file into the editor, and
// files dropped on the window.
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalBlocker>
#include <QUrl>

#include "MessageBoxes.h"
#include "engine/CarrierPage.h"
#include "engine/Messages.h"
#include "ui/platform/TextFile.h"
#include "ui/widgets/CTextEdit.h"
#include "ui/window/MainWindow.h"

namespace shs::ui {

namespace {

const QString kClearText = QStringLiteral("Clear text for new document?");
const QString kReplaceText = QStringLiteral("Replace existing text with the contents of the selected file?");
const QString kNoTextToSave = QStringLiteral("There is no text that can be saved.");
const QString kOpenTitle = QStringLiteral("Open File");
const QString kSaveTitle = QStringLiteral("Save File");
const QStringList kFileFilters = {QStringLiteral("Shroudscript (*.shs)"), QStringLiteral("Text (*.txt)"),
                                  QStringLiteral("All Files (*.*)")};
const QString kNotUtf16 = QStringLiteral(
    "The file begins with a UTF-16 byte-order mark but is not valid UTF-16.  Each part that could not be "
    "read shows as \uFFFD.");
const QString kDefaultExtension = QStringLiteral("shs");
const QString kNoBlockForPage = QStringLiteral(
    "There is no encrypted text to save as a page.  Encrypt the text first, then save it as a page.");
const QString kSavePageTitle = QStringLiteral("Save as Page");
const QStringList kPageFilters = {QStringLiteral("Web Page (*.html)"), QStringLiteral("All Files (*.*)")};
const QString kPageExtension = QStringLiteral("html");
constexpr int kShroudscriptFilter = 0;
constexpr int kTextFilter = 1;

// The first local file that a drag carries, or an empty name.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

bool TMainWindow::AskToReplaceText(const QString& question) {
  if (EditorByteCount() == 0) return true;
  return AskYesNo(fExchange, question);
}

void TMainWindow::btn_NewClick() {
  if (!AskToReplaceText(kClearText)) return;
  {
    // Emptying the editor raises no change event; the status is refreshed below.
    const QSignalBlocker quiet(txt_CText);
    SetEditorBytes({});
  }
  RefreshStatus();
}

void TMainWindow::btn_OpenClick() {
  TFileDialogRequest request;
  request.mode = TFileDialogRequest::TMode::Open;
  request.title = kOpenTitle;
  request.filters = kFileFilters;
  request.filterIndex = fOpenFilterIndex;
  request.defaultSuffix = kDefaultExtension;
  const TFileDialogResult chosen = fExchange.ExecFileDialog(this, request);
  if (!chosen.accepted || chosen.fileName.isEmpty()) return;
  fOpenFilterIndex = chosen.filterIndex;
  if (!AskToReplaceText(kReplaceText)) return;
  LoadFileIntoEditor(chosen.fileName);
}

void TMainWindow::btn_SaveClick() {
  if (EditorByteCount() == 0) {
    Refuse(fExchange, kNoTextToSave);
    return;
  }
  const QString fileName = AskSaveName(
      kSaveTitle, kFileFilters, IsEncryptedText() ? kShroudscriptFilter : kTextFilter, kDefaultExtension);
  if (!fileName.isEmpty()) SaveTextFile(fileName, EditorBytes(), fSaveTargets);
}

// Saves the editor's text, which must hold a block, inside the browser page: one file that
// someone with nothing installed opens in a browser to decrypt the block.
void TMainWindow::SaveAsPage1Click() {
  if (!IsEncryptedText()) {
    Refuse(fExchange, kNoBlockForPage);
    return;
  }
  // Made whole before a file name is asked, so an unusable page is refused first.
  std::string carrier;
  try {
    carrier = PageCarrying(
        FindPage(fProgram.pageFolder.isEmpty() ? ProgramFolder()
                                               : QFile::encodeName(fProgram.pageFolder).toStdString()),
        EditorBytes());
  } catch (const PageError& failure) {
    Refuse(fExchange, QString::fromStdString(failure.what()));
    return;
  }
  const QString fileName = AskSaveName(kSavePageTitle, kPageFilters, 0, kPageExtension);
  if (!fileName.isEmpty()) SaveTextFile(fileName, carrier, fSaveTargets);
}

QString TMainWindow::AskSaveName(const QString& title, const QStringList& filters, int filterIndex,
                                 const QString& defaultSuffix) {
  TFileDialogRequest request;
  request.mode = TFileDialogRequest::TMode::Save;
  request.title = title;
  request.filters = filters;
  request.filterIndex = filterIndex;
  request.defaultSuffix = defaultSuffix;
  const TFileDialogResult chosen = fExchange.ExecFileDialog(this, request);
  return chosen.accepted ? chosen.fileName : QString();
}

void TMainWindow::Exit1Click() { close(); }

void TMainWindow::LoadFileIntoEditor(const QString& fileName) {
  // Read and converted whole before the editor is touched, so a failure keeps the text.
  const TLoadedText loaded = LoadTextFile(fileName);
  const std::string& text = loaded.text;
  if (text.size() != static_cast<std::size_t>(EditorByteCount()) || text != EditorBytes())
    SetEditorBytes(text);
  // Said once the text is in place, even when it equals what was there.
  if (loaded.damagedUtf16) Warn(fExchange, kNotUtf16);
  // The editor's text ends at a zero byte: what followed is not shown, but said.
  if (loaded.bytesAfterZero) Warn(fExchange, Text(msg::ZeroByteLeftOut("file", *loaded.bytesAfterZero)));
}

// ---- Files dropped on the window ----------------------------------------------------------

void TMainWindow::InstallFileDrop() {
  // The editor would take a dropped file's name as text; the window takes the file.
  setAcceptDrops(true);
  installEventFilter(this);
  txt_CText->viewport()->installEventFilter(this);
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this || watched == txt_CText->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (DraggedFile(drag->mimeData()).isEmpty()) break;
        drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString fileName = DraggedFile(drop->mimeData());
        if (fileName.isEmpty()) break;
        drop->acceptProposedAction();
        RunHandler([this, &fileName] {
          if (AskToReplaceText(kReplaceText)) LoadFileIntoEditor(fileName);
        });
        return true;
      }
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace shs::ui
