#include "ui/widgets/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/widgets/AccessibleRole.h"

namespace shs::ui {

namespace {

constexpr int kGridColumns = 8;
constexpr QSize kSwatchSize(24, 20);

// A grid of swatches: one stop of the Tab key, entered at the picked swatch or else the
// first; inside it the arrow keys, Home and End move the focus and pick nothing. It is the
// buddy of its caption, so the caption's access key puts the focus there as well.
class TSwatchGrid : public QWidget {
 public:
  explicit TSwatchGrid(QWidget* parent) : QWidget(parent), fLayout(new QGridLayout(this)) {
    fLayout->setContentsMargins(0, 0, 0, 0);
    fLayout->setSpacing(2);
    // Not a stop of the Tab key itself; the caption's access key reaches it, and its focus
    // proxy, the entry swatch, takes the focus.
    setFocusPolicy(Qt::ClickFocus);
  }

  void Add(TColorSwatch* swatch) {
    const int index = static_cast<int>(fSwatches.size());
    fLayout->addWidget(swatch, index / kGridColumns, index % kGridColumns);
    fSwatches << swatch;
    swatch->installEventFilter(this);
    SetTabStop(Entry());
  }

  // The picked swatch when it is in this grid, else the first.
  TColorSwatch* Entry() const {
    const auto picked = std::find_if(fSwatches.cbegin(), fSwatches.cend(),
                                     [](const TColorSwatch* swatch) { return swatch->isChecked(); });
    return picked != fSwatches.cend() ? *picked : fSwatches.value(0);
  }

  // Called when the pick changes: unless the focus is inside, the grid is entered at the pick.
  void PickChanged() {
    if (!Holds(QApplication::focusWidget())) SetTabStop(Entry());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* swatch = qobject_cast<TColorSwatch*>(watched);
    if (swatch == nullptr) return false;
    switch (event->type()) {
      case QEvent::FocusIn:
        SetTabStop(swatch);
        break;
      case QEvent::FocusOut:
        // The focus has moved already: leaving the grid, it is entered at the pick next time.
        if (!Holds(QApplication::focusWidget())) SetTabStop(Entry());
        break;
      case QEvent::KeyPress:
        return MoveFocus(swatch, static_cast<QKeyEvent*>(event));
      default:
        break;
    }
    return false;
  }

 private:
  bool Holds(const QWidget* widget) const {
    return std::find(fSwatches.cbegin(), fSwatches.cend(), widget) != fSwatches.cend();
  }

  // Only `stop` is reached with Tab; the others with the arrow keys or the mouse.
  void SetTabStop(TColorSwatch* stop) {
    for (TColorSwatch* swatch : fSwatches)
      swatch->setFocusPolicy(swatch == stop ? Qt::StrongFocus : Qt::ClickFocus);
    setFocusProxy(stop);
  }

  bool MoveFocus(TColorSwatch* from, const QKeyEvent* key) {
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const int count = static_cast<int>(fSwatches.size());
    const int index = static_cast<int>(fSwatches.indexOf(from));
    int to = index;
    switch (key->key()) {
      case Qt::Key_Left:
        to = index % kGridColumns > 0 ? index - 1 : index;
        break;
      case Qt::Key_Right:
        to = index % kGridColumns < kGridColumns - 1 && index + 1 < count ? index + 1 : index;
        break;
      case Qt::Key_Up:
        to = index >= kGridColumns ? index - kGridColumns : index;
        break;
      case Qt::Key_Down:
        to = index + kGridColumns < count ? index + kGridColumns : index;
        break;
      case Qt::Key_Home:
        to = 0;
        break;
      case Qt::Key_End:
        to = count - 1;
        break;
      default:
        return false;
    }
    fSwatches[to]->setFocus(Qt::TabFocusReason);
    return true;
  }

