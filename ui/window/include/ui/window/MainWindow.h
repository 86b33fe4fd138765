// The main window: menu bar, toolbar, the editor txt_CText and the two status panels,
// with every command of the program as a handler of the window. The handlers live in
// several source files of this one class:
//   MainWindow.cpp          construction, start and end, status, editor bytes
//   MainWindow_Edit.cpp     Undo, Cut, Copy, Paste, Delete, Select All
//   MainWindow_Files.cpp    New, Open File, Save File As, Exit, loading a file
//   MainWindow_Options.cpp  the appearance: Font, Text Color, Background Color, Word Wrap, the settings file
//   MainWindow_Crypt.cpp    Encrypt, Encrypt Strongly, Decrypt
//   MainWindow_Help.cpp     Contents, Search for Help On, How to Use Help, About
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Strong.h"
#include "ui/exchange/ProgramInfo.h"
#include "ui/exchange/UserExchange.h"
#include "ui/platform/Settings.h"
#include "ui/platform/TextFile.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QThread;
class QWidget;

namespace shs::ui {

class TCTextEdit;
class TTextStats;

class TMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Every exchange with the user goes through `exchange`; `program` gives the window's title
  // and the help file of the help commands; Save File As writes through the targets that
  // `saveTargets` makes.
  explicit TMainWindow(TUserExchange& exchange, const TProgramInfo& program = {},
                       TSaveTargetFactory saveTargets = MakeAtomicSaveTarget, QWidget* parent = nullptr);
  ~TMainWindow() override;

  // The menus, menu items, toolbar buttons, the editor and the status panels are reached by
  // their object names, which are the names of the members that hold them below (the menu
  // item "Encrypt1", the button "btn_Encrypt", the editor "txt_CText", the panel "pan_Bytes").
  // Each command runs when its menu item is triggered or its button clicked.

  // Start-up after construction: settings, show and paint, the command-line file.
  // `arguments` are the command-line arguments without the program name.
  void FormCreate(const QStringList& arguments);

  // Whether the editor holds an encrypted block: at least two of the editor's lines, as
  // reported (display lines while Word Wrap is on), begin with "ShS/".
  bool IsEncryptedText() const;

  // ---- Editor bytes -------------------------------------------------------------------
  // The editor's text as bytes: UTF-8, each line break CR LF, every character as it stands.
  std::string EditorBytes() const;
  // The editor's text length in bytes (the status count), kept up to date as the text changes.
  std::int64_t EditorByteCount() const;

  // Replaces the whole text with UTF-8 bytes (line breaks CR LF; a lone CR or LF also breaks
  // a line). Caret at the start, nothing selected, undo emptied; raises the change event.
  void SetEditorBytes(std::string_view utf8CrLf);

  // Whether the editor's undo can act now (an undo, or taking back our own Undo).
  bool CanUndo() const;

  // ---- Word Wrap and appearance -------------------------------------------------------
  // Whether Word Wrap is on (Appearance().wordWrap), as the check mark of WordWrap1 shows.
  bool WordWrapChecked() const;
  // Whether the editor wraps its lines now.
  bool WordWrapApplied() const;

  // The editor's font, colours and word wrap, as stored values.
  const TEditorAppearance& Appearance() const { return fAppearance; }
  // Shows `appearance`: the editor's font and colours, and the Word Wrap check mark; the
  // editor's wrapping changes (ApplyWordWrap) only when word wrap does.
  void SetAppearance(const TEditorAppearance& appearance);
  // The font the editor shows (DisplayFont).
  QFont EditorDisplayFont() const;

  // ---- Settings file --------------------------------------------------------------------
  // Reads the settings file and shows what it holds (AppearanceAfterStartUp); FormCreate
  // runs it first.
  void ReadSettings();
  // The settings file that the window reads and writes: DefaultSettingsPath() unless
  // another was set.
  void SetSettingsPath(const QString& path) { fSettingsPath = path; }

