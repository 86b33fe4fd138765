/*
 * Builds the program's open/save file, font and colour dialogs on Qt widgets; each is shown
 * modally by an Exec function that copies the result back only on OK. The file dialog is Qt's
 * non-native QFileDialog. Its filters are rewritten by FileDialogNameFilters, a save name takes
 * the extension of the selected filter's first pattern, and a folder kept in a function-local
 * static, updated only by a confirmed dialog, is where the next dialog opens. The font dialog
 * keeps three entry fields in step with three lists through signal handlers, with m_syncing
 * stopping a list change from rewriting the field that caused it; face and size are checked only
 * in accept. The colour dialog lays out checkable swatches from Qt's standard and custom colours
 * and keeps at most one checked.
 */
#include "ui/CommonDialogs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "ui/ListKeys.h"

namespace shs::ui {

namespace {

// The folder that the file dialogs show next; empty until one was confirmed.
QString& LastFolder() {
  // Function-local static, so the folder lives for the whole run and is shared by every file
  // dialog; ExecCommonFileDialog writes it and the TFileDialog constructor reads it.
  static QString folder;
  return folder;
}

// The order matches StyleIndex: row 0 regular, 1 italic, 2 bold, 3 bold italic. UpdateSample and
// accept decode a row the same way: row 2 or more is bold, an odd row is italic.
const QStringList& StyleNames() {
  static const QStringList names = {QStringLiteral("Regular"), QStringLiteral("Italic"),
                                    QStringLiteral("Bold"), QStringLiteral("Bold Italic")};
  return names;
}

// Example: bold and italic give 2 + 1 = 3, the row of "Bold Italic".
int StyleIndex(bool bold, bool italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }

const QList<int>& ListedSizes() {
  // The size list's rows, running from kMinFontSize to kMaxFontSize. A size between them such as
  // 13 can still be typed and is accepted; it only selects no row.
  static const QList<int> sizes = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32};
  return sizes;
}

// The extension that a name typed without one gets under `filter` (as the dialog shows it):
// the extension of its first pattern when that is "*.ext", else `fallback`.
QString FilterExtension(const QString& filter, const QString& fallback) {
  // Matches an opening parenthesis, blanks and "*.", then an extension with no blank, ';',
  // wildcard, bracket or parenthesis, followed by a blank, ';' or ')'. Example: "Text
  // (*.txt;*.log)" gives "txt", while "All Files (*)" and "All Files (*.*)" do not match and give
  // `fallback`.
  static const QRegularExpression firstPattern(QStringLiteral("\\(\\s*\\*\\.([^\\s;*?\\[\\]()]+)[\\s;)]"));
  const QRegularExpressionMatch match = firstPattern.match(filter);
  return match.hasMatch() ? match.captured(1) : fallback;
}

// The font dialog's lists show this many rows.
constexpr int kListRows = 7;

// A list as wide as its widest item, within a range of average characters, and as high as a
// number of rows, so that the dialog opens no larger than it needs to be.
class TCompactList : public QListWidget {
 public:
  TCompactList(int fewestCharacters, int mostCharacters, QWidget* parent)
      : QListWidget(parent), m_fewest(fewestCharacters), m_most(mostCharacters) {}

  // Width is the widest item clamped between m_fewest and m_most average characters, plus the
  // scroll bar and both frame edges; height is kListRows rows plus the frames. Example: with an
  // average character width of 7 and the size column's 5 to 6 characters, an item hint of 20
  // becomes 35 and one of 50 becomes 42, before the scroll bar and frame are added.
  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    const int frame = 2 * frameWidth();
    const int widest = std::clamp(sizeHintForColumn(0), metrics.averageCharWidth() * m_fewest,
                                  metrics.averageCharWidth() * m_most);
    // An empty list has no row to measure, so the font's line height is used as the row height.
    const int row = count() > 0 ? sizeHintForRow(0) : metrics.height();
    return {widest + verticalScrollBar()->sizeHint().width() + frame, row * kListRows + frame};
  }

 private:
  int m_fewest;
  int m_most;
};

// 48 swatches in rows of 8 make a basic grid of 6 rows; the custom grid uses the same column
// count.
constexpr int kBasicColorCount = 48;
constexpr int kBasicColorColumns = 8;

}  // namespace