  QGridLayout* fLayout;
  QList<TColorSwatch*> fSwatches;
};

QString WithoutAccessKey(QString caption) {
  caption.remove(u'&');
  if (caption.endsWith(u':')) caption.chop(1);
  return caption;
}

}  // namespace

const QList<TNamedColor>& BasicColors() {
  static const QList<TNamedColor> colors = {
      {"Black", qRgb(0, 0, 0)},
      {"Maroon", qRgb(128, 0, 0)},
      {"Green", qRgb(0, 128, 0)},
      {"Olive", qRgb(128, 128, 0)},
      {"Navy", qRgb(0, 0, 128)},
      {"Purple", qRgb(128, 0, 128)},
      {"Teal", qRgb(0, 128, 128)},
      {"Gray", qRgb(128, 128, 128)},
      {"Silver", qRgb(192, 192, 192)},
      {"Red", qRgb(255, 0, 0)},
      {"Lime", qRgb(0, 255, 0)},
      {"Yellow", qRgb(255, 255, 0)},
      {"Blue", qRgb(0, 0, 255)},
      {"Fuchsia", qRgb(255, 0, 255)},
      {"Aqua", qRgb(0, 255, 255)},
      {"White", qRgb(255, 255, 255)},
      // Reds and oranges
      {"Brown", qRgb(165, 42, 42)},
      {"Firebrick", qRgb(178, 34, 34)},
      {"Crimson", qRgb(220, 20, 60)},
      {"Tomato", qRgb(255, 99, 71)},
      {"Coral", qRgb(255, 127, 80)},
      {"Orange Red", qRgb(255, 69, 0)},
      {"Dark Orange", qRgb(255, 140, 0)},
      {"Orange", qRgb(255, 165, 0)},
      // Yellows, browns and greys
      {"Gold", qRgb(255, 215, 0)},
      {"Khaki", qRgb(240, 230, 140)},
      {"Wheat", qRgb(245, 222, 179)},
      {"Tan", qRgb(210, 180, 140)},
      {"Chocolate", qRgb(210, 105, 30)},
      {"Sienna", qRgb(160, 82, 45)},
      {"Dim Gray", qRgb(105, 105, 105)},
      {"Light Gray", qRgb(211, 211, 211)},
      // Greens
      {"Dark Green", qRgb(0, 100, 0)},
      {"Forest Green", qRgb(34, 139, 34)},
      {"Sea Green", qRgb(46, 139, 87)},
      {"Olive Drab", qRgb(107, 142, 35)},
      {"Yellow Green", qRgb(154, 205, 50)},
      {"Light Green", qRgb(144, 238, 144)},
      {"Spring Green", qRgb(0, 255, 127)},
      {"Turquoise", qRgb(64, 224, 208)},
      // Blues, purples and pinks
      {"Steel Blue", qRgb(70, 130, 180)},
      {"Royal Blue", qRgb(65, 105, 225)},
      {"Sky Blue", qRgb(135, 206, 235)},
      {"Midnight Blue", qRgb(25, 25, 112)},
      {"Indigo", qRgb(75, 0, 130)},
      {"Violet", qRgb(238, 130, 238)},
      {"Pink", qRgb(255, 192, 203)},
      {"Hot Pink", qRgb(255, 105, 180)},
  };
  return colors;
}

QString ColorName(const QColor& colour) {
  const QRgb rgb = colour.rgb();
  for (const TNamedColor& named : BasicColors()) {
    if (named.rgb == rgb) return QString::fromLatin1(named.name);
  }
  return QStringLiteral("Red %1, Green %2, Blue %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

void PaintSwatch(QPainter& painter, const QRect& rect, const QColor& colour, TSwatchMarks marks,
                 const QPalette& palette) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(rect, palette.color(QPalette::Window));
  if (marks.picked) {
    // A solid frame two pixels wide along the edge.
    const QColor frame = palette.color(QPalette::Highlight);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 2), frame);
    painter.fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width(), 2), frame);
    painter.fillRect(QRect(rect.left(), rect.top(), 2, rect.height()), frame);
    painter.fillRect(QRect(rect.right() - 1, rect.top(), 2, rect.height()), frame);
  }
  if (marks.focused) {
    // A dotted line one pixel wide just inside it.
    QPen dotted(palette.color(QPalette::WindowText), 0, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(2, 2, -3, -3));
  }
  const QRect cell = rect.adjusted(4, 4, -4, -4);
  painter.fillRect(cell, colour);
  painter.setPen(QPen(palette.color(QPalette::Dark), 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(cell.adjusted(0, 0, -1, -1));
  painter.restore();
}

TColorSwatch::TColorSwatch(const QColor& colour, QWidget* parent) : QAbstractButton(parent), fColour(colour) {
  setCheckable(true);
  setFixedSize(kSwatchSize);
  setProperty("swatchColor", colour);
  setAccessibleName(ColorName(colour));
  setToolTip(ColorName(colour));
}

QSize TColorSwatch::sizeHint() const { return kSwatchSize; }

void TColorSwatch::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PaintSwatch(painter, rect(), fColour, Marks(), palette());
}

