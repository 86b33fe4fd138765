// The real font and colour dialogs: what they start from, what OK and Cancel give, what
// they refuse, their size and their keyboard use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <vector>

#include "tests/support/ModalAnswers.h"
#include "tests/support/Typing.h"
#include "ui/widgets/ColorDialog.h"
#include "ui/widgets/FontDialog.h"

namespace shs::ui {
namespace {

using test_support::Accept;
using test_support::Press;
using test_support::TKey;
using test_support::WhenModal;

// A face that the font database lists, so the dialog can select it.
QString ListedMonospaceFace() {
  // Resolves the system fixed-pitch font to the family actually used, since the requested family
  // may not be one the database lists.
  const QString resolved = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
  // Falls back to the first listed family; with no families at all, value(0) gives an empty
  // string, which the tests assert against before use.
  return QFontDatabase::families().contains(resolved) ? resolved : QFontDatabase::families().value(0);
}

// The dialog must load face, style and size from the font, and show no check boxes or combo boxes.
// Changing style and size must write back into the same QFont, keeping the face and leaving
// underline and strike-out off.
TEST(FontDialog, StartsFromTheWholeFontAndOffersNoEffects) {
  const QString face = ListedMonospaceFace();
  ASSERT_FALSE(face.isEmpty());
  QFont font(face);
  font.setPointSize(10);
  font.setBold(true);
  // WhenModal runs the callback once the TFontDialog is shown modally, so these checks happen
  // inside ExecCommonFontDialog's run.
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
    // Row 3 is Bold Italic. The keyboard test walks the style list in the order Regular, Italic,
    // Bold, Bold Italic.
    dialog->findChild<QListWidget*>("styleList")->setCurrentRow(3);
    // Selecting in the size list is enough for the dialog to take 14; nothing is typed into
    // sizeEdit.
    dialog->findChild<QListWidget*>("sizeList")
        ->setCurrentItem(sizes->findItems("14", Qt::MatchExactly).front());
    Accept(dialog);
  });
  // ExecCommonFontDialog writes the chosen font back into `font` and returns true only when the
  // dialog was accepted.
  ASSERT_TRUE(ExecCommonFontDialog(nullptr, font));
  EXPECT_EQ(font.family(), face);
  EXPECT_EQ(font.pointSize(), 14);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
  EXPECT_FALSE(font.underline());
  EXPECT_FALSE(font.strikeOut());
}

// Edits made inside the dialog must not leak into the caller's font when the dialog is rejected.
TEST(FontDialog, CancelLeavesTheFontAlone) {
  QFont font(ListedMonospaceFace());
  font.setPointSize(11);
  font.setItalic(true);
  const QFont before = font;
  WhenModal<TFontDialog>([](TFontDialog* dialog) {
    dialog->findChild<QLineEdit*>("sizeEdit")->setText("20");
    dialog->findChild<QListWidget*>("styleList")->setCurrentRow(2);
    // Rejecting directly ends the modal run with a false result. The size and style changes above
    // must therefore be discarded.
    dialog->reject();
  });
  EXPECT_FALSE(ExecCommonFontDialog(nullptr, font));
  // QFont equality compares every attribute, so any write-back at all would fail here.
  EXPECT_EQ(font, before);
}

