// The window's memory over Decrypt + Cancel, three times in a row, on a block at the highest
// cost a block may ask for (10 passes over 1 GiB): Cancel cannot stop a key derivation, so each
// new one waits for the one before; the window's peak must stay near one derivation's memory.
// Prints the figures (peak resident memory from /proc/self/status); times nothing.
//
//   bench_cancel [PASSES MEMORY_LOG2_KIB]   (a cheaper block for a quick look; default 10 20)
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "GuiBench.h"
#include "engine/Phrase.h"
#include "engine/Strong.h"
#include "engine/Writer.h"
#include "ui/platform/Application.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PhraseDialog.h"

namespace {

using namespace shs::ui;

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return -1;
}

// Starts the peak (VmHWM) again from the memory held now.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5\n";
  return static_cast<bool>(clear.flush());
}

double MiB(long kib) { return static_cast<double>(kib) / 1024.0; }

// Answers the phrase dialog with the block's phrase; cancels every wait for a key derivation at
// once, as a user pressing Cancel would; waits for the end of a cancelled one when asked to.
class TCancellingExchange : public shs::bench::TQuietExchange {
 public:
  int cancels = 0;
  int finishingWaits = 0;
  QPointer<QThread> lastCancelled;

  int ExecModal(QDialog& dialog) override {
    static_cast<TPhraseDialog&>(dialog).txt_PWord->setText(QStringLiteral("sesame"));
    return mrOk;
  }
  bool AwaitWork(QWidget*, const QString& text, QThread& work) override {
    if (text == QStringLiteral("Finishing the last try...")) {
      ++finishingWaits;
      work.wait();
      return true;
    }
    ++cancels;
    lastCancelled = &work;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  shs::TStrongCost cost{10, 20};
  if (argc == 3) {
    cost.passes = static_cast<std::uint8_t>(std::atoi(argv[1]));
    cost.memoryLog2KiB = static_cast<std::uint8_t>(std::atoi(argv[2]));
  }
  const shs::test_support::TOffscreenStart offscreen;
  if (!offscreen.Ready()) return 2;
  TApplication app(argc, argv);

  TCancellingExchange exchange;
  auto window = std::make_unique<TMainWindow>(exchange);
  window->show();
  QApplication::processEvents();
  const long start = StatusKiB("VmRSS");

  // One derivation, measured on its own: writing the block.
  if (!ResetPeak()) std::printf("note: the peak could not be reset; the figures hold all earlier use\n");
  const std::string block = shs::EncryptText("Secret words", shs::TPhrase(shs::TTypedPhrase("SESAME")),
                                             {true, shs::TStrongOptions{cost, std::nullopt}});
  const long onePeak = StatusKiB("VmHWM");

  window->SetEditorBytes(block);
  ResetPeak();
  QAction* decrypt = window->findChild<QAction*>(QStringLiteral("Decrypt1"));
  for (int i = 0; i < 3; ++i) decrypt->trigger();
  if (exchange.lastCancelled) exchange.lastCancelled->wait();
  const long threePeak = StatusKiB("VmHWM");

  const long derivation = onePeak - start;
  std::printf("Decrypt + Cancel three times on a block of %d passes over %.0f MiB\n", cost.passes,
              MiB(1L << cost.memoryLog2KiB));
  std::printf("  window at start:                     %8.1f MiB resident\n", MiB(start));
  std::printf("  one key derivation (writing it):     %8.1f MiB peak, %.1f MiB above the start\n",
              MiB(onePeak), MiB(derivation));
  std::printf("  three Decrypt + Cancel:              %8.1f MiB peak, %.1f MiB above the start\n",
              MiB(threePeak), MiB(threePeak - start));
  std::printf("  peak over the three / one derivation: %.2f (cancels %d, waits for the last try %d)\n",
              derivation > 0 ? static_cast<double>(threePeak - start) / static_cast<double>(derivation) : 0.0,
              exchange.cancels, exchange.finishingWaits);
  window.reset();
  return 0;
}