// Example: "Documents (*.doc;*.*)" becomes "Documents (*.doc *)", and "All (*.* *)" becomes "All
// (*)" once the duplicate is dropped.
QStringList FileDialogNameFilters(const QStringList& filters) {
  // The patterns stand in the last pair of parentheses, separated by blanks or ";".
  static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
  QStringList shown;
  for (const QString& filter : filters) {
    const QRegularExpressionMatch match = patterns.match(filter);
    // A filter with no parenthesised group at its end, such as "Everything", is passed through
    // unchanged.
    if (!match.hasMatch()) {
      shown << filter;
      continue;
    }
    QStringList parts =
        match.captured(1).split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
    for (QString& part : parts) {
      if (part == QLatin1String("*.*")) part = QStringLiteral("*");
    }
    // removeDuplicates keeps the first of each pattern, so the written order survives.
    parts.removeDuplicates();
    // Text before the parentheses, including its trailing blank, is kept as written; only the
    // pattern list is rebuilt, joined by single blanks.
    shown << filter.left(match.capturedStart(0)) + QLatin1Char('(') + parts.join(QLatin1Char(' ')) +
                 QLatin1Char(')');
  }
  return shown;
}

TFileDialog::TFileDialog(QWidget* parent, const TFileDialogRequest& request)
    : QFileDialog(parent), m_request(request) {
  const bool open = request.mode == TFileDialogRequest::TMode::Open;
  // Qt's own dialog on every desktop, so the filters, the extension and the questions
  // behave the same everywhere.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setWindowTitle(request.title);
  setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Open takes only a file that exists; Save takes any name, with the overwrite question switched
  // on by the next line.
  setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  setOption(QFileDialog::DontConfirmOverwrite, false);
  // FileDialogNameFilters returns one string per input, so indexes into this list line up one for
  // one with request.filters.
  const QStringList filters = FileDialogNameFilters(request.filters);
  setNameFilters(filters);
  // An index out of range leaves Qt's own choice of filter selected.
  if (request.filterIndex >= 0 && request.filterIndex < filters.size())
    selectNameFilter(filters[request.filterIndex]);
  // Open adds its extension on OK, and only to a name that does not exist as typed; while
  // the user types, the list follows the name as typed.
  setDefaultSuffix(open ? QString() : FilterExtension(selectedNameFilter(), request.defaultSuffix));
  if (!open) {
    // Save follows the filter as the user switches it. Example: going from "Text (*.txt)" to "All
    // Files (*)" changes the suffix from "txt" to the request's default.
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
      setDefaultSuffix(FilterExtension(filter, m_request.defaultSuffix));
    });
  }
  // m_chosen is set only when QFileDialog::accept emits fileSelected, so it stays empty after
  // Cancel and after a refused Save.
  connect(this, &QFileDialog::fileSelected, this, [this](const QString& file) { m_chosen = file; });
  // Without a remembered folder, Qt's own starting directory is kept.
  if (!LastFolder().isEmpty()) setDirectory(LastFolder());
  // Clears any name so the dialog opens with an empty file field.
  selectFile(QString());
}

int TFileDialog::SelectedFilterIndex() const {
  const int index = nameFilters().indexOf(selectedNameFilter());
  // A filter string not found in the list (index -1) falls back to the request's index.
  return index >= 0 ? index : m_request.filterIndex;
}

void TFileDialog::accept() {
  if (m_request.mode == TFileDialogRequest::TMode::Open) {
    // A name without an extension gets the default one only when it does not exist as typed.
    const QStringList typed = selectedFiles();
    // Example: when no file "notes" exists, typing "notes" sets the default suffix so the base
    // accept adds it. When "notes" exists, it is opened as typed.
    if (!typed.isEmpty() && !QFileInfo::exists(typed.front())) setDefaultSuffix(m_request.defaultSuffix);
    QFileDialog::accept();
    // Reset after each OK attempt, so while the dialog stays open the file list again follows the
    // name as typed.
    setDefaultSuffix(QString());
    return;
  }
  // Recomputed on every OK from the filter selected at that moment, independent of the
  // filterSelected handler.
  setDefaultSuffix(FilterExtension(selectedNameFilter(), m_request.defaultSuffix));
  const QStringList names = selectedFiles();
  // The name's folder is resolved to an absolute path. When it is not an existing directory, the
  // dialog stays open and the base accept, which would close it, is not reached.
  if (!names.isEmpty() && !QFileInfo(QFileInfo(names.front()).absolutePath()).isDir()) {
    RefuseMissingFolder(names.front());
    return;
  }
  QFileDialog::accept();
}