// Each row sets a face and a size, then calls accept(). A refused entry keeps the dialog visible
// and shows the row's note; an accepted one closes it.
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
  // One dialog per row, so a note or font left by an earlier row cannot affect the next.
  const QString listed = ListedMonospaceFace();
  for (const Row& row : rows) {
    TFontDialog dialog;
    dialog.SetDialogFont(QFont(listed, 10));
    dialog.show();
    // An empty face types the listed face in upper case, so acceptance must match faces regardless
    // of letter case.
    dialog.findChild<QLineEdit*>("faceEdit")->setText(row.face.isEmpty() ? listed.toUpper() : row.face);
    dialog.findChild<QLineEdit*>("sizeEdit")->setText(row.size);
    // accept() is called directly, not through the OK button, so validation must sit in accept()
    // itself.
    dialog.accept();
    // The size is streamed as the failure message, since it is what tells the rows apart.
    EXPECT_EQ(dialog.isVisible(), !row.accepted) << row.size.toStdString();
    EXPECT_EQ(dialog.findChild<QLabel*>("note")->text(), row.note) << row.size.toStdString();
    if (row.accepted) {
      EXPECT_EQ(dialog.DialogFont().family(), listed) << "the face as listed, not as typed";
      // The " 12 " row passes because surrounding spaces are ignored; 12 is expected after
      // trimming.
      EXPECT_EQ(dialog.DialogFont().pointSize(), row.size.trimmed().toInt());
    } else {
      // A refused entry leaves the font as SetDialogFont set it, 10 points.
      EXPECT_EQ(dialog.DialogFont().pointSize(), 10);
    }
  }
}

// The dialog is never shown; typing into faceEdit alone must move faceList's current item.
TEST(FontDialog, TypingAFaceMovesTheList) {
  const QString listed = ListedMonospaceFace();
  TFontDialog dialog;
  dialog.SetDialogFont(QFont(listed, 10));
  auto* edit = dialog.findChild<QLineEdit*>("faceEdit");
  edit->clear();
  // Typing the first three letters of the listed face must select a face that starts with them,
  // compared without case.
  QTest::keyClicks(edit, listed.left(3));
  const QString current = dialog.findChild<QListWidget*>("faceList")->currentItem()->text();
  EXPECT_TRUE(current.startsWith(listed.left(3), Qt::CaseInsensitive)) << current.toStdString();
  // The edit keeps exactly what was typed, so selecting in the list must not write the full face
  // back into the edit.
  EXPECT_EQ(edit->text(), listed.left(3)) << "the typed text stays as typed";
}

// Qt's own non-native QFontDialog is the size bound for both the shown size and the size hint.
TEST(FontDialog, NoLargerThanTheToolkitsOwnFontDialog) {
  QFontDialog own;
  own.setOption(QFontDialog::DontUseNativeDialog);
  own.show();
  TFontDialog dialog;
  dialog.SetDialogFont(QFont(ListedMonospaceFace(), 10));
  dialog.show();
  // Lets both dialogs finish layout and show events before their sizes are read.
  QCoreApplication::processEvents();
  for (const QSize size : {dialog.size(), dialog.sizeHint()}) {
    EXPECT_LE(size.width(), own.width()) << size.width() << "x" << size.height();
    EXPECT_LE(size.height(), own.height()) << size.width() << "x" << size.height();
  }
  // Every part still fits: the lists show several rows, the sample box the dialog's own face
  // at the largest size. Installed faces differ more than that box allows for (at 32 points
  // one face's line is a third taller than another's), so a taller face scrolls in the box
  // (TheSampleShowsEveryListedFaceWholeAtTheLargestSize) rather than growing the dialog.
  for (const char* name : {"faceList", "styleList", "sizeList"}) {
    auto* list = dialog.findChild<QListWidget*>(name);
    // Each list's viewport must hold at least four rows at the height of its first row.
    EXPECT_GE(list->viewport()->height(), 4 * list->sizeHintForRow(0)) << name;
  }
  auto* sampleView = dialog.findChild<QScrollArea*>("sampleView");
  // Starts from the dialog's own font, so the check covers the dialog's face and not the widest
  // installed one.
  QFont largest = dialog.font();
  largest.setPointSize(32);  // the largest size the dialog takes
  EXPECT_GE(sampleView->viewport()->height(), QFontMetrics(largest).height());
}

