#include "ui/widgets/FileDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QMessageBox>
#include <QRegularExpression>

#include "ui/widgets/AccessibleRole.h"

namespace shs::ui {

namespace {

// The extension that a name typed without one gets under `filter` (as the dialog shows it):
// the extension of its first pattern when that is "*.ext", else `fallback`.
QString FilterExtension(const QString& filter, const QString& fallback) {
  static const QRegularExpression firstPattern(QStringLiteral("\\(\\s*\\*\\.([^\\s;*?\\[\\]()]+)[\\s;)]"));
  const QRegularExpressionMatch match = firstPattern.match(filter);
  return match.hasMatch() ? match.captured(1) : fallback;
}

}  // namespace

QStringList FileDialogNameFilters(const QStringList& filters) {
  // The patterns stand in the last pair of parentheses, separated by blanks or ";".
  static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  QStringList shown;
  for (const QString& filter : filters) {
    const QRegularExpressionMatch match = patterns.match(filter);
    if (!match.hasMatch()) {
      shown << filter;
      continue;
    }
    QStringList parts =
        match.captured(1).split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
    for (QString& part : parts) {
      if (part == QLatin1String("*.*")) part = QStringLiteral("*");
    }
    parts.removeDuplicates();
    shown << filter.left(match.capturedStart(0)) + QLatin1Char('(') + parts.join(QLatin1Char(' ')) +
                 QLatin1Char(')');
  }
  return shown;
}

TFileDialog::TFileDialog(QWidget* parent, const TFileDialogRequest& request, const QString& folder)
    : QFileDialog(parent), fRequest(request) {
  const bool open = request.mode == TFileDialogRequest::TMode::Open;
  // Qt's own dialog on every desktop, so the filters, the extension and the questions
  // behave the same everywhere.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setWindowTitle(request.title);
  setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  setOption(QFileDialog::DontConfirmOverwrite, false);
  const QStringList filters = FileDialogNameFilters(request.filters);
  setNameFilters(filters);
  if (request.filterIndex >= 0 && request.filterIndex < filters.size())
    selectNameFilter(filters[request.filterIndex]);
  // Open adds its extension on OK, and only to a name that does not exist as typed; while
  // the user types, the list follows the name as typed.
  // Save adds the selected filter's extension; under a filter without one ("All Files") a
  // name is kept as typed.
  setDefaultSuffix(open ? QString() : FilterExtension(selectedNameFilter(), QString()));
  if (!open) {
    connect(this, &QFileDialog::filterSelected, this,
            [this](const QString& filter) { setDefaultSuffix(FilterExtension(filter, QString())); });
  }
  connect(this, &QFileDialog::fileSelected, this, [this](const QString& file) { fChosen = file; });
  // The frame around the file list is a group for a screen reader, not a window.
  if (auto* listFrame = findChild<QFrame*>(QStringLiteral("frame")))
    SetAccessibleRole(listFrame, QAccessible::Grouping);
  // The two combo boxes are named by their captions, not by the value they show.
  if (auto* lookIn = findChild<QComboBox*>(QStringLiteral("lookInCombo")))
    SetAccessibleComboName(lookIn, QStringLiteral("Look in"));
  if (auto* fileType = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    SetAccessibleComboName(fileType, QStringLiteral("Files of type"));
  if (!folder.isEmpty()) setDirectory(folder);
  selectFile(QString());
}

int TFileDialog::SelectedFilterIndex() const {
  const int index = nameFilters().indexOf(selectedNameFilter());
  return index >= 0 ? index : fRequest.filterIndex;
}

void TFileDialog::accept() {
  // Both dialogs name a missing folder the same way, before anything else is judged.
  const QStringList typed = selectedFiles();
  if (!typed.isEmpty() && !QFileInfo(QFileInfo(typed.front()).absolutePath()).isDir()) {
    RefuseMissingFolder(typed.front());
    return;
  }
  if (fRequest.mode == TFileDialogRequest::TMode::Open) {
    // A name without an extension gets the default one only when it does not exist as typed.
    if (!typed.isEmpty() && !QFileInfo::exists(typed.front())) setDefaultSuffix(fRequest.defaultSuffix);
    QFileDialog::accept();
    setDefaultSuffix(QString());
    return;
  }
  setDefaultSuffix(FilterExtension(selectedNameFilter(), QString()));
  QFileDialog::accept();
}

void TFileDialog::RefuseMissingFolder(const QString& fileName) {
  const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
  QMessageBox::warning(
      this, windowTitle(),
      tr("%1\nFolder not found.\nPlease verify the correct folder name was given.").arg(folder));
}

TFileDialogResult ExecCommonFileDialog(QWidget* parent, const TFileDialogRequest& request,
                                       QString* lastFolder) {
  TFileDialog dialog(parent, request, lastFolder != nullptr ? *lastFolder : QString());
  TFileDialogResult result;
  result.filterIndex = request.filterIndex;
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty()) return result;
  result.accepted = true;
  result.fileName = dialog.ChosenFile();
  result.filterIndex = dialog.SelectedFilterIndex();
  if (lastFolder != nullptr) *lastFolder = dialog.directory().absolutePath();
  return result;
}

}  // namespace shs::ui
