#include "ui/widgets/ColorDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace shs::ui {

namespace {

constexpr int kBasicColorCount = 48;
constexpr int kBasicColorColumns = 8;

}  // namespace

TColorDialog::TColorDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ColorDialog"));
  setWindowTitle(tr("Color"));

  // The picked swatch wears a frame in the highlight colour.
  setStyleSheet(
      QStringLiteral("QToolButton { border: 1px solid palette(mid); padding: 1px; }"
                     "QToolButton:checked { border: 2px solid palette(highlight); padding: 0px; }"));
  const auto makeGrid = [&](const QString& caption, int count, auto colourAt, QVBoxLayout* into) {
    auto* label = new QLabel(caption, this);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int i = 0; i < count; ++i) {
      const QColor colour = colourAt(i);
      auto* swatch = new QToolButton(this);
      swatch->setObjectName(QStringLiteral("swatch%1").arg(m_swatches.size()));
      swatch->setCheckable(true);
      swatch->setFixedSize(24, 20);
      swatch->setIconSize(QSize(16, 12));
      QPixmap pixmap(16, 12);
      pixmap.fill(colour);
      swatch->setIcon(QIcon(pixmap));
      swatch->setToolTip(colour.name());
      swatch->setProperty("swatchColor", colour);
      connect(swatch, &QToolButton::clicked, this, [this, swatch, colour] { Pick(swatch, colour); });
      grid->addWidget(swatch, i / kBasicColorColumns, i % kBasicColorColumns);
      m_swatches << swatch;
    }
    if (!m_swatches.isEmpty()) label->setBuddy(m_swatches.back());
    into->addWidget(label);
    into->addLayout(grid);
  };

  auto* layout = new QVBoxLayout(this);
  makeGrid(
      tr("&Basic colors:"), kBasicColorCount, [](int i) { return QColorDialog::standardColor(i); }, layout);
  makeGrid(
      tr("&Custom colors:"), QColorDialog::customCount(), [](int i) { return QColorDialog::customColor(i); },
      layout);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TColorDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TColorDialog::reject);
  layout->addWidget(buttons);
}

void TColorDialog::Pick(QToolButton* swatch, const QColor& colour) {
  for (QToolButton* other : m_swatches) other->setChecked(other == swatch);
  m_colour = colour;
}

void TColorDialog::SetColor(const QColor& colour) {
  m_colour = colour;
  QToolButton* match = nullptr;
  for (QToolButton* swatch : m_swatches) {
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
