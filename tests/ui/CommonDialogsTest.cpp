#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

#include "ui/CommonDialogs.h"

namespace shs::ui {
namespace {

// Runs `answer` on the next modal dialog, once it is up.
template <class T>
void WhenModal(std::function<void(T*)> answer) {
  QTimer::singleShot(0, [answer] {
    T* dialog = nullptr;
    (void)QTest::qWaitFor(
        [&] {
          dialog = qobject_cast<T*>(QApplication::activeModalWidget());
          return dialog != nullptr;
        },
        5000);
    if (!dialog) {
      ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    answer(dialog);
  });
}

// Answers the message box that the file dialog asks with the given button.
void AnswerBox(QMessageBox::StandardButton button, QString* text = nullptr) {
  WhenModal<QMessageBox>([button, text](QMessageBox* box) {
    if (text) *text = box->text();
    box->button(button)->click();
  });
}

// Runs `act`; a message box that comes up meanwhile is closed at once, its text kept in `text`.
void ClosingAnyBox(const std::function<void()>& act, QString* text) {
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [text] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      *text = box->text();
      box->close();
    }
  });
  guard.start(0);
  act();
}

// QFileDialog::accept is protected; it is reached through QDialog, as its buttons reach it.
void Accept(QDialog* dialog) { dialog->accept(); }

const QStringList kFilters = {"Shroudscript (*.shs)", "Text (*.txt)", "All Files (*.*)"};

TFileDialogRequest Request(TFileDialogRequest::TMode mode, int filterIndex) {
  TFileDialogRequest request;
  request.mode = mode;
  request.title = mode == TFileDialogRequest::TMode::Open ? "Open File" : "Save File";
  request.filters = kFilters;
  request.filterIndex = filterIndex;
  request.defaultSuffix = "shs";
  return request;
}

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(FileDialog, NameFiltersMatchEveryFileForStarDotStar) {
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
  Touch(dir.filePath("note.txt"));
  const QString before = QDir::currentPath();
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Open File");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->nameFilters(), FileDialogNameFilters(kFilters));
    EXPECT_EQ(dialog->selectedNameFilter(), "Text (*.txt)");
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "");
    dialog->setDirectory(dir.path());
    dialog->selectNameFilter("All Files (*)");
    dialog->selectFile(dir.filePath("note.txt"));
    Accept(dialog);
  });
  const TFileDialogResult result = ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open, 1));
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.fileName, dir.filePath("note.txt"));
  EXPECT_EQ(result.filterIndex, 2);
  EXPECT_EQ(QDir::currentPath(), before);

  // The next dialog starts in the folder used last.
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
    dialog->reject();
  });
  const TFileDialogResult cancelled =
      ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open, 0));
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
    AnswerBox(QMessageBox::Ok, &complaint);
    Accept(dialog);
    stillOpen = dialog->isVisible();
    dialog->reject();
  });
  EXPECT_FALSE(ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Open, 2)).accepted);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(complaint.contains("missing.txt")) << complaint.toStdString();
}

TEST(FileDialog, AllFilesShowsNamesWithoutADot) {
  QTemporaryDir dir;
  for (const char* name : {"README", "a.shs", "b.txt"}) Touch(dir.filePath(name));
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
  Touch(dir.filePath("taken.txt"));
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Save File");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->selectedNameFilter(), "Shroudscript (*.shs)");
    dialog->setDirectory(dir.path());
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("fresh");
    Accept(dialog);
  });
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
    AnswerBox(QMessageBox::No, &question);
    Accept(dialog);
    openAfterNo = dialog->isVisible();
    name->setText("taken");
    AnswerBox(QMessageBox::Yes);
    Accept(dialog);
  });
  const TFileDialogResult taken = ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save, 1));
  EXPECT_TRUE(openAfterNo);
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
  const Row rows[] = {
      {0, -1, "fresh", "fresh.shs"},   {1, -1, "fresh", "fresh.txt"},     {2, -1, "fresh", "fresh.shs"},
      {0, 1, "fresh", "fresh.txt"},    {1, 0, "fresh", "fresh.shs"},      {1, 2, "fresh", "fresh.shs"},
      {1, -1, "fresh.md", "fresh.md"}, {0, -1, "fresh.txt", "fresh.txt"},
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
        while (types->currentIndex() != row.filterChosen)
          QTest::keyClick(types, types->currentIndex() < row.filterChosen ? Qt::Key_Down : Qt::Key_Up);
      }
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      name->setText(row.typed);
      QTest::keyClick(name, Qt::Key_Return);
      if (dialog->isVisible()) dialog->reject();
    });
    const TFileDialogResult result =
        ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save, row.filterAtStart));
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.fileName.toStdString(), dir.filePath(row.saved).toStdString());
    EXPECT_EQ(result.filterIndex, row.filterChosen >= 0 ? row.filterChosen : row.filterAtStart);
  }
}

