#include "ui/widgets/FontDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "ListKeys.h"
#include "ui/widgets/AccessibleRole.h"

namespace shs::ui {

namespace {

const QStringList& StyleNames() {
  static const QStringList names = {QStringLiteral("Regular"), QStringLiteral("Italic"),
                                    QStringLiteral("Bold"), QStringLiteral("Bold Italic")};
  return names;
}

int StyleIndex(bool bold, bool italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }

// The font that the sample shows for a face, a size (0: the face's default) and a style index.
QFont SampleFont(const QString& face, int size, int style) {
  QFont font(face);
  if (size > 0) font.setPointSize(size);
  font.setBold(style >= 2);
  font.setItalic(style % 2 == 1);
  return font;
}

const QList<int>& ListedSizes() {
  static const QList<int> sizes = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32};
  return sizes;
}

// The font dialog's lists show this many rows.
constexpr int kListRows = 7;

// A list as wide as its widest item, within a range of average characters, and as high as a
// number of rows, so that the dialog opens no larger than it needs to be.
class TCompactList : public QListWidget {
 public:
  TCompactList(int fewestCharacters, int mostCharacters, QWidget* parent)
      : QListWidget(parent), fFewest(fewestCharacters), fMost(mostCharacters) {}

  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    const int frame = 2 * frameWidth();
    const int widest = std::clamp(sizeHintForColumn(0), metrics.averageCharWidth() * fFewest,
                                  metrics.averageCharWidth() * fMost);
    const int row = count() > 0 ? sizeHintForRow(0) : metrics.height();
    return {widest + verticalScrollBar()->sizeHint().width() + frame, row * kListRows + frame};
  }

 private:
  int fFewest;
  int fMost;
};

}  // namespace

TFontDialog::TFontDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FontDialog"));
  setWindowTitle(tr("Font"));

  auto* grid = new QGridLayout;
  const auto addColumn = [&](int column, const QString& caption, const QString& name, int fewestCharacters,
                             int mostCharacters, QLineEdit*& edit, QListWidget*& list) {
    auto* label = new QLabel(caption, this);
    edit = new QLineEdit(this);
    edit->setObjectName(name + QStringLiteral("Edit"));
    list = new TCompactList(fewestCharacters, mostCharacters, this);
    list->setObjectName(name + QStringLiteral("List"));
    label->setBuddy(edit);
    // The field is named by its caption through the buddy; the list is named for itself.
    list->setAccessibleName(QString(caption).remove(u'&').remove(u':'));
    // The arrow keys in the field move through the list, so each column works from the keyboard.
    TListKeys::Forward(edit, list);
    grid->addWidget(label, 0, column);
    grid->addWidget(edit, 1, column);
    grid->addWidget(list, 2, column);
  };
  addColumn(0, tr("&Font:"), QStringLiteral("face"), 16, 32, fFaceEdit, fFaceList);
  addColumn(1, tr("Font st&yle:"), QStringLiteral("style"), 12, 16, fStyleEdit, fStyleList);
  addColumn(2, tr("&Size:"), QStringLiteral("size"), 5, 6, fSizeEdit, fSizeList);
  fStyleEdit->setReadOnly(true);

  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isPrivateFamily(family)) fFaceList->addItem(family);
  }
  fStyleList->addItems(StyleNames());
  for (int size : ListedSizes()) fSizeList->addItem(QString::number(size));
  // Each column is as wide as its list; the face column takes what the dialog gains.
  for (auto [edit, list] : {std::pair{fFaceEdit, fFaceList}, std::pair{fStyleEdit, fStyleList},
                            std::pair{fSizeEdit, fSizeList}}) {
    edit->setMinimumWidth(list->sizeHint().width());
    edit->setMaximumWidth(list == fFaceList ? QWIDGETSIZE_MAX : list->sizeHint().width());
    list->setMinimumWidth(list->sizeHint().width());
    list->setMaximumWidth(edit->maximumWidth());
  }
  grid->setColumnStretch(0, 1);

  auto* sampleBox = new QGroupBox(tr("Sample"), this);
  fSample = new QLabel(QStringLiteral("AaBbYyZz"), sampleBox);
  fSample->setObjectName(QStringLiteral("sample"));
  fSample->setAlignment(Qt::AlignCenter);
  // The box holds the dialog's own face at the largest size, and no more: a large sample never
  // grows the dialog. Faces differ (at 32 points one face's line is a third taller than
  // another's), and measuring every installed face would slow the dialog's opening, so a
  // taller sample scrolls in its box instead of being clipped.
  fSample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  fSampleView = new QScrollArea(sampleBox);
  fSampleView->setObjectName(QStringLiteral("sampleView"));
  fSampleView->setAccessibleName(QStringLiteral("Sample"));
  SetAccessibleRole(fSampleView, QAccessible::Grouping);
  fSampleView->setFrameShape(QFrame::NoFrame);
  fSampleView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fSampleView->setWidgetResizable(true);
  fSampleView->setWidget(fSample);
  fSampleView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  fSampleView->setFixedHeight(QFontMetrics(SampleFont(font().family(), kMaxFontSize, 0)).height());
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  sampleLayout->setContentsMargins(4, 0, 4, 0);
  sampleLayout->addWidget(fSampleView);

  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("note"));
  fNote->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TFontDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFontDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(sampleBox);
  layout->addWidget(fNote);
  layout->addWidget(buttons);

  connect(fFaceList, &QListWidget::currentTextChanged, this, [this](const QString& face) {
    if (fSyncing || face.isEmpty()) return;
    fFaceEdit->setText(face);
  });
  connect(fFaceEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Typing moves the list to the first face that begins with the text.
    const auto found = fFaceList->findItems(text, Qt::MatchStartsWith);
    fSyncing = true;
    if (!found.isEmpty()) fFaceList->setCurrentItem(found.front());
    fSyncing = false;
    UpdateSample();
  });
  connect(fFaceEdit, &QLineEdit::textChanged, this, [this] {
    UpdateSample();
    ClearSettledNote();
  });
  connect(fStyleList, &QListWidget::currentTextChanged, this, [this](const QString& style) {
    fStyleEdit->setText(style);
    UpdateSample();
  });
  connect(fSizeList, &QListWidget::currentTextChanged, this, [this](const QString& size) {
    if (fSyncing || size.isEmpty()) return;
    fSizeEdit->setText(size);
  });
  connect(fSizeEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    const auto found = fSizeList->findItems(text.trimmed(), Qt::MatchExactly);
    fSyncing = true;
    fSizeList->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    fSyncing = false;
    UpdateSample();
    ClearSettledNote();
  });

  SetDialogFont(font());
}