// Walks every listed face in every style at 32 points and checks that the sample widget covers its
// line. The box must scroll over any part it cannot show, and must never change height.
TEST(FontDialog, TheSampleShowsEveryListedFaceWholeAtTheLargestSize) {
  TFontDialog dialog;
  dialog.show();
  auto* faces = dialog.findChild<QListWidget*>("faceList");
  auto* styles = dialog.findChild<QListWidget*>("styleList");
  auto* sample = dialog.findChild<QLabel*>("sample");
  auto* sampleView = dialog.findChild<QScrollArea*>("sampleView");
  // The box height is taken before any face or size is chosen, as the reference for every later
  // combination.
  const int boxHeight = sampleView->height();
  // Setting the text alone must update the sample; the assertion below expects 32 points without
  // an accept.
  dialog.findChild<QLineEdit*>("sizeEdit")->setText("32");
  ASSERT_GT(faces->count(), 0);
  for (int face = 0; face < faces->count(); ++face) {
    faces->setCurrentRow(face);
    for (int style = 0; style < styles->count(); ++style) {
      SCOPED_TRACE(faces->item(face)->text().toStdString() + ", " +
                   styles->item(style)->text().toStdString());
      styles->setCurrentRow(style);
      // Delivers the pending layout updates so the sample's size reflects the current face and
      // style.
      QCoreApplication::processEvents();
      ASSERT_EQ(sample->font().pointSize(), 32);
      const int needed = QFontMetrics(sample->font()).height();
      // The sample is as high as its line, and whatever the box does not show can be scrolled to.
      EXPECT_GE(sample->height(), needed);
      // When the sample fits, the right side is zero or negative. Otherwise the scroll range must
      // reach the sample's hidden part.
      EXPECT_GE(sampleView->verticalScrollBar()->maximum(),
                sample->height() - sampleView->viewport()->height());
      EXPECT_EQ(sampleView->height(), boxHeight) << "the sample never grows the dialog";
    }
  }
}

// A refused entry raises the note on accept(). Typing a valid value must clear it at once, without
// another accept and without closing the dialog.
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
    // Selecting all first makes the typed text replace the field's contents instead of adding to
    // them.
    field->selectAll();
    QTest::keyClicks(field, row.refused);
    // keyClicks of an empty string types nothing, so Delete removes the selection and leaves the
    // field empty.
    if (row.refused.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
    dialog.accept();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_NE(note->text().toStdString(), "");
    field->selectAll();
    // The corrected text is typed key by key, so the note must react to edits, not only to
    // accept().
    QTest::keyClicks(field, row.corrected.isEmpty() ? listed : row.corrected);
    EXPECT_EQ(note->text().toStdString(), "") << "the note stays no longer than the fault";
    EXPECT_TRUE(dialog.isVisible());
  }
}

// Alt with the list's access key moves focus to it (Y for styles, S for sizes, F for faces). Arrow
// and page keys then change the matching edit, and Return accepts.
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
    // Key events go to the active window's focus widget, so the dialog must be active before the
    // access key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, row.accessKey, Qt::AltModifier);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // Keys go to whatever widget the access key focused, not to a named list, so the access key's
    // target is tested too.
    for (const Qt::Key key : row.keys) QTest::keyClick(focused, key);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(row.field)->text().toStdString(), row.shown.toStdString());
    // Return is sent to the current focus, which may still be the list, so Enter must accept from
    // there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible()) << "Enter confirms the dialog";
    const QFont chosen = dialog.DialogFont();
    // Maps the accepted font's bold and italic flags back to the style names the edit shows, so
    // the result can be compared with row.shown.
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
  // Moves up unless the current face is first. In that case it moves down, so the expected
  // neighbour below is looked up at row + 1.
  QTest::keyClick(QApplication::focusWidget(), row > 0 ? Qt::Key_Up : Qt::Key_Down);
  const QString moved = faces->item(row > 0 ? row - 1 : row + 1)->text();
  EXPECT_EQ(dialog.findChild<QLineEdit*>("faceEdit")->text().toStdString(), moved.toStdString());
}

