// What a screen reader finds in every window of the program: the accessibility tree, read
// in-process as the platform bridge reads it, walked from each window; every control that
// takes the focus or is a button, a field or a list must carry a name and a role; in every
// dialog, Tab reaches each control and comes round.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFocusFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "WindowFixture.h"
#include "tests/support/Named.h"
#include "tests/support/ScriptedUserExchange.h"
#include "ui/widgets/ColorDialog.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/FontDialog.h"
#include "ui/widgets/HelpWindow.h"
#include "ui/widgets/MessageDlg.h"
#include "ui/widgets/ProgressBox.h"
#include "ui/window/AboutBox.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PhraseDialog.h"

namespace shs::ui {
namespace {

using test_support::Named;

// Roles that a screen reader announces as something to work, whatever their focus policy.
bool IsControlRole(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::MenuItem:
      return true;
    default:
      return false;
  }
}

std::string Describe(const QAccessibleInterface& node) {
  const QObject* object = node.object();
  return (object ? std::string(object->metaObject()->className()) + " \"" +
                       object->objectName().toStdString() + "\""
                 : std::string("(item)")) +
         " role " + std::to_string(node.role());
}

// The controls of `window`'s accessibility tree that a screen reader could not name: focusable
// widgets and buttons, fields and lists without a name, or without a role. The items of
// lists and trees are named by their own text and are not walked; hidden parts are skipped.
std::vector<std::string> Unnamed(QWidget& window) {
  std::vector<std::string> faults;
  int walked = 0;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    if (node == nullptr || !node->isValid() || node->state().invisible) return;
    ++walked;
    const auto* widget = qobject_cast<const QWidget*>(node->object());
    // A widget with a focus proxy passes the focus on and never holds it; its proxy is walked.
    const bool focusable = widget != nullptr && widget->focusPolicy() != Qt::NoFocus && widget->isEnabled() &&
                           widget->focusProxy() == nullptr;
    const QAccessible::Role role = node->role();
    if ((focusable || IsControlRole(role)) && node->text(QAccessible::Name).trimmed().isEmpty())
      faults.push_back("no name: " + Describe(*node));
    if (focusable && (role == QAccessible::NoRole || role == QAccessible::Client))
      faults.push_back("no role: " + Describe(*node));
    // A frame inside a window is announced as a window of its own ("frame").
    if (widget != nullptr && !widget->isWindow() && role == QAccessible::Border)
      faults.push_back("announced as a window: " + Describe(*node));
    if (role == QAccessible::List || role == QAccessible::Tree || role == QAccessible::Table) return;
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
  };
  walk(QAccessible::queryAccessibleInterface(&window));
  if (walked < 2) faults.push_back("the tree of " + window.objectName().toStdString() + " is empty");
  return faults;
}

// The controls of `window` that Tab never reaches, or a trap: pressing Tab from the first
// focus must come round to it again after visiting every visible, enabled stop of the Tab key.
std::vector<std::string> UnreachedByTab(QWidget& window) {
  std::vector<std::string> faults;
  QWidget* start = window.focusWidget();
  if (start == nullptr) return {"nothing has the focus"};
  std::set<QWidget*> seen;
  QWidget* at = start;
  for (int presses = 0; presses < 300; ++presses) {
    seen.insert(at);
    QTest::keyClick(at, Qt::Key_Tab);
    at = window.focusWidget();
    if (at == start || at == nullptr) break;
  }
  if (at != start)
    faults.push_back("Tab does not come round; it stops at " +
                     (at ? std::string(at->metaObject()->className()) + " " + at->objectName().toStdString()
                         : std::string("nothing")));
  for (QWidget* control : window.findChildren<QWidget*>()) {
    const bool stop =
        (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && control->focusProxy() == nullptr;
    if (stop && control->isVisible() && control->isEnabled() && control->window() == &window &&
        seen.count(control) == 0)
      faults.push_back("not reached by Tab: " + std::string(control->metaObject()->className()) + " \"" +
                       control->objectName().toStdString() + "\"");
  }
  return faults;
}

// What a screen reader says for `object` (std::string, so that a failure prints it).
std::string NameOf(QObject* object) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
  return node != nullptr ? node->text(QAccessible::Name).toStdString() : "(no interface)";
}

