// The font dialog of the main window. The Qt user exchange shows it through
// ExecCommonFontDialog; tests of the window script the exchange instead, and the dialog has
// tests of its own.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;

namespace shs::ui {

// The smallest and largest font size, in points, that the font dialog accepts.
inline constexpr int kMinFontSize = 6;
inline constexpr int kMaxFontSize = 32;

// Shows the font dialog starting from `font` (face, size, bold, italic). On OK `font`
// becomes the face, size and style chosen; on Cancel it is left alone. Returns true on OK.
bool ExecCommonFontDialog(QWidget* parent, QFont& font);

// The font dialog: a face list with its entry field, the four styles, sizes from 6 to 32
// points and a sample; no effects (colour, underline, strike-out). A size outside 6 to 32
// or a face that is not in the list is refused on OK, and the dialog stays open with a
// note saying why, until the entry is right again. Each list is reached with its access key
// (Alt+F, Alt+Y, Alt+S) and worked with the arrow keys. It opens no larger than the
// toolkit's own font dialog; a sample taller than its box scrolls there, never clipped.
class TFontDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFontDialog(QWidget* parent = nullptr);

  // The face, size and style shown; SetDialogFont selects them in the lists.
  void SetDialogFont(const QFont& font);
  QFont DialogFont() const;

  void accept() override;

 private:
  void SelectFace(const QString& face);
  void SelectSize(int size);
  void UpdateSample();
  bool FaceListed(const QString& face, QString* listedName) const;
  // The size typed, or 0 when it is not a whole number from kMinFontSize to kMaxFontSize.
  int TypedSize() const;
  // Shows why OK was refused and puts the focus in `field`.
  void Complain(QLineEdit* field, const QString& note);
  // Takes the note away once the field it is about holds a valid entry.
  void ClearSettledNote();

  QLineEdit* fFaceEdit;
  QListWidget* fFaceList;
  QLineEdit* fStyleEdit;
  QListWidget* fStyleList;
  QLineEdit* fSizeEdit;
  QListWidget* fSizeList;
  QLabel* fSample;
  QScrollArea* fSampleView;
  QLabel* fNote;
  QLineEdit* fNoteField = nullptr;
  QFont fFont;
  bool fSyncing = false;
};

}  // namespace shs::ui
