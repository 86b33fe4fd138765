// The real open and save file dialogs: what they show, which names they accept, the
// extension they add, and what they refuse while staying open.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/support/ModalAnswers.h"
#include "tests/support/TestFiles.h"
#include "ui/platform/QtUserExchange.h"
#include "ui/widgets/FileDialog.h"

namespace shs::ui {
namespace {

using test_support::Accept;
using test_support::WhenModal;
using test_support::WriteAll;

// Answers the message box that the file dialog asks with the given button.
void AnswerBox(QMessageBox::StandardButton button, QString* text = nullptr) {
  // The handler runs on the next QMessageBox that goes modal; button must be one the box holds,
  // because the result of button() is clicked without a null check.
  WhenModal<QMessageBox>([button, text](QMessageBox* box) {
    if (text) *text = box->text();
    box->button(button)->click();
  });
}

// Runs `act`; a message box that comes up meanwhile is closed at once, its text kept in `text`.
void ClosingAnyBox(const std::function<void()>& act, QString* text) {
  // A zero-interval single-shot timer fires only once an event loop runs, which happens inside the
  // modal loop of a box that act opens; if act runs no loop, the timer is destroyed with this
  // function without firing.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [text] {
    // Only the active modal widget is checked, once; text must not be null whenever a box is
    // found.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      *text = box->text();
      box->close();
    }
  });
  guard.start(0);
  act();
}

// In `dialog`, shown at `folder`, types `typed` as the name and presses Enter; a message box
// that comes up meanwhile is closed at once, its text kept in `complaint`. Gives the name field.
QLineEdit* EnterName(QFileDialog* dialog, const QString& folder, const QString& typed, QString* complaint) {
  dialog->setDirectory(folder);
  // "fileNameEdit" is the name field of Qt's own (non-native) dialog; the callers here rely on
  // finding it.
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  name->setText(typed);
  // Return triggers the same accept as the OK button, so a refusal shows its box while the key is
  // handled.
  ClosingAnyBox([&] { QTest::keyClick(name, Qt::Key_Return); }, complaint);
  return name;
}

// The indices 0, 1 and 2 used as filterIndex throughout refer to this order.
const QStringList kFilters = {"Shroudscript (*.shs)", "Text (*.txt)", "All Files (*.*)"};

TFileDialogRequest Request(TFileDialogRequest::TMode mode, int filterIndex) {
  TFileDialogRequest request;
  request.mode = mode;
  request.title = mode == TFileDialogRequest::TMode::Open ? "Open File" : "Save File";
  request.filters = kFilters;
  request.filterIndex = filterIndex;
  // Save adds "shs" only when the selected filter offers no extension of its own, as the
  // SaveAddsTheExtensionOfTheSelectedFilter rows show.
  request.defaultSuffix = "shs";
  return request;
}

TEST(FileDialog, NameFiltersMatchEveryFileForStarDotStar) {
  // "*.*" becomes "*", and within a filter ';' becomes a space; a filter without patterns is
  // passed on unchanged.
  EXPECT_EQ(FileDialogNameFilters(kFilters),
            (QStringList{"Shroudscript (*.shs)", "Text (*.txt)", "All Files (*)"}));
  EXPECT_EQ(FileDialogNameFilters({"Both (*.*;*.txt)", "No patterns"}),
            (QStringList{"Both (* *.txt)", "No patterns"}));
  // The reason for the mapping: Qt's pattern "*.*" needs a dot.
  EXPECT_FALSE(QDir::match("*.*", "README"));
  EXPECT_TRUE(QDir::match("*", "README"));
}

