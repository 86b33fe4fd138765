// The main of the GUI test programs: the offscreen platform unless another is asked for,
// a settings folder of the run's own, and the application object of the program.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>

#include "ui/platform/Application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  // Settings written by windows that the tests close must not reach the user's folder,
  // nor another test program running at the same time.
  QTemporaryDir configHome;
  if (!configHome.isValid()) {
    std::fprintf(stderr, "cannot make a settings folder for the run: %s\n",
                 qPrintable(configHome.errorString()));
    return 2;
  }
  qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
  shs::ui::TApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