void TFileDialog::RefuseMissingFolder(const QString& fileName) {
  // Native separators make the message show the path as the platform writes it, e.g. with
  // backslashes on Windows.
  const QString folder = QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
  QMessageBox::warning(
      this, windowTitle(),
      tr("%1\nFolder not found.\nPlease verify the correct folder name was given.").arg(folder));
}

TFileDialogResult ExecCommonFileDialog(QWidget* parent, const TFileDialogRequest& request) {
  TFileDialog dialog(parent, request);
  TFileDialogResult result;
  result.filterIndex = request.filterIndex;
  // Cancel, or an accept that set no file, returns accepted false with the request's filterIndex
  // unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty()) return result;
  result.accepted = true;
  result.fileName = dialog.ChosenFile();
  result.filterIndex = dialog.SelectedFilterIndex();
  // Only an accepted dialog updates the remembered folder, taken as the absolute path of the
  // folder shown at OK.
  LastFolder() = dialog.directory().absolutePath();
  return result;
}

// ---------------------------------------------------------------------------------------
// Font dialog

TFontDialog::TFontDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FontDialog"));
  setWindowTitle(tr("Font"));

  // Three columns of label, entry field and list, in rows 0, 1 and 2 of one grid.
  auto* grid = new QGridLayout;
  const auto addColumn = [&](int column, const QString& caption, const QString& name, int fewestCharacters,
                             int mostCharacters, QLineEdit*& edit, QListWidget*& list) {
    auto* label = new QLabel(caption, this);
    edit = new QLineEdit(this);
    edit->setObjectName(name + QStringLiteral("Edit"));
    // The character ranges passed below set each list's width: 16 to 32 for faces, 12 to 16 for
    // styles, 5 to 6 for sizes.
    list = new TCompactList(fewestCharacters, mostCharacters, this);
    list->setObjectName(name + QStringLiteral("List"));
    // The label's access key focuses the entry field, e.g. Alt+F for the face column.
    label->setBuddy(edit);
    // The arrow keys in the field move through the list, so each column works from the keyboard.
    TListKeys::Forward(edit, list);
    grid->addWidget(label, 0, column);
    grid->addWidget(edit, 1, column);
    grid->addWidget(list, 2, column);
  };
  addColumn(0, tr("&Font:"), QStringLiteral("face"), 16, 32, m_faceEdit, m_faceList);
  addColumn(1, tr("Font st&yle:"), QStringLiteral("style"), 12, 16, m_styleEdit, m_styleList);
  addColumn(2, tr("&Size:"), QStringLiteral("size"), 5, 6, m_sizeEdit, m_sizeList);
  // The style is chosen only from its list; the field just shows the selected row's name.
  m_styleEdit->setReadOnly(true);

  for (const QString& family : QFontDatabase::families()) {
    // Private families are left out of the list, so accept refuses them as unknown faces.
    if (!QFontDatabase::isPrivateFamily(family)) m_faceList->addItem(family);
  }
  m_styleList->addItems(StyleNames());
  for (int size : ListedSizes()) m_sizeList->addItem(QString::number(size));
  // Each column is as wide as its list; the face column takes what the dialog gains.
  for (auto [edit, list] : {std::pair{m_faceEdit, m_faceList}, std::pair{m_styleEdit, m_styleList},
                            std::pair{m_sizeEdit, m_sizeList}}) {
    // The minimums come from each list's size hint after its items were added, so the hint
    // measures the real widest entry.
    edit->setMinimumWidth(list->sizeHint().width());
    // The style and size fields are capped at their list's width; the face field has no cap so it
    // can grow with the dialog.
    edit->setMaximumWidth(list == m_faceList ? QWIDGETSIZE_MAX : list->sizeHint().width());
    list->setMinimumWidth(list->sizeHint().width());
    list->setMaximumWidth(edit->maximumWidth());
  }
  // Only column 0 stretches, so extra width goes to the face column.
  grid->setColumnStretch(0, 1);

  auto* sampleBox = new QGroupBox(tr("Sample"), this);
  m_sample = new QLabel(QStringLiteral("AaBbYyZz"), sampleBox);
  m_sample->setObjectName(QStringLiteral("sample"));
  m_sample->setAlignment(Qt::AlignCenter);
  // Room for the largest size, and no more: a large sample never grows the dialog.
  QFont largest = font();
  // The sample is always exactly one line of kMaxFontSize-point text high, whatever size is
  // chosen.
  largest.setPointSize(kMaxFontSize);
  // Its width hint is ignored, so wide sample text is clipped instead of widening the dialog.
  m_sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  m_sample->setFixedHeight(QFontMetrics(largest).height());
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  sampleLayout->setContentsMargins(4, 0, 4, 0);
  sampleLayout->addWidget(m_sample);

  m_note = new QLabel(this);
  m_note->setObjectName(QStringLiteral("note"));
  // Holds the reason OK was refused; empty otherwise.
  m_note->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TFontDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFontDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(sampleBox);
  layout->addWidget(m_note);
  layout->addWidget(buttons);

  connect(m_faceList, &QListWidget::currentTextChanged, this, [this](const QString& face) {
    // m_syncing is set while a handler moves the list itself, so the field keeps what was typed.
    // Example: typing "ar" selects the first face starting with "ar" but leaves "ar" in the field.
    // An empty text comes from a cleared selection and is ignored as well.
    if (m_syncing || face.isEmpty()) return;
    m_faceEdit->setText(face);
  });
  // textEdited fires only for user typing, not for setText, so SelectFace does not reach this
  // handler. findItems here ignores case. When no face matches, the list stays where it was.
  connect(m_faceEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Typing moves the list to the first face that begins with the text.
    const auto found = m_faceList->findItems(text, Qt::MatchStartsWith);
    m_syncing = true;
    if (!found.isEmpty()) m_faceList->setCurrentItem(found.front());
    m_syncing = false;
    UpdateSample();
  });
  // Runs for typed and programmatic changes alike, so the sample and the note follow every change
  // of the face text.
  connect(m_faceEdit, &QLineEdit::textChanged, this, [this] {
    UpdateSample();
    ClearSettledNote();
  });
  connect(m_styleList, &QListWidget::currentTextChanged, this, [this](const QString& style) {
    // No m_syncing check here: style changes come only from the list, because its field is
    // read-only.
    m_styleEdit->setText(style);
    UpdateSample();
  });
  connect(m_sizeList, &QListWidget::currentTextChanged, this, [this](const QString& size) {
    if (m_syncing || size.isEmpty()) return;
    m_sizeEdit->setText(size);
  });
  connect(m_sizeEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Only an exact match of the trimmed text selects a row. Example: "13" or "abc" clears the
    // selection; the sample then takes 13 from TypedSize, or keeps its default size for "abc".
    const auto found = m_sizeList->findItems(text.trimmed(), Qt::MatchExactly);
    m_syncing = true;
    m_sizeList->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    m_syncing = false;
    UpdateSample();
    ClearSettledNote();
  });

  // Starts from the dialog's own font; ExecCommonFontDialog then replaces it with the caller's.
  SetDialogFont(font());
}