TEST(FileDialog, OpenShowsTheRequestAndReturnsTheChosenFile) {
  QTemporaryDir dir;
  WriteAll(dir.filePath("note.txt"), "");
  const QString before = QDir::currentPath();
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Open File");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->nameFilters(), FileDialogNameFilters(kFilters));
    // filterIndex 1 in the request selects the second filter.
    EXPECT_EQ(dialog->selectedNameFilter(), "Text (*.txt)");
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "");
    dialog->setDirectory(dir.path());
    dialog->selectNameFilter("All Files (*)");
    dialog->selectFile(dir.filePath("note.txt"));
    Accept(dialog);
  });
  // Through the program's exchange, which keeps the folder for its next dialog.
  TQtUserExchange exchange;
  const TFileDialogResult result =
      exchange.ExecFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open, 1));
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.fileName, dir.filePath("note.txt"));
  // Choosing "All Files" in the dialog is reported back as index 2, not the 1 it started with.
  EXPECT_EQ(result.filterIndex, 2);
  // The dialog must not change the process's current folder.
  EXPECT_EQ(QDir::currentPath(), before);

  // The next dialog starts in the folder used last.
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
    dialog->reject();
  });
  // A rejected dialog gives accepted false and an empty name.
  const TFileDialogResult cancelled =
      exchange.ExecFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open, 0));
  EXPECT_FALSE(cancelled.accepted);
  EXPECT_EQ(cancelled.fileName, "");
}

TEST(FileDialog, OpenRefusesAFileThatDoesNotExist) {
  QTemporaryDir dir;
  bool stillOpen = false;
  QString complaint;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(dir.path());
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("missing.txt");
    // The box handler is armed before Accept, so the "not found" box that Accept raises is
    // answered OK and the dialog stays open.
    AnswerBox(QMessageBox::Ok, &complaint);
    Accept(dialog);
    stillOpen = dialog->isVisible();
    // Rejecting ends the dialog's own modal loop; otherwise ExecCommonFileDialog would never
    // return.
    dialog->reject();
  });
  EXPECT_FALSE(ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open, 2)).accepted);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(complaint.contains("missing.txt")) << complaint.toStdString();
  EXPECT_TRUE(complaint.contains("File not found")) << complaint.toStdString();
}

TEST(FileDialog, OpenAndSaveNameAMissingFolderTheSameWay) {
  QTemporaryDir dir;
  WriteAll(dir.filePath("plain"), "");
  // The three cases are a relative missing folder, an absolute missing path, and a path through
  // "plain", which is a file.
  const QString typedNames[] = {"nowhere/fresh.txt", dir.filePath("no/such/folder/fresh.txt"),
                                "plain/fresh.txt"};
  for (const QString& typed : typedNames) {
    SCOPED_TRACE(typed.toStdString());
    QString complaints[2];
    for (const auto mode : {TFileDialogRequest::TMode::Open, TFileDialogRequest::TMode::Save}) {
      // Index 0 keeps the Open complaint and index 1 the Save complaint, to compare them after
      // both modes have run.
      QString& complaint = complaints[mode == TFileDialogRequest::TMode::Save ? 1 : 0];
      bool stillOpen = false;
      WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        EnterName(dialog, dir.path(), typed, &complaint);
        stillOpen = dialog->isVisible();
        if (stillOpen) dialog->reject();
      });
      EXPECT_FALSE(ExecCommonFileDialog(nullptr, Request(mode, 1)).accepted);
      EXPECT_TRUE(stillOpen);
      EXPECT_TRUE(complaint.contains("Folder not found")) << complaint.toStdString();
    }
    // The same typed name gives the same complaint text in both modes.
    EXPECT_EQ(complaints[0].toStdString(), complaints[1].toStdString());
  }
}

TEST(FileDialog, AllFilesShowsNamesWithoutADot) {
  QTemporaryDir dir;
  for (const char* name : {"README", "a.shs", "b.txt"}) WriteAll(dir.filePath(name), "");
  // What the dialog's list shows under each filter, once the folder has been read.
  const auto shown = [](QFileDialog* dialog) {
    auto* view = dialog->findChild<QListView*>("listView");
    QStringList names;
    (void)QTest::qWaitFor(
        [&] {
          names.clear();
          const QModelIndex root = view->rootIndex();
          for (int row = 0; row < view->model()->rowCount(root); ++row)
            names << view->model()->index(row, 0, root).data().toString();
          return !names.isEmpty();
        },
        5000);
    names.sort();
    return names;
  };
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(dir.path());
    // Filter 0 shows only the .shs file.
    EXPECT_EQ(shown(dialog), QStringList{"a.shs"});
    dialog->selectNameFilter(dialog->nameFilters().at(2));
    (void)QTest::qWaitFor([&] { return shown(dialog).size() == 3; }, 5000);
    EXPECT_EQ(shown(dialog), (QStringList{"README", "a.shs", "b.txt"}));
    dialog->reject();
  });
  ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open, 0));
}

