#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "tests/support/ScriptedUserExchange.h"
#include "ui/CTextEdit.h"
#include "ui/Unit1.h"

namespace shs::ui {
namespace {

TEST(Window, StartsEmptyWithTheStoredCaptions) {
  test::TScriptedUserExchange exchange;
  Tfrm_CText window(exchange);
  EXPECT_EQ(window.pan_Bytes->text(), " 0 bytes");
  EXPECT_EQ(window.pan_TextType->text(), " Normal Text");
}

}  // namespace
}  // namespace shs::ui