bool TFontDialog::FaceListed(const QString& face, QString* listedName) const {
  const auto found = m_faceList->findItems(face, Qt::MatchFixedString);  // ignores case
  if (found.isEmpty()) return false;
  // listedName gets the list's spelling, so a case-insensitive hit for "arial" returns the listed
  // text, e.g. "Arial".
  if (listedName) *listedName = found.front()->text();
  return true;
}

// setText fires textChanged, which updates the sample and the note, but not textEdited, so the
// list is moved here directly. A face not in the list leaves no row selected.
void TFontDialog::SelectFace(const QString& face) {
  m_faceEdit->setText(face);
  const auto found = m_faceList->findItems(face, Qt::MatchFixedString);
  m_syncing = true;
  m_faceList->setCurrentItem(found.isEmpty() ? nullptr : found.front());
  m_syncing = false;
  if (m_faceList->currentItem()) m_faceList->scrollToItem(m_faceList->currentItem());
}

// Setting the field is enough: its textChanged handler selects the matching row and updates the
// sample.
void TFontDialog::SelectSize(int size) { m_sizeEdit->setText(QString::number(size)); }

void TFontDialog::SetDialogFont(const QFont& font) {
  m_font = font;
  // A generic name such as "monospace" shows as the face it resolves to.
  QString face = font.family();
  // A listed family takes its listed spelling. Otherwise the face that QFontInfo resolves is used
  // when it is listed or when the family is empty. An unlisted, non-empty family is shown as it is
  // and is refused on OK.
  if (!FaceListed(face, &face)) {
    const QString resolved = QFontInfo(font).family();
    if (FaceListed(resolved, &face) || face.isEmpty()) face = resolved;
  }
  SelectFace(face);
  m_styleList->setCurrentRow(StyleIndex(font.bold(), font.italic()));
  int size = font.pointSize();
  // pointSize is -1 for a font sized in pixels, so the point size QFontInfo reports for the
  // matched font is used instead.
  if (size <= 0) size = QFontInfo(font).pointSize();
  SelectSize(size);
  // A fresh font drops any earlier refusal note.
  m_note->clear();
  m_noteField = nullptr;
  UpdateSample();
}