QAccessible::Role RoleOf(QObject* object) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
  return node != nullptr ? node->role() : QAccessible::NoRole;
}

// Each window and dialog of the program, built as the program builds it and shown.
struct TWindowCase {
  const char* what;
  std::function<std::unique_ptr<QWidget>(test::TScriptedUserExchange&)> make;
  bool tabRound = true;
};

TEST(Accessibility, EveryControlOfEveryWindowHasANameAndARole) {
  const TWindowCase cases[] = {
      {"main window", [](auto& exchange) { return std::make_unique<TMainWindow>(exchange); }, false},
      {"phrase dialog",
       [](auto& exchange) {
         auto dialog = std::make_unique<TPhraseDialog>(exchange, nullptr);
         dialog->lab_PWord->setText(QStringLiteral("Enter a phrase to password-protect (if desired):"));
         return dialog;
       }},
      {"message box",
       [](auto&) {
         return std::make_unique<TMessageDialog>(QStringLiteral("Are you sure?"), TMsgKind::Confirmation,
                                                 mbYes | mbNo | mbOK | mbCancel | mbRetry);
       }},
      {"general error box",
       [](auto&) {
         return std::make_unique<TMessageDialog>(QStringLiteral("Shroudscript"),
                                                 QStyle::SP_MessageBoxCritical,
                                                 GeneralErrorText(QStringLiteral("Out of memory")), mbOK);
       }},
      {"font dialog", [](auto&) { return std::make_unique<TFontDialog>(); }},
      {"colour dialog", [](auto&) { return std::make_unique<TColorDialog>(); }},
      {"open file dialog",
       [](auto&) {
         TFileDialogRequest request;
         request.mode = TFileDialogRequest::TMode::Open;
         request.title = QStringLiteral("Open File");
         request.filters = {QStringLiteral("Shroudscript (*.shs)"), QStringLiteral("All Files (*.*)")};
         return std::make_unique<TFileDialog>(nullptr, request);
       }},
      {"save file dialog",
       [](auto&) {
         TFileDialogRequest request;
         request.mode = TFileDialogRequest::TMode::Save;
         request.title = QStringLiteral("Save File");
         request.filters = {QStringLiteral("Text (*.txt)"), QStringLiteral("All Files (*.*)")};
         return std::make_unique<TFileDialog>(nullptr, request);
       }},
      {"help window",
       [](auto&) { return std::make_unique<THelpWindow>(QStringLiteral("shs.qhc"), QString()); }},
      {"About box", [](auto&) { return std::make_unique<TAboutBox>(); }},
      // The progress box keeps the focus on itself: Cancel is for the mouse, Escape for the keys.
      {"progress box", [](auto&) { return std::make_unique<TProgressBox>(QStringLiteral("Encrypting...")); },
       false},
  };
  for (const TWindowCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TScriptedUserExchange exchange;
    std::unique_ptr<QWidget> window = c.make(exchange);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (const std::string& fault : Unnamed(*window)) ADD_FAILURE() << fault;
    // The editor of the main window takes Tab as a character; every dialog passes it on.
    if (c.tabRound)
      for (const std::string& fault : UnreachedByTab(*window)) ADD_FAILURE() << fault;
    EXPECT_FALSE(NameOf(window.get()).empty()) << "the window's title";
    window->close();
  }
}

