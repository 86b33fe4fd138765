// The common dialogs of the main window: open and save file, font and colour. The Qt user
// exchange shows them through these three functions; tests of the window script the
// exchange instead, and the dialogs have tests of their own.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFileDialog>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include "ui/UserExchange.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace shs::ui {

// The smallest and largest font size, in points, that the font dialog accepts.
inline constexpr int kMinFontSize = 6;
inline constexpr int kMaxFontSize = 32;

// Shows the open or save file dialog that `request` describes (a TFileDialog) and returns
// the name chosen. The process's current directory is left as it was. The dialog starts in
// the folder used last during this run.
TFileDialogResult ExecCommonFileDialog(QWidget* parent, const TFileDialogRequest& request);

// Shows the font dialog starting from `font` (face, size, bold, italic). On OK `font`
// becomes the face, size and style chosen; on Cancel it is left alone. Returns true on OK.
bool ExecCommonFontDialog(QWidget* parent, QFont& font);

// Shows the colour dialog starting from `colour`. On OK `colour` becomes the colour chosen
// (the starting colour when none was picked); on Cancel it is left alone. True on OK.
bool ExecCommonColorDialog(QWidget* parent, QColor& colour);

// The filter strings that the file dialog shows for `filters`: a "*.*" pattern becomes "*".
QStringList FileDialogNameFilters(const QStringList& filters);

// The open or save file dialog: Qt's own dialog on every desktop, with the request's title,
// filters (the one at `filterIndex` selected) and an empty file name.
//  - Open accepts only an existing file. A name typed without an extension is taken as it is
//    when that file exists, and gets the request's default extension only when it does not.
//  - Save adds the extension of the selected filter to a name typed without one (the
//    request's default extension under a filter without one, such as "All Files"), refuses
//    a name in a folder that does not exist and stays open, and asks before an existing file
//    is overwritten.
//  - A filter whose pattern is "*.*" matches every file, with a dot in its name or not.
class TFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  TFileDialog(QWidget* parent, const TFileDialogRequest& request);

  // The file accepted with OK, extension added; empty before.
  const QString& ChosenFile() const { return m_chosen; }
  // The 0-based index of the filter selected now.
  int SelectedFilterIndex() const;

  void accept() override;

 private:
  // The folder of `fileName` does not exist: says so and leaves the dialog open.
  void RefuseMissingFolder(const QString& fileName);

  TFileDialogRequest m_request;
  QString m_chosen;
};

// The font dialog: a face list with its entry field, the four styles, sizes from 6 to 32
// points and a sample; no effects (colour, underline, strike-out). A size outside 6 to 32
// or a face that is not in the list is refused on OK, and the dialog stays open with a
// note saying why, until the entry is right again. Each list is reached with its access key
// (Alt+F, Alt+Y, Alt+S) and worked with the arrow keys. It opens no larger than the
// toolkit's own font dialog.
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

  QLineEdit* m_faceEdit;
  QListWidget* m_faceList;
  QLineEdit* m_styleEdit;
  QListWidget* m_styleList;
  QLineEdit* m_sizeEdit;
  QListWidget* m_sizeList;
  QLabel* m_sample;
  QLabel* m_note;
  QLineEdit* m_noteField = nullptr;
  QFont m_font;
  bool m_syncing = false;
};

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