// The swatches are the 48 basic colours in BasicColors order, then each of Qt's custom colours.
// There is no typed entry, no spin box and no embedded QColorDialog.
TEST(ColorDialog, OffersBasicAndCustomColoursOnly) {
  TColorDialog dialog;
  ASSERT_EQ(dialog.Swatches().size(), 48 + QColorDialog::customCount());
  ASSERT_EQ(BasicColors().size(), 48);
  for (int i = 0; i < 48; ++i)
    EXPECT_EQ(dialog.Swatches()[i]->SwatchColor().rgb(), BasicColors()[i].rgb) << i;
  // Index 48 is the first swatch after the basic grid, the first custom colour.
  EXPECT_EQ(dialog.Swatches()[48]->SwatchColor(), QColorDialog::customColor(0));
  EXPECT_TRUE(dialog.findChildren<QLineEdit*>().isEmpty()) << "no colour can be typed in";
  EXPECT_TRUE(dialog.findChildren<QSpinBox*>().isEmpty()) << "no colour can be defined";
  EXPECT_EQ(dialog.findChild<QColorDialog*>(), nullptr);
}

TEST(ColorDialog, OkAndCancel) {
  // A colour not in any grid, so no swatch should start checked for it.
  const QColor unlisted(1, 2, 3);
  const QColor basic(BasicColors()[5].rgb);
  struct Row {
    QColor start;
    int click;  // swatch index to click, or -1
    bool ok;
    QColor result;
    bool accepted;
  };
  const Row rows[] = {
      {unlisted, -1, true, unlisted, true},  // OK without a click keeps the colour it came with
      {unlisted, 7, true, QColor(BasicColors()[7].rgb), true},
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
      // Opening with basic colour 5 checks swatch 5; the unlisted colour leaves every swatch
      // unchecked.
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
    // OK with no click gives back the starting colour unchanged; Cancel leaves it whatever was
    // clicked.
    EXPECT_EQ(ExecCommonColorDialog(nullptr, colour), row.accepted);
    EXPECT_EQ(colour, row.result);
  }
}

// ---- The colour dialog from the keyboard ----------------------------------------------------

const TKey kAltB{Qt::Key_B, Qt::AltModifier};
// Alt+C focuses the custom-colour grid, as Alt+B does the basic one.
const TKey kAltC{Qt::Key_C, Qt::AltModifier};
const TKey kLeft{Qt::Key_Left};
const TKey kRight{Qt::Key_Right};
const TKey kUp{Qt::Key_Up};
const TKey kDown{Qt::Key_Down};
const TKey kEnd{Qt::Key_End};
const TKey kSpace{Qt::Key_Space};
const TKey kTab{Qt::Key_Tab};
// Backtab is sent with Shift, as a real Shift+Tab arrives.
const TKey kBacktab{Qt::Key_Backtab, Qt::ShiftModifier};
const TKey kEnter{Qt::Key_Return};
const TKey kEscape{Qt::Key_Escape};

// What has the focus: "swatch9", or a button's caption.
QString FocusName() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return QStringLiteral("(none)");
  // The '&' access-key marker is removed so "&Cancel" compares as "Cancel".
  if (auto* button = qobject_cast<QPushButton*>(focus)) return button->text().remove(u'&');
  return focus->objectName();
}

// Returns the index of the last checked swatch, or -1 when none is checked.
int PickedIndex(const TColorDialog& dialog) {
  int index = -1;
  for (int i = 0; i < dialog.Swatches().size(); ++i)
    if (dialog.Swatches()[i]->isChecked()) index = i;
  return index;
}

QColor Basic(int index) { return QColor(BasicColors()[index].rgb); }

