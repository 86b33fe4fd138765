// What the window benchmarks share: an exchange that shows nothing, and a main that runs the
// benchmarks offscreen, with the settings written into a folder of the run's own (as the window
// tests do, tests/support/OffscreenStart.h).
#pragma once

#include <benchmark/benchmark.h>

#include <QThread>
#include <functional>

#include "tests/support/OffscreenStart.h"
#include "ui/exchange/UserExchange.h"
#include "ui/platform/Application.h"

namespace shs::bench {

// Shows nothing and answers every box OK and every dialog Cancel; override what a benchmark
// needs answered otherwise.
class TQuietExchange : public ui::TUserExchange {
 public:
  void MessageBeep(int) override {}
  int MessageDlg(const QString&, ui::TMsgKind, unsigned) override { return ui::mrOk; }
  void ShowGeneralError(const QString&) override {}
  int ExecModal(QDialog&) override { return ui::mrCancel; }
  ui::TFileDialogResult ExecFileDialog(QWidget*, const ui::TFileDialogRequest&) override { return {}; }
  bool ExecFontDialog(QWidget*, QFont&) override { return false; }
  bool ExecColorDialog(QWidget*, QColor&) override { return false; }
  bool WinHelp(QWidget*, const QString&, unsigned, const QString&) override { return false; }
  bool ClipboardHasText() override { return false; }
  void SetBusyCursor(bool) override {}
  bool AwaitWork(QWidget*, const QString&, QThread& work) override {
    work.wait();
    return true;
  }
};

// Runs the benchmarks under the offscreen platform (unless another is set); `closeWindows`
// frees the benchmarks' windows while the application still exists. Exits with 2, running
// nothing, when the run can have no settings folder of its own.
inline int RunGuiBenchmarks(int argc, char** argv, const std::function<void()>& closeWindows) {
  const test_support::TOffscreenStart start;
  if (!start.Ready()) return 2;
  ui::TApplication app(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  closeWindows();
  return 0;
}

}  // namespace shs::bench
