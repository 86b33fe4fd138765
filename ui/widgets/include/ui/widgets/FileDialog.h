// The open and save file dialog of the main window. The Qt user exchange shows it through
// ExecCommonFileDialog; tests of the window script the exchange instead, and the dialog has
// tests of its own.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "ui/exchange/UserExchange.h"

namespace shs::ui {

// Shows the open or save file dialog that `request` describes (a TFileDialog) and returns
// the name chosen. The process's current directory is left as it was. With `lastFolder`, the
// dialog starts in that folder when it names one, and on OK the folder shown is kept there
// for the next dialog.
TFileDialogResult ExecCommonFileDialog(QWidget* parent, const TFileDialogRequest& request,
                                       QString* lastFolder = nullptr);

// The filter strings that the file dialog shows for `filters`: a "*.*" pattern becomes "*".
QStringList FileDialogNameFilters(const QStringList& filters);

// The open or save file dialog: Qt's own dialog on every desktop, with the request's title,
// filters (the one at `filterIndex` selected) and an empty file name.
//  - Both refuse a name in a folder that does not exist ("Folder not found") and stay open.
//  - Open accepts only an existing file ("File not found" for a missing file in an existing
//    folder). A name typed without an extension is taken as it is when that file exists, and
//    gets the request's default extension only when it does not.
//  - Save adds the extension of the selected filter to a name typed without one, keeps a name
//    as typed under a filter without one ("All Files"), and asks before an existing file is
//    overwritten.
//  - A filter whose pattern is "*.*" matches every file, with a dot in its name or not.
class TFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  // `folder`: where the dialog starts; empty, where the toolkit starts it.
  TFileDialog(QWidget* parent, const TFileDialogRequest& request, const QString& folder = QString());

  // The file accepted with OK, extension added; empty before.
  const QString& ChosenFile() const { return fChosen; }
  // The 0-based index of the filter selected now.
  int SelectedFilterIndex() const;

  void accept() override;

 private:
  // The folder of `fileName` does not exist: says so and leaves the dialog open.
  void RefuseMissingFolder(const QString& fileName);

  TFileDialogRequest fRequest;
  QString fChosen;
};

}  // namespace shs::ui