// Holds the font given to SetDialogFont until accept succeeds; edits in the fields do not change
// it before then.
QFont TFontDialog::DialogFont() const { return m_font; }

int TFontDialog::TypedSize() const {
  bool ok = false;
  const int size = m_sizeEdit->text().trimmed().toInt(&ok);
  // Example: " 12 " gives 12, while "5", "33", "12.5" and "" all give 0.
  return ok && size >= kMinFontSize && size <= kMaxFontSize ? size : 0;
}

// m_noteField records which field the note is about, so ClearSettledNote removes it only once that
// field is valid. Selecting all lets the next key replace the bad entry.
void TFontDialog::Complain(QLineEdit* field, const QString& note) {
  m_note->setText(note);
  m_noteField = field;
  field->setFocus();
  field->selectAll();
}

void TFontDialog::ClearSettledNote() {
  // A note about the face clears once the face is listed, and one about the size once TypedSize is
  // non-zero; a fix to the other field leaves the note in place.
  const bool settled = (m_noteField == m_faceEdit && FaceListed(m_faceEdit->text().trimmed(), nullptr)) ||
                       (m_noteField == m_sizeEdit && TypedSize() != 0);
  if (!settled) return;
  m_note->clear();
  m_noteField = nullptr;
}

void TFontDialog::UpdateSample() {
  // Built from the entries as they stand, not from m_font, so the sample shows a face or size
  // before it is accepted.
  QFont sample(m_faceEdit->text().trimmed());
  // An invalid size leaves the QFont's default point size.
  if (const int size = TypedSize()) sample.setPointSize(size);
  // No selected row (-1) counts as Regular.
  const int style = std::max(0, m_styleList->currentRow());
  sample.setBold(style >= 2);
  sample.setItalic(style % 2 == 1);
  m_sample->setFont(sample);
}

// The face is checked before the size, so when both are wrong only the face note shows.
void TFontDialog::accept() {
  QString face;
  if (!FaceListed(m_faceEdit->text().trimmed(), &face)) {
    Complain(m_faceEdit, tr("There is no font with that name.  Choose a font from the list of fonts."));
    return;
  }
  const int size = TypedSize();
  if (size == 0) {
    Complain(m_sizeEdit, tr("Size must be between %1 and %2 points.").arg(kMinFontSize).arg(kMaxFontSize));
    return;
  }
  const int style = std::max(0, m_styleList->currentRow());
  // Built from the listed spelling found above, not from the typed text.
  QFont chosen(face);
  chosen.setPointSize(size);
  chosen.setBold(style >= 2);
  chosen.setItalic(style % 2 == 1);
  // Underline and strike-out are set off because the dialog offers no effects.
  chosen.setUnderline(false);
  chosen.setStrikeOut(false);
  m_font = chosen;
  m_note->clear();
  m_noteField = nullptr;
  QDialog::accept();
}