TEST(FileDialog, SaveAddsTheSuffixAndAsksBeforeOverwriting) {
  QTemporaryDir dir;
  WriteAll(dir.filePath("taken.txt"), "");
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Save File");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->selectedNameFilter(), "Shroudscript (*.shs)");
    dialog->setDirectory(dir.path());
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("fresh");
    Accept(dialog);
  });
  // "fresh" typed under filter 0 is saved as "fresh.shs".
  const TFileDialogResult fresh = ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save, 0));
  EXPECT_TRUE(fresh.accepted);
  EXPECT_EQ(fresh.fileName, dir.filePath("fresh.shs"));

  // No keeps the dialog open; Yes takes the name.
  QString question;
  bool openAfterNo = false;
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(dir.path());
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    name->setText("taken");
    // Answering No to the overwrite question returns to the dialog, which must still be visible
    // before the name is typed again.
    AnswerBox(QMessageBox::No, &question);
    Accept(dialog);
    openAfterNo = dialog->isVisible();
    name->setText("taken");
    AnswerBox(QMessageBox::Yes);
    Accept(dialog);
  });
  const TFileDialogResult taken = ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save, 1));
  EXPECT_TRUE(openAfterNo);
  // Under filter 1 "taken" becomes "taken.txt", which exists, so the question names the full name.
  EXPECT_TRUE(question.contains("taken.txt")) << question.toStdString();
  EXPECT_TRUE(taken.accepted);
  EXPECT_EQ(taken.fileName, dir.filePath("taken.txt"));
  EXPECT_EQ(taken.filterIndex, 1);
}

TEST(FileDialog, SaveAddsTheExtensionOfTheSelectedFilter) {
  QTemporaryDir dir;
  struct Row {
    int filterAtStart;
    int filterChosen;  // -1: the one it started with
    const char* typed;
    const char* saved;
  };
  // A name that already has an extension keeps it; otherwise the extension of the filter selected
  // at accept time is added, and "All Files" adds nothing.
  const Row rows[] = {
      {0, -1, "fresh", "fresh.shs"},
      {1, -1, "fresh", "fresh.txt"},
      {0, 1, "fresh", "fresh.txt"},
      {1, 0, "fresh", "fresh.shs"},
      {1, -1, "fresh.md", "fresh.md"},
      {0, -1, "fresh.txt", "fresh.txt"},
      // "All Files" keeps a name as typed.
      {2, -1, "fresh", "fresh"},
      {1, 2, "fresh", "fresh"},
      {2, -1, "fresh.md", "fresh.md"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.filterAtStart << " " << row.filterChosen << " " << row.typed);
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
      dialog->setDirectory(dir.path());
      if (row.filterChosen >= 0) {
        // As a user does: the file type box, then an arrow key.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        types->setFocus();
        // Down or Up moves one entry per key press until the wanted filter is current, so the
        // change goes through the combo box's own key handling.
        while (types->currentIndex() != row.filterChosen)
          QTest::keyClick(types, types->currentIndex() < row.filterChosen ? Qt::Key_Down : Qt::Key_Up);
      }
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      name->setText(row.typed);
      QTest::keyClick(name, Qt::Key_Return);
      // If Return was refused, rejecting ends the modal loop so the test fails on accepted instead
      // of hanging.
      if (dialog->isVisible()) dialog->reject();
    });
    const TFileDialogResult result =
        ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save, row.filterAtStart));
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.fileName.toStdString(), dir.filePath(row.saved).toStdString());
    // The reported filter is the one chosen in the dialog, or the starting one when none was
    // chosen.
    EXPECT_EQ(result.filterIndex, row.filterChosen >= 0 ? row.filterChosen : row.filterAtStart);
  }
}