// Each row starts the dialog at a colour, presses keys, then checks focus and pick before closing.
// Right then Down from swatch0 reaching swatch9 means a grid row holds 8 swatches. End reaches
// swatch47, where Down and Right go no further.
TEST(ColorDialog, AccessKeysAndArrowsMoveTheFocusSpacePicksEnterIsOk) {
  const QColor unlisted(1, 2, 3);
  const int firstCustom = static_cast<int>(BasicColors().size());
  struct Row {
    const char* what;
    QColor start;
    std::vector<TKey> keys;
    QString focus;  // after the keys
    int picked;     // the checked swatch after the keys, or -1
    TKey close;
    bool accepted;
    QColor result;
  };
  // clang-format off
  const std::vector<Row> rows = {
      {"an access key enters at the current colour and picks nothing", Basic(1), {kAltB}, "swatch1", 1, kEnter,
       true, Basic(1)},
      {"at the first swatch when the colour is not in the grid", unlisted, {kAltB}, "swatch0", -1, kEnter, true,
       unlisted},
      {"arrows move the focus only", Basic(0), {kAltB, kRight, kDown}, "swatch9", 0, kEscape, false, Basic(0)},
      {"Space picks the focused swatch", Basic(0), {kAltB, kRight, kDown, kSpace}, "swatch9", 9, kEnter, true,
       Basic(9)},
      {"the edges hold", Basic(0), {kAltB, kLeft, kUp}, "swatch0", 0, kEnter, true, Basic(0)},
      {"End, then past the last", Basic(0), {kAltB, kEnd, kDown, kRight}, "swatch47", 0, kEnter, true, Basic(0)},
      {"the custom colours have their own access key", Basic(0), {kAltC, kSpace},
       QStringLiteral("swatch%1").arg(firstCustom), firstCustom, kEnter, true, QColorDialog::customColor(0)},
      {"each grid is one stop of Tab; Enter on Cancel is still OK", Basic(0), {kAltB, kRight, kSpace, kTab, kTab, kTab},
       "Cancel", 1, kEnter, true, Basic(1)},
      {"Tab comes back to the pick, not to where the arrows were", Basic(4), {kRight, kRight, kTab, kBacktab},
       "swatch4", 4, kEscape, false, Basic(4)},
      {"the dialog opens with the focus on the current colour", Basic(12), {}, "swatch12", 12, kEnter, true,
       Basic(12)},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QColor colour = row.start;
    WhenModal<TColorDialog>([&](TColorDialog* dialog) {
      dialog->activateWindow();
      // ADD_FAILURE rather than ASSERT, because an ASSERT would only leave the lambda and skip the
      // close below.
      if (!QTest::qWaitForWindowActive(dialog)) ADD_FAILURE() << "dialog not active";
      Press(dialog, row.keys);
      EXPECT_EQ(FocusName(), row.focus);
      EXPECT_EQ(PickedIndex(*dialog), row.picked);
      Press(dialog, {row.close});
      // When the close key did not close the dialog it is rejected here, so the modal run ends and
      // the loop goes on.
      if (dialog->isVisible()) {
        ADD_FAILURE() << "still open";
        dialog->reject();
      }
    });
    // Focus movement alone never changes the result; only Space or a click changes the pick, and
    // Escape discards it.
    EXPECT_EQ(ExecCommonColorDialog(nullptr, colour), row.accepted);
    EXPECT_EQ(colour, row.result);
  }
}

// A swatch painted with `marks` on a fixed palette, so no style or font takes part.
QImage Painted(TSwatchMarks marks, const QColor& colour = Qt::black) {
  // Fixed colours for the four palette roles the painting reads, so the expected pixels do not
  // depend on the platform style.
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(200, 200, 200));
  palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
  palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
  palette.setColor(QPalette::Dark, QColor(100, 100, 100));
  QImage image(24, 20, QImage::Format_RGB32);
  // Magenta is left wherever PaintSwatch draws nothing, so unpainted pixels stand out.
  image.fill(Qt::magenta);
  QPainter painter(&image);
  PaintSwatch(painter, image.rect(), colour, marks, palette);
  return image;
}