bool ExecCommonFontDialog(QWidget* parent, QFont& font) {
  TFontDialog dialog(parent);
  dialog.SetDialogFont(font);
  if (dialog.exec() != QDialog::Accepted) return false;
  font = dialog.DialogFont();
  return true;
}

// ---------------------------------------------------------------------------------------
// Colour dialog

TColorDialog::TColorDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ColorDialog"));
  setWindowTitle(tr("Color"));

  // The picked swatch wears a frame in the highlight colour.
  setStyleSheet(
      QStringLiteral("QToolButton { border: 1px solid palette(mid); padding: 1px; }"
                     "QToolButton:checked { border: 2px solid palette(highlight); padding: 0px; }"));
  // colourAt is generic so one builder serves both standardColor and customColor. Swatches are
  // appended to m_swatches in grid order, basic ones first.
  const auto makeGrid = [&](const QString& caption, int count, auto colourAt, QVBoxLayout* into) {
    auto* label = new QLabel(caption, this);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int i = 0; i < count; ++i) {
      const QColor colour = colourAt(i);
      auto* swatch = new QToolButton(this);
      // Named from the running count over both grids: basic swatches are swatch0 to swatch47, and
      // custom ones continue from swatch48.
      swatch->setObjectName(QStringLiteral("swatch%1").arg(m_swatches.size()));
      swatch->setCheckable(true);
      swatch->setFixedSize(24, 20);
      swatch->setIconSize(QSize(16, 12));
      QPixmap pixmap(16, 12);
      pixmap.fill(colour);
      swatch->setIcon(QIcon(pixmap));
      swatch->setToolTip(colour.name());
      // The colour is stored on the button so SetColor can compare against it later.
      swatch->setProperty("swatchColor", colour);
      connect(swatch, &QToolButton::clicked, this, [this, swatch, colour] { Pick(swatch, colour); });
      // Example: i = 13 goes to row 1, column 5.
      grid->addWidget(swatch, i / kBasicColorColumns, i % kBasicColorColumns);
      m_swatches << swatch;
    }
    // The access key focuses the last swatch built so far, which is the last one of this grid.
    if (!m_swatches.isEmpty()) label->setBuddy(m_swatches.back());
    into->addWidget(label);
    into->addLayout(grid);
  };

  auto* layout = new QVBoxLayout(this);
  makeGrid(
      tr("&Basic colors:"), kBasicColorCount, [](int i) { return QColorDialog::standardColor(i); }, layout);
  // customCount swatches show the custom colours as Qt holds them; this dialog offers no way to
  // change them.
  makeGrid(
      tr("&Custom colors:"), QColorDialog::customCount(), [](int i) { return QColorDialog::customColor(i); },
      layout);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TColorDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TColorDialog::reject);
  layout->addWidget(buttons);
}

void TColorDialog::Pick(QToolButton* swatch, const QColor& colour) {
  // Sets every swatch, so exactly the clicked one is checked, even if its own click had just
  // unchecked it.
  for (QToolButton* other : m_swatches) other->setChecked(other == swatch);
  m_colour = colour;
}

void TColorDialog::SetColor(const QColor& colour) {
  // The colour is kept even when no swatch matches, so OK without a click returns it unchanged.
  m_colour = colour;
  QToolButton* match = nullptr;
  for (QToolButton* swatch : m_swatches) {
    // Only the first swatch with equal rgb() is checked, so a colour found in both grids checks
    // the basic swatch.
    if (!match && swatch->property("swatchColor").value<QColor>().rgb() == colour.rgb()) match = swatch;
  }
  for (QToolButton* swatch : m_swatches) swatch->setChecked(swatch == match);
}

bool ExecCommonColorDialog(QWidget* parent, QColor& colour) {
  TColorDialog dialog(parent);
  dialog.SetColor(colour);
  if (dialog.exec() != QDialog::Accepted) return false;
  colour = dialog.Color();
  return true;
}

}  // namespace shs::ui