TEST(FileDialog, SaveRefusesANameInAFolderThatDoesNotExist) {
  QTemporaryDir dir;
  WriteAll(dir.filePath("plain"), "");
  struct Row {
    QString typed;
    QString missingFolder;
  };
  const Row rows[] = {
      {"nowhere/fresh.txt", dir.filePath("nowhere")},
      {dir.filePath("no/such/folder/fresh"), dir.filePath("no/such/folder")},
      {"plain/fresh.txt", dir.filePath("plain")},  // a file, not a folder
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed.toStdString());
    bool stillOpen = false;
    QString complaint;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
      QLineEdit* name = EnterName(dialog, dir.path(), row.typed, &complaint);
      stillOpen = dialog->isVisible();
      // The name can be put right in the same dialog.
      name->setText("fresh");
      Accept(dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    const TFileDialogResult result =
        ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save, 1));
    EXPECT_TRUE(stillOpen);
    // The complaint names the missing folder in the platform's separators; for "plain" that is a
    // path that exists, but as a file.
    EXPECT_TRUE(complaint.contains(QDir::toNativeSeparators(row.missingFolder))) << complaint.toStdString();
    // After the complaint the dialog accepts a corrected name, and "fresh" under filter 1 becomes
    // "fresh.txt".
    EXPECT_EQ(result.fileName.toStdString(), dir.filePath("fresh.txt").toStdString());
  }
  // Only "plain" remains in the folder, so a refused name never leads to a folder being created.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"plain"})
      << "no folder was made";
}

TEST(FileDialog, OpenTakesATypedNameAsItIsWhenThatFileExists) {
  QTemporaryDir dir;
  for (const char* name : {"notes", "letter.shs", "both", "both.shs"}) WriteAll(dir.filePath(name), "");
  struct Row {
    const char* typed;
    const char* opened;  // empty: refused, the dialog stays open
  };
  // An existing file is taken as typed; otherwise ".shs" is added. "both" exists as typed, so it
  // opens rather than "both.shs", and "gone" is refused, with the complaint naming the suffixed
  // name.
  const Row rows[] = {
      {"notes", "notes"}, {"letter", "letter.shs"}, {"both", "both"}, {"letter.shs", "letter.shs"},
      {"gone", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    bool stillOpen = false;
    QString complaint;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
      EnterName(dialog, dir.path(), row.typed, &complaint);
      stillOpen = dialog->isVisible();
      if (stillOpen) dialog->reject();
    });
    const TFileDialogResult result =
        ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open, 1));
    if (*row.opened == '\0') {
      EXPECT_TRUE(stillOpen);
      EXPECT_FALSE(result.accepted);
      EXPECT_TRUE(complaint.contains("gone.shs")) << complaint.toStdString();
    } else {
      EXPECT_TRUE(result.accepted);
      EXPECT_EQ(result.fileName.toStdString(), dir.filePath(row.opened).toStdString());
      EXPECT_EQ(complaint, "");
    }
  }
}

TEST(FileDialog, LeavesNoFileOrFolderNameOnDisk) {
  // The test programs point the user's configuration folder at a folder of their own.
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  ASSERT_FALSE(config.isEmpty());
  QTemporaryDir dir;
  WriteAll(dir.filePath("opened-name.txt"), "");
  const auto chooseIn = [&](const char* typed) {
    WhenModal<QFileDialog>([&dir, typed](QFileDialog* dialog) {
      dialog->setDirectory(dir.path());
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
      Accept(dialog);
    });
  };
  chooseIn("opened-name.txt");
  // Open and Save through ExecCommonFileDialog, then Open through the exchange: none of the three
  // may write the chosen names or the folder anywhere under the configuration folder.
  ASSERT_TRUE(ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open, 2)).accepted);
  chooseIn("saved-name.txt");
  ASSERT_TRUE(ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save, 1)).accepted);
  // Through the Qt user exchange as well, which keeps the last folder in memory only.
  TQtUserExchange exchange;
  chooseIn("opened-name.txt");
  ASSERT_TRUE(exchange.ExecFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open, 2)).accepted);

  const QString folderName = QFileInfo(dir.path()).fileName();
  // Hidden files and every subfolder are searched, because settings files can be stored anywhere
  // beneath this folder.
  for (QDirIterator files(config, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
       files.hasNext();) {
    const QString file = files.next();
    // No Qt settings file for the dialog may exist at all.
    EXPECT_NE(QFileInfo(file).fileName(), "QtProject.conf") << file.toStdString();
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray content = read.readAll();
    // Each file's raw bytes are searched for the UTF-8 form of both file names and the temporary
    // folder's name.
    for (const QString& name : {QString("opened-name"), QString("saved-name"), folderName})
      EXPECT_FALSE(content.contains(name.toUtf8())) << file.toStdString() << " holds " << name.toStdString();
  }
}

}  // namespace
}  // namespace shs::ui
