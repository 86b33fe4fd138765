// Encrypt and Decrypt through the window, from the command to the placed text, for the
// largest text Encrypt takes (22,528 bytes) with and without the longest phrase. The phrase
// dialog is answered at once, so what is timed is the command's own work: reading the
// editor, the engine, and placing the result in the editor with its status refresh.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "GuiBench.h"
#include "engine/Block.h"
#include "engine/Phrase.h"
#include "engine/Writer.h"
#include "ui/exchange/UserExchange.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PhraseDialog.h"

namespace {

using namespace shs::ui;

// Answers the phrase dialog with a fixed phrase and every box with its first answer.
class TAnsweringExchange : public shs::bench::TQuietExchange {
 public:
  QString phrase;
  int messages = 0;

  int MessageDlg(const QString&, TMsgKind, unsigned) override {
    ++messages;
    return mrOk;
  }
  void ShowGeneralError(const QString&) override { ++messages; }
  int ExecModal(QDialog& dialog) override {
    static_cast<TPhraseDialog&>(dialog).txt_PWord->setText(phrase);
    return mrOk;
  }
};

// Exactly 22,528 bytes: lines of prose with some two-byte letters, CR LF after each.
std::string LargestText() {
  const std::string line =
      "Dear friend, the caf\xC3\xA9 on the corner opens at nine; bring the cr\xC3\xA8me.";
  std::string text;
  while (text.size() + line.size() + 2 <= shs::kMaxTextBytes) text += line + "\r\n";
  text.append(shs::kMaxTextBytes - text.size(), '.');
  return text;
}

const QString kLongestPhrase = QStringLiteral("A PHRASE OF FORTY-FIVE CHARACTERS, NO MORE!!!");

struct TWindow {
  TAnsweringExchange exchange;
  std::unique_ptr<TMainWindow> window = std::make_unique<TMainWindow>(exchange);
  TWindow() { window->show(); }
};

// Built at first use, freed before the application.
std::unique_ptr<TWindow> gWindow;

TWindow& Window() {
  if (!gWindow) gWindow = std::make_unique<TWindow>();
  return *gWindow;
}

void BM_EncryptInWindow(benchmark::State& state) {
  TWindow& w = Window();
  w.exchange.phrase = state.range(0) != 0 ? kLongestPhrase : QString();
  const std::string text = LargestText();
  QAction* encrypt = w.window->findChild<QAction*>(QStringLiteral("Encrypt1"));
  for (auto _ : state) {
    state.PauseTiming();
    w.window->SetEditorBytes(text);
    state.ResumeTiming();
    encrypt->trigger();
  }
  const std::string block = w.window->EditorBytes();
  if (block != shs::EncryptText(text, shs::TPhrase(shs::TTypedPhrase(w.exchange.phrase.toStdString()))) ||
      w.exchange.messages != 0) {
    state.SkipWithError("the block in the editor is not the engine's block");
  }
  state.SetLabel(std::to_string(text.size()) + " bytes -> " + std::to_string(block.size()) + " bytes");
}
BENCHMARK(BM_EncryptInWindow)->Arg(0)->Arg(1)->ArgName("phrase")->Unit(benchmark::kMillisecond);

void BM_DecryptInWindow(benchmark::State& state) {
  TWindow& w = Window();
  w.exchange.phrase = state.range(0) != 0 ? kLongestPhrase : QString();
  const std::string text = LargestText();
  const std::string block =
      shs::EncryptText(text, shs::TPhrase(shs::TTypedPhrase(w.exchange.phrase.toStdString())));
  QAction* decrypt = w.window->findChild<QAction*>(QStringLiteral("Decrypt1"));
  for (auto _ : state) {
    state.PauseTiming();
    w.window->SetEditorBytes(block);
    state.ResumeTiming();
    decrypt->trigger();
  }
  if (w.window->EditorBytes() != text || w.exchange.messages != 0) {
    state.SkipWithError("the decrypted text differs from the original");
  }
  state.SetLabel(std::to_string(block.size()) + " bytes -> " + std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_DecryptInWindow)->Arg(0)->Arg(1)->ArgName("phrase")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return shs::bench::RunGuiBenchmarks(argc, argv, [] { gWindow.reset(); });
}