// A control that shows a value is named by its caption, as a screen reader should say it.
TEST(Accessibility, ControlsShowingAValueAreNamedByTheirCaptions) {
  TFileDialogRequest request;
  request.mode = TFileDialogRequest::TMode::Open;
  request.title = QStringLiteral("Open File");
  request.filters = {QStringLiteral("Shroudscript (*.shs)"), QStringLiteral("All Files (*.*)")};
  TFileDialog files(nullptr, request);
  EXPECT_EQ(NameOf(files.findChild<QComboBox*>(QStringLiteral("lookInCombo"))), "Look in");
  EXPECT_EQ(NameOf(files.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))), "Files of type");
  // What they show is still said, as their value.
  QAccessibleInterface* fileType =
      QAccessible::queryAccessibleInterface(files.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")));
  ASSERT_NE(fileType, nullptr);
  EXPECT_EQ(fileType->role(), QAccessible::ComboBox);
  EXPECT_EQ(fileType->text(QAccessible::Value), "Shroudscript (*.shs)");

  THelpWindow help(QStringLiteral("shs.qhc"), QString());
  EXPECT_EQ(NameOf(help.findChild<QTabWidget*>(QStringLiteral("helpTabs"))), "Help topics");
}

// The progress box says its text once: the label says it, the bar only what it is.
TEST(Accessibility, TheProgressBoxSaysItsTextOnce) {
  TProgressBox box(QStringLiteral("Encrypting..."));
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  int saying = 0;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    if (node == nullptr || !node->isValid() || node->state().invisible) return;
    if (node->object() != &box && node->text(QAccessible::Name) == QStringLiteral("Encrypting...")) ++saying;
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
  };
  walk(QAccessible::queryAccessibleInterface(&box));
  EXPECT_EQ(saying, 1);
  EXPECT_EQ(NameOf(box.Bar()), "Progress");
}

using AccessibleWindowTest = test::WindowTest;

TEST_F(AccessibleWindowTest, PictureButtonsAreNamedByTheirCommandsAndTheEditorIsText) {
  const std::map<const char*, std::string> names = {
      {"btn_New", "New"},
      {"btn_Open", "Open File"},
      {"btn_Save", "Save File As"},
      {"btn_Cut", "Cut"},
      {"btn_Copy", "Copy"},
      {"btn_Paste", "Paste"},
      {"btn_SelectAll", "Select All"},
      {"btn_Delete", "Delete"},
      {"btn_Undo", "Undo"},
      {"btn_Encrypt", "Encrypt"},
      {"btn_Decrypt", "Decrypt"},
  };
  for (const auto& [name, spoken] : names) {
    auto* button = Button(name);
    EXPECT_EQ(NameOf(button), spoken) << name;
    EXPECT_EQ(RoleOf(button), QAccessible::PushButton) << name;
  }
  EXPECT_EQ(NameOf(&Editor()), "Text");
  EXPECT_EQ(RoleOf(&Editor()), QAccessible::EditableText);
  EXPECT_EQ(RoleOf(Named<QWidget>(W(), "pan_Toolbar")), QAccessible::ToolBar);
  EXPECT_EQ(RoleOf(Named<QWidget>(W(), "pan_Status")), QAccessible::StatusBar);
}

TEST_F(AccessibleWindowTest, StatusPanelsAreNamedByWhatTheyShowAndFollowTheirCaptions) {
  auto* bytes = Named<QLabel>(W(), "pan_Bytes");
  auto* type = Named<QLabel>(W(), "pan_TextType");
  struct Row {
    const char* what;
    std::function<void()> act;
    QString bytesName;
    QString typeName;
  };
  const Row rows[] = {
      {"at the start", [] {}, "Size: 0 bytes", "Kind: Normal Text"},
      {"typed", [&] { QTest::keyClicks(&Editor(), "abc"); }, "Size: 3 bytes", "Kind: Normal Text"},
      {"selected", [&] { QTest::keyClick(&Editor(), Qt::Key_Left, Qt::ShiftModifier); },
       "Size: 3 bytes, 1 byte selected", "Kind: Normal Text"},
      {"a block", [&] { W().SetEditorBytes("ShS/0123/02/0/1\r\nShS/0\r\n"); }, "Size: 24 bytes",
       "Kind: Encrypted Text"},
  };
  ShowActive();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.act();
    EXPECT_EQ(NameOf(bytes), row.bytesName.toStdString());
    EXPECT_EQ(NameOf(type), row.typeName.toStdString());
    EXPECT_EQ(("Size:" + bytes->text()).toStdString(), row.bytesName.toStdString())
        << "name and caption agree";
  }
}