TColorDialog::TColorDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ColorDialog"));
  setWindowTitle(tr("Color"));

  auto* layout = new QVBoxLayout(this);
  const auto addGrid = [&](const QString& caption, const QList<QColor>& colours, const QString& slotName) {
    auto* label = new QLabel(caption, this);
    auto* grid = new TSwatchGrid(this);
    // Announced as a group named by its caption when the focus enters it.
    SetAccessibleRole(grid, QAccessible::Grouping);
    grid->setAccessibleName(WithoutAccessKey(caption));
    for (int i = 0; i < colours.size(); ++i) {
      auto* swatch = new TColorSwatch(colours[i], grid);
      swatch->setObjectName(QStringLiteral("swatch%1").arg(fSwatches.size()));
      if (!slotName.isEmpty()) swatch->setAccessibleDescription(slotName.arg(i + 1));
      connect(swatch, &TColorSwatch::clicked, this, [this, swatch] { Pick(swatch); });
      grid->Add(swatch);
      fSwatches << swatch;
    }
    label->setBuddy(grid);
    layout->addWidget(label);
    layout->addWidget(grid);
    fGrids << grid;
  };
  QList<QColor> basic;
  for (const TNamedColor& named : BasicColors()) basic << QColor(named.rgb);
  QList<QColor> custom;
  for (int i = 0; i < QColorDialog::customCount(); ++i) custom << QColorDialog::customColor(i);
  addGrid(tr("&Basic colors:"), basic, QString());
  addGrid(tr("&Custom colors:"), custom, tr("Custom color %1"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Enter is OK wherever the focus is, also on Cancel; Space presses the focused button.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &TColorDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TColorDialog::reject);
  layout->addWidget(buttons);
}

void TColorDialog::Pick(TColorSwatch* swatch) {
  MarkPicked(swatch);
  fColour = swatch->SwatchColor();
}

void TColorDialog::MarkPicked(TColorSwatch* picked) {
  for (TColorSwatch* swatch : fSwatches) swatch->setChecked(swatch == picked);
  for (QWidget* grid : fGrids) static_cast<TSwatchGrid*>(grid)->PickChanged();
}

void TColorDialog::SetColor(const QColor& colour) {
  fColour = colour;
  const auto match = std::find_if(fSwatches.cbegin(), fSwatches.cend(), [&](const TColorSwatch* swatch) {
    return swatch->SwatchColor().rgb() == colour.rgb();
  });
  MarkPicked(match != fSwatches.cend() ? *match : nullptr);
}

bool ExecCommonColorDialog(QWidget* parent, QColor& colour) {
  TColorDialog dialog(parent);
  dialog.SetColor(colour);
  if (dialog.exec() != QDialog::Accepted) return false;
  colour = dialog.Color();
  return true;
}

}  // namespace shs::ui