bool TFontDialog::FaceListed(const QString& face, QString* listedName) const {
  const auto found = fFaceList->findItems(face, Qt::MatchFixedString);  // ignores case
  if (found.isEmpty()) return false;
  if (listedName) *listedName = found.front()->text();
  return true;
}

void TFontDialog::SelectFace(const QString& face) {
  fFaceEdit->setText(face);
  const auto found = fFaceList->findItems(face, Qt::MatchFixedString);
  fSyncing = true;
  fFaceList->setCurrentItem(found.isEmpty() ? nullptr : found.front());
  fSyncing = false;
  if (fFaceList->currentItem()) fFaceList->scrollToItem(fFaceList->currentItem());
}

void TFontDialog::SelectSize(int size) { fSizeEdit->setText(QString::number(size)); }

void TFontDialog::SetDialogFont(const QFont& font) {
  fFont = font;
  // A generic name such as "monospace" shows as the face it resolves to.
  QString face = font.family();
  if (!FaceListed(face, &face)) {
    const QString resolved = QFontInfo(font).family();
    if (FaceListed(resolved, &face) || face.isEmpty()) face = resolved;
  }
  SelectFace(face);
  fStyleList->setCurrentRow(StyleIndex(font.bold(), font.italic()));
  int size = font.pointSize();
  if (size <= 0) size = QFontInfo(font).pointSize();
  SelectSize(size);
  fNote->clear();
  fNoteField = nullptr;
  UpdateSample();
}

QFont TFontDialog::DialogFont() const { return fFont; }

int TFontDialog::TypedSize() const {
  bool ok = false;
  const int size = fSizeEdit->text().trimmed().toInt(&ok);
  return ok && size >= kMinFontSize && size <= kMaxFontSize ? size : 0;
}

void TFontDialog::Complain(QLineEdit* field, const QString& note) {
  fNote->setText(note);
  fNoteField = field;
  field->setFocus();
  field->selectAll();
}

void TFontDialog::ClearSettledNote() {
  const bool settled = (fNoteField == fFaceEdit && FaceListed(fFaceEdit->text().trimmed(), nullptr)) ||
                       (fNoteField == fSizeEdit && TypedSize() != 0);
  if (!settled) return;
  fNote->clear();
  fNoteField = nullptr;
}

void TFontDialog::UpdateSample() {
  const QFont sample =
      SampleFont(fFaceEdit->text().trimmed(), TypedSize(), std::max(0, fStyleList->currentRow()));
  fSample->setFont(sample);
  // As high as the sample's line: the box scrolls when that is more than it holds.
  fSample->setMinimumHeight(QFontMetrics(sample).height());
}

void TFontDialog::accept() {
  QString face;
  if (!FaceListed(fFaceEdit->text().trimmed(), &face)) {
    Complain(fFaceEdit, tr("There is no font with that name.  Choose a font from the list of fonts."));
    return;
  }
  const int size = TypedSize();
  if (size == 0) {
    Complain(fSizeEdit, tr("Size must be between %1 and %2 points.").arg(kMinFontSize).arg(kMaxFontSize));
    return;
  }
  const int style = std::max(0, fStyleList->currentRow());
  QFont chosen(face);
  chosen.setPointSize(size);
  chosen.setBold(style >= 2);
  chosen.setItalic(style % 2 == 1);
  chosen.setUnderline(false);
  chosen.setStrikeOut(false);
  fFont = chosen;
  fNote->clear();
  fNoteField = nullptr;
  QDialog::accept();
}

bool ExecCommonFontDialog(QWidget* parent, QFont& font) {
  TFontDialog dialog(parent);
  dialog.SetDialogFont(font);
  if (dialog.exec() != QDialog::Accepted) return false;
  font = dialog.DialogFont();
  return true;
}

}  // namespace shs::ui
