// What the phrase dialog leaves behind in this process's memory once it has gone: no form of
// the phrase that the program makes itself (its characters as UTF-32, its capitals) outside
// guarded memory, freed heap included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "tests/support/ProcessMemory.h"
#include "tests/support/ScriptedUserExchange.h"
#include "tests/support/Typing.h"
#include "ui/window/PhraseDialog.h"

namespace shs::ui {
namespace {

using test_support::TMaskedBytes;
using test_support::WritableMemoryHolds;

TEST(PhraseMemory, NoUtf32FormOfTheCapitalsIsLeftWhenTheDialogHasGone) {
  // Typed in small letters; the field holds its capitals, whose UTF-32 form the dialog made on
  // the way. Only the masked form of the capitals is kept here.
  const TMaskedBytes capitals = TMaskedBytes::Utf32Of("QZXJVKWP");
  ASSERT_FALSE(WritableMemoryHolds(capitals));
  {
    test::TScriptedUserExchange exchange;
    QWidget owner;
    auto dialog = std::make_unique<TPhraseDialog>(exchange, &owner);
    dialog->show();
    test_support::Type(dialog->txt_PWord, "qzxjvkwpty");
    ASSERT_EQ(dialog->Phrase().CapitalsAsTyped().size(), 10u);
    dialog->close();
  }
  QApplication::processEvents();
  EXPECT_FALSE(WritableMemoryHolds(capitals));
}

}  // namespace
}  // namespace shs::ui
