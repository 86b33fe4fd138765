// Encrypt, Encrypt Strongly and Decrypt: the editor's text into an encrypted block and back.
#include <QLabel>
#include <QString>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "MessageBoxes.h"
#include "engine/Block.h"
#include "engine/Messages.h"
#include "engine/Phrase.h"
#include "engine/Reader.h"
#include "engine/Strong.h"
#include "engine/TextBytes.h"
#include "engine/Writer.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PhraseDialog.h"

namespace shs::ui {
namespace {

// The busy cursor from construction until Restore or the end of the scope, whichever
// comes first, so that no way out (an exception included) leaves it on.
class TBusyCursor {
 public:
  explicit TBusyCursor(TUserExchange& exchange) : fExchange(exchange) { fExchange.SetBusyCursor(true); }
  ~TBusyCursor() { Restore(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

  void Restore() {
    if (!fOn) return;
    fOn = false;
    fExchange.SetBusyCursor(false);
  }

 private:
  TUserExchange& fExchange;
  bool fOn = true;
};

// A phrase dialog owned by the main window, freed on every way out of the exchange.
class TOwnedPhraseDialog {
 public:
  TOwnedPhraseDialog(TUserExchange& exchange, QWidget* owner, const QString& helpFile)
      : fExchange(exchange), fDialog(std::make_unique<TPhraseDialog>(exchange, owner, helpFile)) {}
  TOwnedPhraseDialog(const TOwnedPhraseDialog&) = delete;
  TOwnedPhraseDialog& operator=(const TOwnedPhraseDialog&) = delete;

  // Shows the dialog with `prompt`: on OK the phrase typed; nullopt otherwise.
  std::optional<TPhrase> Ask(std::string_view prompt) {
    fDialog->lab_PWord->setText(Text(prompt));
    if (fExchange.ExecModal(*fDialog) != mrOk) return std::nullopt;
    return fDialog->Phrase();
  }

 private:
  TUserExchange& fExchange;
  std::unique_ptr<TPhraseDialog> fDialog;
};

}  // namespace

// The editor's text when Encrypt may go on: not empty, within the limit, and, when it holds a
// block already, encrypted again only if the user says so. nullopt when the command stops.
std::optional<std::string> TMainWindow::TextToEncrypt() {
  std::string text = EditorBytes();
  if (const auto refusal = CheckTextForEncrypt(text)) {
    Refuse(fExchange, Text(*refusal));
    return std::nullopt;
  }
  if (IsEncryptedText() && !AskYesNo(fExchange, Text(msg::kAlreadyEncrypted))) return std::nullopt;
  return text;
}

namespace {

// The phrase for a new block: asked with `prompt`, refused as the engine's CheckNewPhrase says
// (an empty phrase for a strong block), then, when NeedsConfirmation, once more to confirm.
// nullopt when the user stops.
std::optional<TPhrase> AskNewPhrase(TUserExchange& exchange, QWidget* owner, const QString& helpFile,
                                    std::string_view prompt, bool strong) {
  TOwnedPhraseDialog dialog(exchange, owner, helpFile);
  for (;;) {
    std::optional<TPhrase> phrase = dialog.Ask(prompt);
    if (!phrase) return std::nullopt;
    if (const auto refusal = CheckNewPhrase(*phrase, strong)) {
      if (!AskRetry(exchange, Text(*refusal))) return std::nullopt;
      continue;
    }
    if (!NeedsConfirmation(*phrase)) return phrase;
    const std::optional<TPhrase> confirmation = dialog.Ask(msg::kPromptConfirm);
    if (!confirmation) return std::nullopt;
    if (ConfirmsPhrase(*phrase, *confirmation)) return phrase;
    if (!AskRetry(exchange, Text(msg::kPhrasesDoNotMatch))) return std::nullopt;
  }
}

}  // namespace

bool TMainWindow::RunAside(std::string_view text, std::function<void()> work) {
  // A derivation cancelled before is still running: the new one waits for it under its own box.
  // Giving up the wait stops the command, as Cancel does.
  if (fAsideWork && !fAsideWork->isFinished() &&
      !fExchange.AwaitWork(this, Text(msg::kProgressFinishing), *fAsideWork))
    return false;
  auto failure = std::make_shared<std::exception_ptr>();
  QThread* thread = QThread::create([work = std::move(work), runner = fAsideRunner, failure] {
    try {
      if (runner)
        runner(work);
      else
        work();
    } catch (...) {
      *failure = std::current_exception();
    }
  });
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  fAsideWork = thread;
  thread->start();
  if (!fExchange.AwaitWork(this, Text(text), *thread)) return false;
  if (*failure) std::rethrow_exception(*failure);
  return true;
}

// Encrypt and Encrypt Strongly: the same checks of the text, the phrase asked and confirmed
// (required for the strong method), and the block placed under the busy cursor.
void TMainWindow::EncryptCommand(bool strong) {
  const std::optional<std::string> text = TextToEncrypt();
  if (!text) return;
  auto phrase = AskNewPhrase(fExchange, this, fProgram.helpFile,
                             strong ? msg::kPromptStrong : msg::kPromptEncrypt, strong);
  if (!phrase) return;
  // The block goes from the engine straight into the editor: no file is written.
  TBusyCursor busy(fExchange);
  if (!strong) {
    SetEditorBytes(EncryptText(*text, *phrase));
    return;
  }
  // The strong method's key derivation takes about a second: that is its point. It runs aside,
  // so the window keeps painting and nothing typed meanwhile reaches the editor.
  struct TJob {
    std::string text;
    TPhrase phrase;
    TStrongOptions options;
    std::string block;
  };
  auto job = std::make_shared<TJob>(TJob{*text, std::move(*phrase), fStrongOptions, {}});
  const bool finished = RunAside(msg::kProgressWriting, [job] {
    job->block = EncryptText(job->text, job->phrase, {true, job->options});
  });
  if (finished) SetEditorBytes(job->block);
}

void TMainWindow::btn_EncryptClick() { EncryptCommand(false); }

void TMainWindow::EncryptStrongly1Click() { EncryptCommand(true); }

void TMainWindow::btn_DecryptClick() {
  TUserExchange& exchange = fExchange;
  // The text's own lines, whatever the wrap shows; the editor is only read until the
  // decrypted text replaces it, so every earlier way out leaves it as it was. The reading
  // keeps views into the text, and a key derived aside may outlive this command: both are
  // owned together.
  struct TJob {
    explicit TJob(std::string bytes) : text(std::move(bytes)), reading(text) {}
    const std::string text;
    TBlockReading reading;
    std::optional<std::string_view> mismatch;
  };
  const auto job = std::make_shared<TJob>(EditorBytes());
  TBlockReading& reading = job->reading;
  if (reading.Refusal()) {
    Refuse(exchange, Text(*reading.Refusal()));
    return;
  }
  while (reading.NeedsPhrase()) {
    std::optional<TPhrase> typed;
    {
      TOwnedPhraseDialog dialog(exchange, this, fProgram.helpFile);
      typed = dialog.Ask(msg::kPromptDecrypt);
    }
    if (!typed) return;
    if (reading.IsStrong()) {
      TBusyCursor busy(exchange);
      auto phrase = std::make_shared<TPhrase>(std::move(*typed));
      // Cancel leaves the editor as it was, with no message.
      if (!RunAside(msg::kProgressReading,
                    [job, phrase] { job->mismatch = job->reading.TryPhrase(*phrase); }))
        return;
    } else {
      job->mismatch = reading.TryPhrase(*typed);
    }
    if (job->mismatch && !AskRetry(exchange, Text(*job->mismatch))) return;
  }

  TBusyCursor busy(exchange);
  const DecodedText decoded = reading.Finish();
  SetEditorBytes(DecryptedEditorText(decoded.bytes));
  busy.Restore();
  // Whether the text can be trusted first, then what of it the editor could not hold.
  if (const auto warning = ReadWarning(decoded)) Warn(exchange, Text(*warning));
  if (const auto zeroByte = ZeroByteWarning(decoded)) Warn(exchange, Text(*zeroByte));
}

}  // namespace shs::ui