TEST(FileDialog, SaveRefusesANameInAFolderThatDoesNotExist) {
  QTemporaryDir dir;
  Touch(dir.filePath("plain"));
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
      dialog->setDirectory(dir.path());
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      name->setText(row.typed);
      ClosingAnyBox([&] { QTest::keyClick(name, Qt::Key_Return); }, &complaint);
      stillOpen = dialog->isVisible();
      // The name can be put right in the same dialog.
      name->setText("fresh");
      Accept(dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    const TFileDialogResult result =
        ExecCommonFileDialog(nullptr, Request(TFileDialogRequest::TMode::Save, 1));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(complaint.contains(QDir::toNativeSeparators(row.missingFolder))) << complaint.toStdString();
    EXPECT_EQ(result.fileName.toStdString(), dir.filePath("fresh.txt").toStdString());
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"plain"})
      << "no folder was made";
}

TEST(FileDialog, OpenTakesATypedNameAsItIsWhenThatFileExists) {
  QTemporaryDir dir;
  for (const char* name : {"notes", "letter.shs", "both", "both.shs"}) Touch(dir.filePath(name));
  struct Row {
    const char* typed;
    const char* opened;  // empty: refused, the dialog stays open
  };
  const Row rows[] = {
      {"notes", "notes"}, {"letter", "letter.shs"}, {"both", "both"}, {"letter.shs", "letter.shs"},
      {"gone", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    bool stillOpen = false;
    QString complaint;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
      dialog->setDirectory(dir.path());
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      name->setText(row.typed);
      ClosingAnyBox([&] { QTest::keyClick(name, Qt::Key_Return); }, &complaint);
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

// A face that the font database lists, so the dialog can select it.
QString ListedMonospaceFace() {
  const QString resolved = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
  return QFontDatabase::families().contains(resolved) ? resolved : QFontDatabase::families().value(0);
}

TEST(FontDialog, StartsFromTheWholeFontAndOffersNoEffects) {
  const QString face = ListedMonospaceFace();
  ASSERT_FALSE(face.isEmpty());
  QFont font(face);
  font.setPointSize(10);
  font.setBold(true);
  WhenModal<TFontDialog>([&](TFontDialog* dialog) {
    EXPECT_EQ(dialog->findChild<QLineEdit*>("faceEdit")->text(), face);
    EXPECT_EQ(dialog->findChild<QListWidget*>("faceList")->currentItem()->text(), face);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("styleEdit")->text(), "Bold");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("sizeEdit")->text(), "10");
    EXPECT_TRUE(dialog->findChildren<QCheckBox*>().isEmpty()) << "no underline or strike-out";
    EXPECT_TRUE(dialog->findChildren<QComboBox*>().isEmpty()) << "no colour or script choice";
    auto* sizes = dialog->findChild<QListWidget*>("sizeList");
    EXPECT_EQ(sizes->item(0)->text(), "6");
    EXPECT_EQ(sizes->item(sizes->count() - 1)->text(), "32");
    dialog->findChild<QListWidget*>("styleList")->setCurrentRow(3);
    dialog->findChild<QListWidget*>("sizeList")
        ->setCurrentItem(sizes->findItems("14", Qt::MatchExactly).front());
    Accept(dialog);
  });
  ASSERT_TRUE(ExecCommonFontDialog(nullptr, font));
  EXPECT_EQ(font.family(), face);
  EXPECT_EQ(font.pointSize(), 14);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
  EXPECT_FALSE(font.underline());
  EXPECT_FALSE(font.strikeOut());
}

TEST(FontDialog, CancelLeavesTheFontAlone) {
  QFont font(ListedMonospaceFace());
  font.setPointSize(11);
  font.setItalic(true);
  const QFont before = font;
  WhenModal<TFontDialog>([](TFontDialog* dialog) {
    dialog->findChild<QLineEdit*>("sizeEdit")->setText("20");
    dialog->findChild<QListWidget*>("styleList")->setCurrentRow(2);
    dialog->reject();
  });
  EXPECT_FALSE(ExecCommonFontDialog(nullptr, font));
  EXPECT_EQ(font, before);
}

TEST(FontDialog, RefusedEntriesKeepTheDialogOpen) {
  struct Row {
    QString face;  // empty: the listed face
    QString size;
    bool accepted;
    QString note;
  };
  const QString sizeNote = "Size must be between 6 and 32 points.";
  const Row rows[] = {
      {"", "6", true, ""},
      {"", "32", true, ""},
      {"", " 12 ", true, ""},
      {"", "5", false, sizeNote},
      {"", "33", false, sizeNote},
      {"", "0", false, sizeNote},
      {"", "-8", false, sizeNote},
      {"", "", false, sizeNote},
      {"", "ten", false, sizeNote},
      {"", "10.5", false, sizeNote},
      {"No Such Face At All", "10", false,
       "There is no font with that name.  Choose a font from the list of fonts."},
  };
  const QString listed = ListedMonospaceFace();
  for (const Row& row : rows) {
    TFontDialog dialog;
    dialog.SetDialogFont(QFont(listed, 10));
    dialog.show();
    dialog.findChild<QLineEdit*>("faceEdit")->setText(row.face.isEmpty() ? listed.toUpper() : row.face);
    dialog.findChild<QLineEdit*>("sizeEdit")->setText(row.size);
    dialog.accept();
    EXPECT_EQ(dialog.isVisible(), !row.accepted) << row.size.toStdString();
    EXPECT_EQ(dialog.findChild<QLabel*>("note")->text(), row.note) << row.size.toStdString();
    if (row.accepted) {
      EXPECT_EQ(dialog.DialogFont().family(), listed) << "the face as listed, not as typed";
      EXPECT_EQ(dialog.DialogFont().pointSize(), row.size.trimmed().toInt());
    } else {
      EXPECT_EQ(dialog.DialogFont().pointSize(), 10);
    }
  }
}

TEST(FontDialog, TypingAFaceMovesTheList) {
  const QString listed = ListedMonospaceFace();
  TFontDialog dialog;
  dialog.SetDialogFont(QFont(listed, 10));
  auto* edit = dialog.findChild<QLineEdit*>("faceEdit");
  edit->clear();
  QTest::keyClicks(edit, listed.left(3));
  const QString current = dialog.findChild<QListWidget*>("faceList")->currentItem()->text();
  EXPECT_TRUE(current.startsWith(listed.left(3), Qt::CaseInsensitive)) << current.toStdString();
  EXPECT_EQ(edit->text(), listed.left(3)) << "the typed text stays as typed";
}

TEST(FontDialog, NoLargerThanTheToolkitsOwnFontDialog) {
  QFontDialog own;
  own.setOption(QFontDialog::DontUseNativeDialog);
  own.show();
  TFontDialog dialog;
  dialog.SetDialogFont(QFont(ListedMonospaceFace(), 10));
  dialog.show();
  QCoreApplication::processEvents();
  for (const QSize size : {dialog.size(), dialog.sizeHint()}) {
    EXPECT_LE(size.width(), own.width()) << size.width() << "x" << size.height();
    EXPECT_LE(size.height(), own.height()) << size.width() << "x" << size.height();
  }
  // Every part still fits: the lists show several rows, the sample its text at the largest size.
  for (const char* name : {"faceList", "styleList", "sizeList"}) {
    auto* list = dialog.findChild<QListWidget*>(name);
    EXPECT_GE(list->viewport()->height(), 4 * list->sizeHintForRow(0)) << name;
  }
  auto* sample = dialog.findChild<QLabel*>("sample");
  QFont largest(ListedMonospaceFace());
  largest.setPointSize(kMaxFontSize);
  EXPECT_GE(sample->height(), QFontMetrics(largest).height());
}

TEST(FontDialog, TheNoteGoesAsSoonAsTheEntryIsValidAgain) {
  struct Row {
    const char* field;
    QString refused;
    QString corrected;  // empty: the listed face
  };
  const Row rows[] = {
      {"sizeEdit", "40", "12"},
      {"sizeEdit", "", "6"},
      {"faceEdit", "No Such Face At All", ""},
  };
  const QString listed = ListedMonospaceFace();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field + (" " + row.refused.toStdString()));
    TFontDialog dialog;
    dialog.SetDialogFont(QFont(listed, 10));
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(row.field);
    auto* note = dialog.findChild<QLabel*>("note");
    field->selectAll();
    QTest::keyClicks(field, row.refused);
    if (row.refused.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
    dialog.accept();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_NE(note->text().toStdString(), "");
    field->selectAll();
    QTest::keyClicks(field, row.corrected.isEmpty() ? listed : row.corrected);
    EXPECT_EQ(note->text().toStdString(), "") << "the note stays no longer than the fault";
    EXPECT_TRUE(dialog.isVisible());
  }
}

