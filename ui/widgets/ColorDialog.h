// The colour dialog of the main window. The Qt user exchange shows it through
// ExecCommonColorDialog; tests of the window script the exchange instead, and the dialog has
// tests of its own.
#pragma once

#include <QColor>
#include <QDialog>
#include <QList>

class QToolButton;

namespace shs::ui {

// Shows the colour dialog starting from `colour`. On OK `colour` becomes the colour chosen
// (the starting colour when none was picked); on Cancel it is left alone. True on OK.
bool ExecCommonColorDialog(QWidget* parent, QColor& colour);

// The colour dialog: the basic colour grid and the custom-colour slots, with no way to
// define custom colours. Clicking a swatch picks its colour; OK without a click keeps the
// colour the dialog was opened with.
class TColorDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TColorDialog(QWidget* parent = nullptr);

  void SetColor(const QColor& colour);
  QColor Color() const { return m_colour; }

  // The swatch buttons, basic colours first, then the custom slots.
  const QList<QToolButton*>& Swatches() const { return m_swatches; }

 private:
  void Pick(QToolButton* swatch, const QColor& colour);

  QList<QToolButton*> m_swatches;
  QColor m_colour;
};

}  // namespace shs::ui
