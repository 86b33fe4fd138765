// The start of a program that drives the window without a screen (the window tests, the window
// benchmarks): made first thing in main, before the application object.
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>

namespace shs::test_support {

// Chooses the offscreen platform unless another is asked for, and gives the run a settings
// folder of its own (XDG_CONFIG_HOME) for as long as it lives, so that the settings that closing
// windows write never reach the user's folder, nor another program's running at the same time.
// When no such folder can be made, Ready() is false (the reason is on standard error) and the
// program must stop.
class TOffscreenStart {
 public:
  TOffscreenStart() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!fConfigHome.isValid()) {
      std::fprintf(stderr, "cannot make a settings folder for the run: %s\n",
                   qPrintable(fConfigHome.errorString()));
      return;
    }
    qputenv("XDG_CONFIG_HOME", fConfigHome.path().toLocal8Bit());
  }
  TOffscreenStart(const TOffscreenStart&) = delete;
  TOffscreenStart& operator=(const TOffscreenStart&) = delete;

  bool Ready() const { return fConfigHome.isValid(); }

 private:
  QTemporaryDir fConfigHome;
};

}  // namespace shs::test_support
