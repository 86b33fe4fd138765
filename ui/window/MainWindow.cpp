// The main window: construction, start and end, status, editor bytes, Word Wrap.
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "MessageBoxes.h"
#include "engine/Messages.h"
#include "ui/platform/Application.h"
#include "ui/widgets/AccessibleRole.h"
#include "ui/widgets/ButtonPictures.h"
#include "ui/widgets/CTextEdit.h"
#include "ui/widgets/TextStats.h"

namespace shs::ui {

namespace {

const QString kMarkerTextEncrypted = QStringLiteral(" Encrypted Text");
const QString kMarkerTextNormal = QStringLiteral(" Normal Text");
// The file name is appended to these texts in FormCreate. The two '\r' break the line in the
// message box text, so the name stands on its own line after an empty one.
const QString kFileDoesNotExist = QStringLiteral("The following file does not exist.\r\r");
const QString kNameIsAFolder = QStringLiteral("The following is a folder, not a file.\r\r");

// The window's stored size: client width 560; below the menu bar 352 (toolbar 33, editor
// frame 301, status bar 18).
constexpr int kClientWidth = 560;
constexpr int kClientHeightBelowMenu = 352;
constexpr int kToolbarHeight = 33;
constexpr int kStatusHeight = 18;
constexpr int kTextTypeWidth = 88;
// A 25-pixel button placed 4 pixels down in the 33-pixel toolbar leaves 4 pixels below it (4 + 25
// + 4 = 33), so the buttons sit centred.
constexpr int kButtonTop = 4;
constexpr int kButtonHeight = 25;

// What a screen reader says before each status panel's caption: "Size: 12 bytes".
const QString kBytesPanelName = QStringLiteral("Size:");
const QString kTextTypePanelName = QStringLiteral("Kind:");

// A status panel's caption, and its name for a screen reader, which follows the caption.
void ShowCaption(QLabel* panel, const QString& name, const QString& caption) {
  panel->setText(caption);
  panel->setAccessibleName(name + caption);
}

// A command's name as a menu item shows it, without the access key and the dots: "Open File".
QString CommandName(QString caption) {
  caption.remove(u'&');
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  return caption;
}

}  // namespace

// ---- Construction -----------------------------------------------------------------------

TMainWindow::TMainWindow(TUserExchange& exchange, const TProgramInfo& program, TSaveTargetFactory saveTargets,
                         QWidget* parent)
    : QMainWindow(parent), fExchange(exchange), fProgram(program), fSaveTargets(std::move(saveTargets)) {
  // Object names repeat the design's control names, the same names the fields carry.
  setObjectName(QStringLiteral("frm_CText"));
  setWindowTitle(fProgram.title);
  setWindowIcon(ProgramIcon());
  setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8));

  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("ClientArea"));
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);

  // The order matters. The toolbar's Bind calls need the menu actions, and CreateEditor collects
  // shortcuts from the window's actions, so the menus must exist first. The editor row gets
  // stretch 1 and takes every pixel the toolbar and status bar leave.
  CreateMenus();
  CreateToolbar();
  CreateEditor();
  CreateStatusBar();
  column->addWidget(pan_Toolbar);
  column->addWidget(pan_CText, 1);
  column->addWidget(pan_Status);

  // The stored 352 is measured below the menu bar, so the menu bar's own height is added to it.
  resize(kClientWidth, kClientHeightBelowMenu + menuBar()->sizeHint().height());
  InstallFileDrop();
  txt_CText->setFocus();
}

TMainWindow::~TMainWindow() { FormDestroy(); }

