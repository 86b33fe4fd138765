// The colour dialog of the main window. The Qt user exchange shows it through
// ExecCommonColorDialog; tests of the window script the exchange instead, and the dialog has
// tests of its own.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

class QPainter;

namespace shs::ui {

// Shows the colour dialog starting from `colour`. On OK `colour` becomes the colour chosen
// (the starting colour when none was picked); on Cancel it is left alone. True on OK.
bool ExecCommonColorDialog(QWidget* parent, QColor& colour);

// One colour of the basic grid and the name a screen reader speaks for it.
struct TNamedColor {
  const char* name;
  QRgb rgb;
};

// The basic grid, row by row, 8 to a row: the 16 basic colours (Black, Maroon, Green, Olive,
// Navy, Purple, Teal, Gray, Silver, Red, Lime, Yellow, Blue, Fuchsia, Aqua, White), then 32
// further colours with their usual names.
const QList<TNamedColor>& BasicColors();

// The name of `colour`: its name in the basic grid, else "Red r, Green g, Blue b".
QString ColorName(const QColor& colour);

// What a swatch shows besides its colour.
struct TSwatchMarks {
  bool picked = false;   // the colour OK gives: a solid frame in the highlight colour
  bool focused = false;  // the keyboard focus: a dotted line in the text colour, inside it
  bool operator==(const TSwatchMarks&) const = default;
};

// Paints a swatch of `colour` in `rect` (24 x 20): the two marks never look alike, and a
// swatch that is picked and focused shows both.
void PaintSwatch(QPainter& painter, const QRect& rect, const QColor& colour, TSwatchMarks marks,
                 const QPalette& palette);

// A swatch of the grid: a checkable button, checked while its colour is picked, named by its
// colour for a screen reader. Space picks it; its grid moves the focus with the arrow keys.
class TColorSwatch : public QAbstractButton {
  Q_OBJECT

 public:
  TColorSwatch(const QColor& colour, QWidget* parent = nullptr);

  QColor SwatchColor() const { return fColour; }
  // What the swatch paints now.
  TSwatchMarks Marks() const { return {isChecked(), hasFocus()}; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fColour;
};

// The colour dialog: the basic colour grid and the custom-colour slots, with no way to
// define custom colours. From the keyboard: Tab goes from grid to grid and to the buttons; the
// access key of a grid's caption (Alt+B, Alt+C) puts the focus in that grid, on the picked
// swatch or else the first, and picks nothing; the arrow keys move inside a grid; Space (or a
// click) picks the swatch; Enter is OK wherever the focus is, Escape is Cancel. OK without
// a pick keeps the colour the dialog was opened with.
class TColorDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TColorDialog(QWidget* parent = nullptr);

  void SetColor(const QColor& colour);
  QColor Color() const { return fColour; }

  // The swatch buttons, basic colours first, then the custom slots.
  const QList<TColorSwatch*>& Swatches() const { return fSwatches; }

 private:
  void Pick(TColorSwatch* swatch);
  // Checks `swatch` alone (none for nullptr) and lets the grids enter at it.
  void MarkPicked(TColorSwatch* swatch);

  QList<TColorSwatch*> fSwatches;
  QList<QWidget*> fGrids;
  QColor fColour;
};

}  // namespace shs::ui
