// Every exchange between the window and the user goes through this interface: message
// boxes, sounds, modal dialogs, file, font and colour dialogs, help requests, the
// clipboard query and the busy cursor. The program uses the Qt implementation; tests use
// a scripted one that records what was shown and answers as told.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QDialog;
class QThread;
class QWidget;

namespace shs::ui {

// Kinds of message box, each with its title and icon: "Warning", "Error", "Confirm".
enum class TMsgKind { Warning, Error, Confirmation };

// Buttons of a message box, shown left to right in this order whatever the set.
enum TMsgButton : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbRetry = 1u << 4,
};

// What a message box answers.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrRetry = 4, mrYes = 6, mrNo = 7 };

// The sounds played before a message: stop, question, exclamation.
enum TBeep : int { beepStop = 16, beepQuestion = 32, beepExclamation = 48 };

// The help requests: the help engine's commands.
enum THelpCommand : unsigned {
  HELP_CONTENTS = 0x0003,
  HELP_HELPONHELP = 0x0004,
  HELP_COMMAND = 0x0102,
  HELP_PARTIALKEY = 0x0105,
};

struct TFileDialogRequest {
  enum class TMode { Open, Save };
  TMode mode = TMode::Open;
  QString title;          // "Open File" / "Save File"
  QStringList filters;    // "Shroudscript (*.shs)", "Text (*.txt)", "All Files (*.*)"
  int filterIndex = 0;    // 0-based filter selected when the dialog opens
  QString defaultSuffix;  // "shs", added to a name typed without one
};

struct TFileDialogResult {
  bool accepted = false;  // false: cancelled, no name came back
  QString fileName;
  int filterIndex = 0;  // the filter selected when the user confirmed
};

class TUserExchange {
 public:
  virtual ~TUserExchange() = default;

  // Plays the sound for a message (beepStop, beepQuestion, beepExclamation).
  virtual void MessageBeep(int code) = 0;

  // Shows a modal message box centred on the screen; "\r" in the text is a line break.
  // Returns the answer (mrOk, mrCancel, mrRetry, mrYes, mrNo); the close box gives the
  // answer of the escape button.
  virtual int MessageDlg(const QString& text, TMsgKind kind, unsigned buttons) = 0;

  // The application's general error box: the program's title ("Shroudscript"), stop icon,
  // OK, the message followed by ".".
  virtual void ShowGeneralError(const QString& message) = 0;

  // Shows a dialog of ours modally and returns its result (mrOk, mrCancel, ...).
  virtual int ExecModal(QDialog& dialog) = 0;

  virtual TFileDialogResult ExecFileDialog(QWidget* parent, const TFileDialogRequest& request) = 0;

  // Font dialog starting from `font`; on OK `font` takes the face, size and style chosen.
  virtual bool ExecFontDialog(QWidget* parent, QFont& font) = 0;

  // Colour dialog starting from `colour`; on OK `colour` is the colour chosen.
  virtual bool ExecColorDialog(QWidget* parent, QColor& colour) = 0;

  // A request to the help engine: owner, help file name, command, data (the macro text of
  // HELP_COMMAND, empty otherwise). True when the engine accepted it.
  virtual bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, const QString& data) = 0;

  // Whether the clipboard offers text that can be pasted.
  virtual bool ClipboardHasText() = 0;

  // The application-wide busy cursor, on while Encrypt and Decrypt work.
  virtual void SetBusyCursor(bool busy) = 0;
  // Waits for `work`, started on a thread of its own, under a modal box that shows `text`, an
  // endless bar and Cancel, from the first moment: the window keeps painting and takes no key
  // or click meanwhile. True when the work has finished; false when the user cancelled (the
  // work runs on to its end unseen, so it must own everything it touches).
  virtual bool AwaitWork(QWidget* owner, const QString& text, QThread& work) = 0;
};

}  // namespace shs::ui
