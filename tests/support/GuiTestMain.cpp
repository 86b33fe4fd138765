// The main of the GUI test programs: the offscreen platform unless another is asked for,
// a settings folder of the run's own, and the application object of the program.
#include <gtest/gtest.h>

#include "tests/support/OffscreenStart.h"
#include "ui/platform/Application.h"

int main(int argc, char** argv) {
  const shs::test_support::TOffscreenStart start;
  if (!start.Ready()) return 2;
  ::testing::InitGoogleTest(&argc, argv);
  shs::ui::TApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