  // The strong method's cost and randomness: tests make them cheap and fixed; the program
  // keeps the defaults.
  void SetStrongOptions(const TStrongOptions& options) { fStrongOptions = options; }
  // How work that runs aside (a key derivation) is run on its own thread: the runner calls
  // `work` once. Tests hold the work with it for as long as they act; unset, the work just runs.
  using TAsideRunner = std::function<void(const std::function<void()>& work)>;
  void SetAsideRunner(TAsideRunner runner) { fAsideRunner = std::move(runner); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Takes files dropped on the window or the editor (installed by InstallFileDrop).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ---- Components, named as their objectName ------------------------------------------
  QWidget* pan_Toolbar = nullptr;
  QFrame* pan_CText = nullptr;
  TCTextEdit* txt_CText = nullptr;
  QWidget* pan_Status = nullptr;
  QLabel* pan_Bytes = nullptr;
  QLabel* pan_TextType = nullptr;

  QPushButton* btn_New = nullptr;
  QPushButton* btn_Open = nullptr;
  QPushButton* btn_Save = nullptr;
  QPushButton* btn_Cut = nullptr;
  QPushButton* btn_Copy = nullptr;
  QPushButton* btn_Paste = nullptr;
  QPushButton* btn_SelectAll = nullptr;
  QPushButton* btn_Delete = nullptr;
  QPushButton* btn_Undo = nullptr;
  QPushButton* btn_Encrypt = nullptr;
  QPushButton* btn_Decrypt = nullptr;

  QMenu* Action1 = nullptr;
  QAction* New1 = nullptr;
  QAction* OpenFile1 = nullptr;
  QAction* SaveFileAs1 = nullptr;
  QAction* SaveAsPage1 = nullptr;
  QAction* Encrypt1 = nullptr;
  QAction* EncryptStrongly1 = nullptr;
  QAction* Decrypt1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Edit1 = nullptr;
  QAction* Undo1 = nullptr;
  QAction* Cut1 = nullptr;
  QAction* Copy1 = nullptr;
  QAction* Paste1 = nullptr;
  QAction* Delete1 = nullptr;
  QAction* SelectAll1 = nullptr;
  QMenu* Options1 = nullptr;
  QAction* Font1 = nullptr;
  QAction* TextColor1 = nullptr;
  QAction* BackgroundColor1 = nullptr;
  QAction* WordWrap1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Contents1 = nullptr;
  QAction* SearchforHelpOn1 = nullptr;
  QAction* HowtoUseHelp1 = nullptr;
  QAction* About2 = nullptr;

  // ---- Handlers ---------------------------------------------------------------------
  // Menu items and toolbar buttons call these (through Bind); each tests its own
  // precondition.
  void btn_NewClick();
  void btn_OpenClick();
  void btn_SaveClick();
  void SaveAsPage1Click();
  void btn_EncryptClick();
  void EncryptStrongly1Click();
  void btn_DecryptClick();
  void Exit1Click();
  void btn_UndoClick();
  void btn_CutClick();
  void btn_CopyClick();
  void btn_PasteClick();
  void btn_DeleteClick();
  void btn_SelectAllClick();
  void Font1Click();
  void TextColor1Click();
  void BackgroundColor1Click();
  void WordWrap1Click();
  void Contents1Click();
  void SearchforHelpOn1Click();
  void HowtoUseHelp1Click();
  void AboutClick();

  // Editor events: each runs RefreshStatus.
  void txt_CTextChange();
  void txt_CTextKeyUp();
  void txt_CTextMouseMove();

  // Writes the settings; runs once, from the destructor at the latest.
  void FormDestroy();

  void CreateMenus();
  void CreateToolbar();
  void CreateEditor();
  void CreateStatusBar();
  // Connects a menu item and its toolbar button (if any) to one handler, run by RunHandler.
  void Bind(QAction* item, QPushButton* button, void (TMainWindow::*handler)());
  // Runs a command of the window (a handler, the start, the settings written at the end, a
  // dropped file): here and only here, a failure the command does not foresee goes to the
  // general error box, and the window goes on.
  void RunHandler(const std::function<void()>& command);
  void RunHandler(void (TMainWindow::*handler)()) {
    RunHandler([this, handler] { (this->*handler)(); });
  }
  // With text in the editor: the question (AskYesNo); false on the answer No.
  bool AskToReplaceText(const QString& question);
  // The Save dialog with these choices; the chosen file's name, or empty when none was chosen.
  QString AskSaveName(const QString& title, const QStringList& filters, int filterIndex,
                      const QString& defaultSuffix);
  void InstallFileDrop();
  std::optional<std::string> TextToEncrypt();
  void EncryptCommand(bool strong);
  // Runs `work` on a thread of its own while the exchange shows `text` with Cancel. True when
  // the work finished (what it threw is thrown here, on the window's thread); false when the
  // user cancelled: the work then runs to its end unseen and must own everything it touches.
  // Work cancelled before still running is waited for first (see fAsideWork).
  bool RunAside(std::string_view text, std::function<void()> work);
  // Text Color and Background Color: the colour dialog for one of the two stored colours.
  void ChooseColour(TColor TEditorAppearance::*colour);

  // Brings the byte panel, the text-type panel and the eight toolbar buttons up to date.
  void RefreshStatus();
  // The selection's length in bytes, each line break counting 2.
  std::int64_t SelectionByteCount() const;
  // Loads a file as Open File loads a chosen one; failures are thrown.
  void LoadFileIntoEditor(const QString& fileName);
  // Wrapped display with the vertical scroll bar only, or unwrapped with both; keeps the
  // text, caret, selection and undo; raises no change event.
  void ApplyWordWrap(bool on);
  void WriteSettings();
  QString SettingsPath() const;

  TUserExchange& fExchange;
  const TProgramInfo fProgram;
  const TSaveTargetFactory fSaveTargets;
  TStrongOptions fStrongOptions;
  TAsideRunner fAsideRunner;
  // The last work started aside, until its thread is gone. A key derivation holds its memory
  // (256 MiB, or as much as a block asks for) until it ends, and Cancel cannot stop it; so a new
  // one starts only once the last has ended, and the window never runs two.
  QPointer<QThread> fAsideWork;
  std::unique_ptr<TTextStats> fStats;
  TEditorAppearance fAppearance;
  bool fLastCommandWasUndo = false;
  bool fInOwnUndo = false;
  bool fFormDestroyed = false;

  // State of the file commands: the open dialog's filter last confirmed with OK (0-based).
  int fOpenFilterIndex = 0;
  QString fSettingsPath;
};

}  // namespace shs::ui