TEST(FontDialog, EachListIsWorkedFromTheKeyboard) {
  struct Row {
    Qt::Key accessKey;
    std::vector<Qt::Key> keys;
    const char* field;
    QString shown;
  };
  const Row rows[] = {
      {Qt::Key_Y, {Qt::Key_Down}, "styleEdit", "Italic"},
      {Qt::Key_Y, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "styleEdit", "Bold Italic"},
      {Qt::Key_Y, {Qt::Key_PageDown, Qt::Key_Up}, "styleEdit", "Bold"},
      {Qt::Key_S, {Qt::Key_Down}, "sizeEdit", "11"},
      {Qt::Key_S, {Qt::Key_Up, Qt::Key_Up}, "sizeEdit", "8"},
  };
  const QString listed = ListedMonospaceFace();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown.toStdString());
    TFontDialog dialog;
    dialog.SetDialogFont(QFont(listed, 10));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, row.accessKey, Qt::AltModifier);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    for (const Qt::Key key : row.keys) QTest::keyClick(focused, key);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(row.field)->text().toStdString(), row.shown.toStdString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible()) << "Enter confirms the dialog";
    const QFont chosen = dialog.DialogFont();
    const QString style =
        chosen.bold() ? (chosen.italic() ? "Bold Italic" : "Bold") : (chosen.italic() ? "Italic" : "Regular");
    const QString taken =
        QString::fromLatin1(row.field) == "styleEdit" ? style : QString::number(chosen.pointSize());
    EXPECT_EQ(taken.toStdString(), row.shown.toStdString());
  }

  // The face list follows the arrow keys too.
  TFontDialog dialog;
  dialog.SetDialogFont(QFont(listed, 10));
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* faces = dialog.findChild<QListWidget*>("faceList");
  const int row = faces->currentRow();
  QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
  QTest::keyClick(QApplication::focusWidget(), row > 0 ? Qt::Key_Up : Qt::Key_Down);
  const QString moved = faces->item(row > 0 ? row - 1 : row + 1)->text();
  EXPECT_EQ(dialog.findChild<QLineEdit*>("faceEdit")->text().toStdString(), moved.toStdString());
}