// How many pixels of the rectangle's outline at `inset` have `colour`, and how many it has.
std::pair<int, int> OutlinePixels(const QImage& image, int inset, const QColor& colour) {
  int matching = 0;
  int all = 0;
  const QRect ring = image.rect().adjusted(inset, inset, -inset, -inset);
  for (int y = ring.top(); y <= ring.bottom(); ++y) {
    for (int x = ring.left(); x <= ring.right(); ++x) {
      if (x != ring.left() && x != ring.right() && y != ring.top() && y != ring.bottom()) continue;
      ++all;
      if (image.pixelColor(x, y) == colour) ++matching;
    }
  }
  return {matching, all};
}

TEST(ColorDialog, TheFocusFrameAndThePickedFrameLookDifferent) {
  const QImage plain = Painted({});
  const QImage picked = Painted({.picked = true});
  const QImage focused = Painted({.focused = true});
  const QImage both = Painted({.picked = true, .focused = true});
  // Black, white and blue include swatch colours equal to the text and highlight colours, so the
  // marks must differ even when they match the fill.
  for (const QColor& colour : {QColor(Qt::black), QColor(Qt::white), QColor(0, 0, 255)})
    EXPECT_NE(Painted({.picked = true}, colour), Painted({.focused = true}, colour))
        << colour.name().toStdString();
  EXPECT_NE(plain, picked);
  EXPECT_NE(plain, focused);
  EXPECT_NE(both, picked) << "a picked swatch shows the focus too";
  EXPECT_NE(both, focused) << "a focused swatch shows the pick too";
  // The pick is a solid frame in the highlight colour along the edge; the focus a dotted line
  // in the text colour inside it, so neither is taken for the other.
  const QColor highlight(0, 0, 255);
  const QColor text(0, 0, 0);
  for (const QImage* image : {&picked, &both}) {
    // The picked frame covers every pixel of the outer ring in the highlight colour.
    const auto [blue, all] = OutlinePixels(*image, 0, highlight);
    EXPECT_EQ(blue, all);
  }
  EXPECT_EQ(OutlinePixels(focused, 0, highlight).first, 0);
  for (const QImage* image : {&focused, &both}) {
    // On the ring two pixels in, the focus line must cover more than a quarter of the pixels, but
    // not all of them.
    const auto [black, all] = OutlinePixels(*image, 2, text);
    EXPECT_GT(black, all / 4) << "the focus line is there";
    EXPECT_LT(black, all) << "and it is dotted";
  }
  // The pick alone draws no text-coloured pixel on the inner ring, so it cannot be mistaken for
  // focus.
  EXPECT_EQ(OutlinePixels(picked, 2, text).first, 0);

  // What the real swatches paint follows the focus and the pick.
  TColorDialog dialog;
  // Basic(1) becomes the picked swatch, and Alt+B below places the focus on it.
  dialog.SetColor(Basic(1));
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  Press(&dialog, {kAltB});
  TColorSwatch* black = dialog.Swatches()[0];
  TColorSwatch* maroon = dialog.Swatches()[1];
  TColorSwatch* green = dialog.Swatches()[2];
  EXPECT_EQ(maroon->Marks(), (TSwatchMarks{.picked = true, .focused = true}));
  // Right moves only the focus to swatch 2; the pick stays on swatch 1.
  Press(&dialog, {kRight});
  EXPECT_EQ(maroon->Marks(), (TSwatchMarks{.picked = true, .focused = false}));
  EXPECT_EQ(green->Marks(), (TSwatchMarks{.picked = false, .focused = true}));
  EXPECT_EQ(black->Marks(), TSwatchMarks{});
  // Each real swatch must grab to exactly what PaintSwatch draws from its own size, colour, marks
  // and palette.
  for (TColorSwatch* swatch : {black, maroon, green}) {
    QImage expected(swatch->size(), QImage::Format_RGB32);
    QPainter painter(&expected);
    PaintSwatch(painter, expected.rect(), swatch->SwatchColor(), swatch->Marks(), swatch->palette());
    painter.end();
    EXPECT_EQ(swatch->grab().toImage().convertToFormat(QImage::Format_RGB32), expected)
        << swatch->objectName().toStdString();
  }
}

}  // namespace
}  // namespace shs::ui