// item gives each action a window-wide shortcut and also adds it to the window itself, so the
// shortcut works even while its menu is closed.
void TMainWindow::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  auto menu = [&](const char* name, const QString& caption) {
    QMenu* created = bar->addMenu(caption);
    created->setObjectName(QString::fromLatin1(name));
    return created;
  };
  auto item = [&](QMenu* parentMenu, const char* name, const QString& caption, const QKeySequence& shortcut) {
    QAction* action = parentMenu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);  // the shortcut belongs to the window, whatever has the focus
    return action;
  };
  auto separator = [&](QMenu* parentMenu, const char* name) {
    parentMenu->addSeparator()->setObjectName(QString::fromLatin1(name));
  };

  Action1 = menu("Action1", QStringLiteral("&Action"));
  New1 = item(Action1, "New1", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
  OpenFile1 = item(Action1, "OpenFile1", QStringLiteral("&Open File..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  SaveFileAs1 =
      item(Action1, "SaveFileAs1", QStringLiteral("&Save File As..."), QKeySequence(Qt::CTRL | Qt::Key_S));
  SaveAsPage1 = item(Action1, "SaveAsPage1", QStringLiteral("Save as &Page..."), QKeySequence());
  separator(Action1, "N5");
  Encrypt1 = item(Action1, "Encrypt1", QStringLiteral("&Encrypt"), QKeySequence(Qt::CTRL | Qt::Key_E));
  EncryptStrongly1 = item(Action1, "EncryptStrongly1", QStringLiteral("Encrypt Stron&gly"),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  Decrypt1 = item(Action1, "Decrypt1", QStringLiteral("&Decrypt"), QKeySequence(Qt::CTRL | Qt::Key_D));
  separator(Action1, "N1");
  Exit1 = item(Action1, "Exit1", QStringLiteral("E&xit"), QKeySequence());

  Edit1 = menu("Edit1", QStringLiteral("&Edit"));
  Undo1 = item(Edit1, "Undo1", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  Cut1 = item(Edit1, "Cut1", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
  Copy1 = item(Edit1, "Copy1", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  Paste1 = item(Edit1, "Paste1", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  Delete1 = item(Edit1, "Delete1", QStringLiteral("&Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  SelectAll1 = item(Edit1, "SelectAll1", QStringLiteral("Se&lect All"), QKeySequence());

  Options1 = menu("Options1", QStringLiteral("&Options"));
  Font1 = item(Options1, "Font1", QStringLiteral("&Font..."), QKeySequence());
  TextColor1 = item(Options1, "TextColor1", QStringLiteral("&Text Color..."), QKeySequence());
  BackgroundColor1 =
      item(Options1, "BackgroundColor1", QStringLiteral("&Background Color..."), QKeySequence());
  WordWrap1 = item(Options1, "WordWrap1", QStringLiteral("&Word Wrap"), QKeySequence());
  // Word Wrap starts unchecked, and the wrap setting comes from SetAppearance. The mark is changed
  // only by its handler (see the connect below).
  WordWrap1->setCheckable(true);
  WordWrap1->setChecked(false);

  Help1 = menu("Help1", QStringLiteral("&Help"));
  Contents1 = item(Help1, "Contents1", QStringLiteral("&Contents"), QKeySequence(Qt::Key_F1));
  SearchforHelpOn1 =
      item(Help1, "SearchforHelpOn1", QStringLiteral("&Search for Help On..."), QKeySequence());
  HowtoUseHelp1 = item(Help1, "HowtoUseHelp1", QStringLiteral("&How to Use Help"), QKeySequence());
  separator(Help1, "N4");
  About2 = item(Help1, "About2", QStringLiteral("&About..."), QKeySequence());
}

void TMainWindow::CreateToolbar() {
  auto* toolbar = new QFrame(this);
  toolbar->setObjectName(QStringLiteral("pan_Toolbar"));
  toolbar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  toolbar->setLineWidth(1);
  toolbar->setFixedHeight(kToolbarHeight);
  toolbar->setAccessibleName(QStringLiteral("Toolbar"));
  SetAccessibleRole(toolbar, QAccessible::ToolBar);
  pan_Toolbar = toolbar;

  struct TButtonSpec {
    QPushButton** field;
    const char* name;
    int left;
    int width;
    const char* hint;
    const char* caption;
    bool enabled;
    const char* picture;
  };
  // Left edges leave a 13-pixel gap between groups: Save ends at 54 + 25 = 79 and Cut starts at
  // 92. Encrypt (268 + 69 = 337) ends exactly where Decrypt starts. Only New, Open and Paste start
  // enabled; RefreshStatus sets the others from the text and the selection.
  const TButtonSpec specs[] = {
      {&btn_New, "btn_New", 4, 25, "New", nullptr, true, "new"},
      {&btn_Open, "btn_Open", 29, 25, "Open", nullptr, true, "open"},
      {&btn_Save, "btn_Save", 54, 25, "Save", nullptr, false, "save"},
      {&btn_Cut, "btn_Cut", 92, 25, "Cut", nullptr, false, "cut"},
      {&btn_Copy, "btn_Copy", 117, 25, "Copy", nullptr, false, "copy"},
      {&btn_Paste, "btn_Paste", 142, 25, "Paste", nullptr, true, "paste"},
      {&btn_SelectAll, "btn_SelectAll", 167, 25, "Select All", nullptr, false, "selectall"},
      {&btn_Delete, "btn_Delete", 192, 25, "Delete", nullptr, false, "delete"},
      {&btn_Undo, "btn_Undo", 230, 25, "Undo", nullptr, false, "undo"},
      {&btn_Encrypt, "btn_Encrypt", 268, 69, "Encrypt", "Encrypt", false, "encrypt"},
      {&btn_Decrypt, "btn_Decrypt", 337, 69, "Decrypt", "Decrypt", false, "decrypt"},
  };
  for (const TButtonSpec& spec : specs) {
    auto* button = new QPushButton(toolbar);
    button->setObjectName(QString::fromLatin1(spec.name));
    button->setGeometry(spec.left, kButtonTop, spec.width, kButtonHeight);
    // With NoFocus, a click on a button leaves the keyboard focus in the editor. With autoDefault
    // off, no button becomes a default button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setEnabled(spec.enabled);
    // The hint shows as a tooltip on the picture-only buttons; Encrypt and Decrypt carry
    // their caption instead.
    button->setProperty("hint", QString::fromLatin1(spec.hint));
    // Captioned buttons get a 16 by 16 picture beside their text. Picture-only buttons get 19 by
    // 17 and show their hint as a tooltip.
    if (spec.caption != nullptr) {
      button->setText(QString::fromLatin1(spec.caption));
      button->setIconSize(QSize(16, 16));
      button->setIcon(ButtonPicture(QString::fromLatin1(spec.picture), QSize(16, 16)));
    } else {
      button->setToolTip(QString::fromLatin1(spec.hint));
      button->setIconSize(QSize(19, 17));
      button->setIcon(ButtonPicture(QString::fromLatin1(spec.picture), QSize(19, 17)));
    }
    *spec.field = button;
  }

  // A menu item and its toolbar button run the same handler. Commands given nullptr exist only in
  // the menu. Each call goes through RunHandler, so a failing command is reported rather than
  // thrown into Qt.
  Bind(New1, btn_New, &TMainWindow::btn_NewClick);
  Bind(OpenFile1, btn_Open, &TMainWindow::btn_OpenClick);
  Bind(SaveFileAs1, btn_Save, &TMainWindow::btn_SaveClick);
  Bind(SaveAsPage1, nullptr, &TMainWindow::SaveAsPage1Click);
  Bind(Encrypt1, btn_Encrypt, &TMainWindow::btn_EncryptClick);
  Bind(EncryptStrongly1, nullptr, &TMainWindow::EncryptStrongly1Click);
  Bind(Decrypt1, btn_Decrypt, &TMainWindow::btn_DecryptClick);
  Bind(Exit1, nullptr, &TMainWindow::Exit1Click);
  Bind(Undo1, btn_Undo, &TMainWindow::btn_UndoClick);
  Bind(Cut1, btn_Cut, &TMainWindow::btn_CutClick);
  Bind(Copy1, btn_Copy, &TMainWindow::btn_CopyClick);
  Bind(Paste1, btn_Paste, &TMainWindow::btn_PasteClick);
  Bind(Delete1, btn_Delete, &TMainWindow::btn_DeleteClick);
  Bind(SelectAll1, btn_SelectAll, &TMainWindow::btn_SelectAllClick);
  Bind(Font1, nullptr, &TMainWindow::Font1Click);
  Bind(TextColor1, nullptr, &TMainWindow::TextColor1Click);
  Bind(BackgroundColor1, nullptr, &TMainWindow::BackgroundColor1Click);
  Bind(Contents1, nullptr, &TMainWindow::Contents1Click);
  Bind(SearchforHelpOn1, nullptr, &TMainWindow::SearchforHelpOn1Click);
  Bind(HowtoUseHelp1, nullptr, &TMainWindow::HowtoUseHelp1Click);
  Bind(About2, nullptr, &TMainWindow::AboutClick);
  // A checkable item flips its own mark before it reports the click; the handler flips it,
  // so the mark is first put back as it was.
  connect(WordWrap1, &QAction::triggered, this, [this](bool checked) {
    WordWrap1->setChecked(!checked);
    RunHandler(&TMainWindow::WordWrap1Click);
  });
}

// The editor starts unwrapped with both scroll bars always shown. Tab does not change the focus,
// so it reaches the editor as a key.
void TMainWindow::CreateEditor() {
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("pan_CText"));
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame->setLineWidth(1);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  frame->setAccessibleName(QStringLiteral("Editor"));
  SetAccessibleRole(frame, QAccessible::Grouping);
  pan_CText = frame;

  txt_CText = new TCTextEdit(frame);
  txt_CText->setObjectName(QStringLiteral("txt_CText"));
  txt_CText->setAccessibleName(QStringLiteral("Text"));
  txt_CText->setFrameShape(QFrame::NoFrame);
  txt_CText->setLineWrapMode(QPlainTextEdit::NoWrap);
  txt_CText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txt_CText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txt_CText->setTabChangesFocus(false);
  layout->addWidget(txt_CText);

  // The selection stays visible while the editor does not have the focus.
  QPalette palette = txt_CText->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  txt_CText->setPalette(palette);
  SetAppearance(TEditorAppearance{});

  // The stats object follows the document's edits from here on. It must exist before the
  // textChanged connection below, because RefreshStatus reads it.
  fStats = std::make_unique<TTextStats>(*txt_CText->document());
  // Any change to the text that is not part of the window's own undo clears fLastCommandWasUndo,
  // so CanUndo stops offering to undo back through the redo stack.
  connect(txt_CText->document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
    if (!fInOwnUndo) fLastCommandWasUndo = false;
  });

  // Only items that have a key sequence contribute. SaveAsPage1, Exit1, SelectAll1, the Options
  // and most Help items have none.
  QList<QKeySequence> shortcuts;
  for (QAction* action : actions()) {
    if (!action->shortcut().isEmpty()) shortcuts.append(action->shortcut());
  }
  txt_CText->SetMenuShortcuts(shortcuts);
  // Each context-menu command is wrapped so that it also runs through RunHandler. The final entry
  // tells the editor whether Undo is available.
  auto run = [this](void (TMainWindow::*handler)()) { return [this, handler] { RunHandler(handler); }; };
  txt_CText->SetContextCommands({run(&TMainWindow::btn_UndoClick), run(&TMainWindow::btn_CutClick),
                                 run(&TMainWindow::btn_CopyClick), run(&TMainWindow::btn_PasteClick),
                                 run(&TMainWindow::btn_DeleteClick), run(&TMainWindow::btn_SelectAllClick),
                                 [this] { return CanUndo(); }});

  connect(txt_CText, &QPlainTextEdit::textChanged, this,
          [this] { RunHandler(&TMainWindow::txt_CTextChange); });
  connect(txt_CText, &TCTextEdit::keyReleased, this, [this] { RunHandler(&TMainWindow::txt_CTextKeyUp); });
  connect(txt_CText, &TCTextEdit::mouseMoved, this, [this] { RunHandler(&TMainWindow::txt_CTextMouseMove); });
}

void TMainWindow::CreateStatusBar() {
  auto* status = new QWidget(this);
  status->setObjectName(QStringLiteral("pan_Status"));
  status->setAccessibleName(QStringLiteral("Status"));
  SetAccessibleRole(status, QAccessible::StatusBar);
  QFont statusFont = DesignFont(QStringLiteral("MS Sans Serif"), 8);
  status->setFont(statusFont);
  // The design's height, or what the line and the panels' one-pixel frames need.
  status->setFixedHeight(std::max(kStatusHeight, QFontMetrics(statusFont).height() + 4));
  QPalette palette = status->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  status->setPalette(palette);
  auto* row = new QHBoxLayout(status);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto panel = [&](const char* name, const QString& caption) {
    auto* label = new QLabel(caption, status);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(1);
    // The Ignored horizontal policy lets a long byte caption be cut off rather than widen the
    // window. The bytes panel takes all the width the type panel leaves.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
  };
  pan_Bytes = panel("pan_Bytes", QStringLiteral(" 0 bytes"));
  pan_TextType = panel("pan_TextType", kMarkerTextNormal);
  // The screen-reader names are set from the start, not only after the first RefreshStatus.
  ShowCaption(pan_Bytes, kBytesPanelName, pan_Bytes->text());
  ShowCaption(pan_TextType, kTextTypePanelName, pan_TextType->text());
  pan_TextType->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // 88 pixels hold " Encrypted Text" in the design's font; the desktop's may need more. A
  // framed label starts its text half an "x" inside the frame; as much again on the right
  // keeps the longer caption off the edge.
  const QFontMetrics metrics = pan_TextType->fontMetrics();
  // Worked example: a frame width of 1 and an 'x' 6 pixels wide give a margin of 1 + 3 = 4.
  // Captions of 80 and 70 pixels then need 80 + 8 = 88, exactly the design width. A wider font
  // makes the panel wider.
  const int margin = pan_TextType->frameWidth() + metrics.horizontalAdvance(QLatin1Char('x')) / 2;
  const int captionWidth = std::max(metrics.horizontalAdvance(kMarkerTextEncrypted),
                                    metrics.horizontalAdvance(kMarkerTextNormal)) +
                           2 * margin;
  pan_TextType->setFixedWidth(std::max(kTextTypeWidth, captionWidth));
  row->addWidget(pan_Bytes, 1);
  row->addWidget(pan_TextType, 0);
  pan_Status = status;
}

void TMainWindow::Bind(QAction* item, QPushButton* button, void (TMainWindow::*handler)()) {
  connect(item, &QAction::triggered, this, [this, handler] { RunHandler(handler); });
  if (button != nullptr) {
    connect(button, &QPushButton::clicked, this, [this, handler] { RunHandler(handler); });
    // A button that shows only a picture is named by its command for a screen reader.
    button->setAccessibleName(CommandName(item->text()));
  }
}

// Catches every exception type from a handler and reports it through ShowException, so none leaves
// a Qt slot.
void TMainWindow::RunHandler(const std::function<void()>& command) {
  try {
    command();
  } catch (...) {
    ShowException(std::current_exception(), fExchange);
  }
}

// ---- Start and end ------------------------------------------------------------------------

void TMainWindow::FormCreate(const QStringList& arguments) {
  // The arguments are joined with single spaces, so a path that was split at its spaces becomes
  // one name again: "My" and "File.txt" give "My File.txt". An existing file is loaded, a folder
  // is refused with the folder message, and anything else gets the does-not-exist message.
  RunHandler([this, &arguments] {
    ReadSettings();
    // On screen and painted before a message about the command-line file can appear.
    show();
    // Pending paint and layout events run, but keys and clicks stay queued until the handler
    // finishes. repaint then paints at once rather than scheduling it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
    if (arguments.isEmpty()) return;
    const QString name = arguments.join(u' ');
    const QFileInfo file(name);
    if (file.exists() && !file.isDir()) {
      LoadFileIntoEditor(name);
    } else {
      Refuse(fExchange, (file.isDir() ? kNameIsAFolder : kFileDoesNotExist) + name);
    }
  });
}

// The flag makes the settings be written only once, however many times this is reached, including
// from the destructor.
void TMainWindow::FormDestroy() {
  if (fFormDestroyed) return;
  fFormDestroyed = true;
  RunHandler(&TMainWindow::WriteSettings);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // Other windows of ours (the help window) must not keep the program running.
  QCoreApplication::quit();
}

// ---- Editor events and status -------------------------------------------------------------

void TMainWindow::txt_CTextChange() { RefreshStatus(); }
void TMainWindow::txt_CTextKeyUp() { RefreshStatus(); }
void TMainWindow::txt_CTextMouseMove() { RefreshStatus(); }

// The wrap state is read from the editor itself, not from the menu mark, so the test counts the
// lines as they are actually laid out. The text counts as encrypted when at least two display
// lines begin with "ShS/".
bool TMainWindow::IsEncryptedText() const { return fStats->HoldsBlock(WordWrapApplied()); }

std::int64_t TMainWindow::EditorByteCount() const { return fStats->TotalBytes(); }

// Gives 0 with no selection. Otherwise a line break inside the selection counts 2 bytes, as in the
// total.
std::int64_t TMainWindow::SelectionByteCount() const {
  const QTextCursor cursor = txt_CText->textCursor();
  if (!cursor.hasSelection()) return 0;
  return fStats->BytesBetween(cursor.selectionStart(), cursor.selectionEnd());
}

// Undo is offered when the document can undo. It is also offered right after an undo while a redo
// remains, so a second Undo can take the first one back; the flag is cleared by any other edit.
bool TMainWindow::CanUndo() const {
  const QTextDocument* document = txt_CText->document();
  return document->isUndoAvailable() || (fLastCommandWasUndo && document->isRedoAvailable());
}

// Example captions: " 1 byte" and " 12 bytes, 1 byte selected". A caption is set only when its
// text changes, so a key or mouse move that changes nothing does not reset the screen-reader name.
void TMainWindow::RefreshStatus() {
  const bool undoPossible = CanUndo();
  const std::int64_t length = EditorByteCount();
  const std::int64_t selected = SelectionByteCount();
  const bool hasText = length > 0;
  const bool hasSelection = selected > 0;

  btn_Encrypt->setEnabled(hasText);
  btn_Decrypt->setEnabled(hasText);
  btn_Save->setEnabled(hasText);
  btn_Cut->setEnabled(hasSelection);
  btn_Copy->setEnabled(hasSelection);
  btn_Delete->setEnabled(hasSelection);
  btn_SelectAll->setEnabled(hasText);
  btn_Undo->setEnabled(undoPossible);

  QString bytes = QStringLiteral(" %1 byte").arg(length);
  if (length != 1) bytes += u's';
  if (hasSelection) {
    bytes += QStringLiteral(", %1 byte").arg(selected);
    if (selected != 1) bytes += u's';
    bytes += QStringLiteral(" selected");
  }
  if (pan_Bytes->text() != bytes) ShowCaption(pan_Bytes, kBytesPanelName, bytes);

  const QString& type = IsEncryptedText() ? kMarkerTextEncrypted : kMarkerTextNormal;
  if (pan_TextType->text() != type) ShowCaption(pan_TextType, kTextTypePanelName, type);
}

// ---- Editor bytes -------------------------------------------------------------------------

std::string TMainWindow::EditorBytes() const {
  // Blocks are joined with CR LF and none follows the last block. toStdString writes UTF-8, so the
  // length matches TotalBytes and the reserve needs a single allocation.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(EditorByteCount()));
  const QTextDocument* document = txt_CText->document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block != document->begin()) bytes += "\r\n";
    bytes += block.text().toStdString();
  }
  return bytes;
}

void TMainWindow::SetEditorBytes(std::string_view utf8CrLf) {
  // CR LF, a lone CR and a lone LF each end a paragraph of the document. A byte-order mark
  // at the start is a character of the text, which QString::fromUtf8 would drop.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  txt_CText->setPlainText(utf8(QByteArrayView(utf8CrLf.data(), static_cast<qsizetype>(utf8CrLf.size()))));
  // The cursor is put at the start of the new text, and the undo flag is cleared whatever the edit
  // reports did.
  QTextCursor start(txt_CText->document());
  txt_CText->setTextCursor(start);
  fLastCommandWasUndo = false;
}

// ---- Word Wrap ----------------------------------------------------------------------------

bool TMainWindow::WordWrapChecked() const { return fAppearance.wordWrap; }

// This can differ from WordWrapChecked: one reads the editor's current mode, the other the stored
// appearance.
bool TMainWindow::WordWrapApplied() const { return txt_CText->lineWrapMode() != QPlainTextEdit::NoWrap; }

void TMainWindow::ApplyWordWrap(bool on) {
  // Wrapped lines never pass the widget's width, so the horizontal bar is hidden while wrapping.
  // Rewrapping moves the lines, so the cursor is scrolled back into view.
  txt_CText->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  txt_CText->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  txt_CText->ensureCursorVisible();
}

}  // namespace shs::ui