TEST(Accessibility, DialogFieldsAndSwatchesAreNamedForWhatTheyHold) {
  test::TScriptedUserExchange exchange;
  TPhraseDialog phrase(exchange, nullptr);
  for (const QString& prompt : {QStringLiteral("This text is password-protected.  Enter phrase:"),
                                QStringLiteral("Re-enter phrase to confirm:")}) {
    phrase.lab_PWord->setText(prompt);
    EXPECT_EQ(NameOf(phrase.txt_PWord), prompt.toStdString()) << "the field follows the prompt";
  }
  EXPECT_EQ(RoleOf(phrase.txt_PWord), QAccessible::EditableText);

  TColorDialog colours;
  const std::map<int, std::string> swatches = {
      {0, "Black"}, {1, "Maroon"}, {7, "Gray"}, {15, "White"}, {23, "Orange"}};
  for (const auto& [index, name] : swatches) EXPECT_EQ(NameOf(colours.Swatches()[index]), name) << index;
  TColorSwatch* firstCustom = colours.Swatches()[static_cast<int>(BasicColors().size())];
  EXPECT_EQ(NameOf(firstCustom), ColorName(firstCustom->SwatchColor()).toStdString());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(firstCustom)->text(QAccessible::Description).toStdString(),
            "Custom color 1");
  EXPECT_EQ(NameOf(colours.findChild<QLabel*>()->buddy()), "Basic colors");
  EXPECT_EQ(RoleOf(colours.findChild<QLabel*>()->buddy()), QAccessible::Grouping);
}

// The focused list or tree wears the focus ring; a field or a button does not need it.
TEST(Accessibility, TheFocusedListOfADialogIsFramed) {
  TFontDialog dialog;
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  const auto framed = [&]() -> std::string {
    for (QFocusFrame* ring : dialog.findChildren<QFocusFrame*>("focusRing"))
      if (ring->isVisible() && ring->widget() != nullptr) return ring->widget()->objectName().toStdString();
    return "nothing";
  };
  struct Row {
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::string focus;
    std::string framed;
  };
  const std::vector<Row> rows = {
      {{{Qt::Key_F, Qt::AltModifier}}, "faceEdit", "nothing"},
      {{{Qt::Key_Tab, Qt::NoModifier}}, "faceList", "faceList"},
      {{{Qt::Key_Tab, Qt::NoModifier}}, "styleEdit", "nothing"},
      {{{Qt::Key_Tab, Qt::NoModifier}}, "styleList", "styleList"},
      {{{Qt::Key_S, Qt::AltModifier}}, "sizeEdit", "nothing"},
      {{{Qt::Key_Backtab, Qt::ShiftModifier}}, "styleList", "styleList"},
  };
  for (const Row& row : rows) {
    for (const auto& [key, modifiers] : row.keys)
      QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), row.focus);
    EXPECT_EQ(framed(), row.framed) << row.focus;
  }
  // The ring lies outside the list, around it.
  QFocusFrame* ring = dialog.findChild<QFocusFrame*>("focusRing");
  ASSERT_NE(ring, nullptr);
  QWidget* list = ring->widget();
  ASSERT_NE(list, nullptr);
  const QRect around(ring->mapTo(&dialog, QPoint(0, 0)), ring->size());
  const QRect inside(list->mapTo(&dialog, QPoint(0, 0)), list->size());
  EXPECT_TRUE(around.contains(inside));
  EXPECT_NE(around, inside);
}

}  // namespace
}  // namespace shs::ui