TEST(ColorDialog, OffersBasicAndCustomColoursOnly) {
  TColorDialog dialog;
  EXPECT_EQ(dialog.Swatches().size(), 48 + QColorDialog::customCount());
  EXPECT_EQ(dialog.Swatches().front()->property("swatchColor").value<QColor>(),
            QColorDialog::standardColor(0));
  EXPECT_TRUE(dialog.findChildren<QLineEdit*>().isEmpty()) << "no colour can be typed in";
  EXPECT_TRUE(dialog.findChildren<QSpinBox*>().isEmpty()) << "no colour can be defined";
  EXPECT_EQ(dialog.findChild<QColorDialog*>(), nullptr);
}

TEST(ColorDialog, OkAndCancel) {
  const QColor unlisted(1, 2, 3);
  const QColor basic = QColorDialog::standardColor(5);
  struct Row {
    QColor start;
    int click;  // swatch index to click, or -1
    bool ok;
    QColor result;
    bool accepted;
  };
  const Row rows[] = {
      {unlisted, -1, true, unlisted, true},  // OK without a click keeps the colour it came with
      {unlisted, 7, true, QColorDialog::standardColor(7), true},
      {unlisted, 7, false, unlisted, false},
      {basic, -1, true, basic, true},
  };
  for (const Row& row : rows) {
    QColor colour = row.start;
    WhenModal<TColorDialog>([&](TColorDialog* dialog) {
      const auto checked = [&] {
        int index = -1;
        for (int i = 0; i < dialog->Swatches().size(); ++i)
          if (dialog->Swatches()[i]->isChecked()) index = i;
        return index;
      };
      EXPECT_EQ(checked(), row.start == basic ? 5 : -1);
      if (row.click >= 0) {
        dialog->Swatches()[row.click]->click();
        EXPECT_EQ(checked(), row.click);
      }
      if (row.ok)
        Accept(dialog);
      else
        dialog->reject();
    });
    EXPECT_EQ(ExecCommonColorDialog(nullptr, colour), row.accepted);
    EXPECT_EQ(colour, row.result);
  }
}

}  // namespace
}  // namespace shs::ui
