// What a core dump of the window's process holds once the phrase dialog has closed and the work
// is done: the real window, the real phrase dialog typed into where the focus is, then a dump of
// this very process taken by gdb's gcore as root. No form of the phrase that the program makes
// itself may be in it: typed, as UTF-8, UTF-16 or UTF-32, or in capitals, as UTF-8 or UTF-32.
// The capitals in UTF-16 are the field's own text, kept in the toolkit's line edit, whose
// strings cannot be kept in guarded memory; whether freed memory still holds them is the
// allocator's chance, so that form is not looked for.
#include <QApplication>
#include <QTest>
#include <string>

#include "CryptWindowFixture.h"
#include "engine/internal/BlockWriters.h"
#include "tests/support/Named.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/ScratchFolder.h"

namespace shs::ui {
namespace {

using namespace test;
using test_support::FixedStrong;
using test_support::MaskedLiteral;
using test_support::TMaskedBytes;

// The phrases are written masked: the test never holds one as a text.
constexpr auto kRoundTripPhrase = MaskedLiteral("vexing quokka jumbles over frosty dunes 47");
constexpr auto kCancelledFirst = MaskedLiteral("brisk walrus ponders amber lighthouses 83");
constexpr auto kCancelledAgain = MaskedLiteral("nimble otter sketches copper harbours 26");
constexpr auto kCancelledDecrypt = MaskedLiteral("drowsy falcon tallies velvet orchards 59");
// Kept plain in ordinary memory while the dump is taken, to show that the dump holds the heap.
constexpr auto kMarker = MaskedLiteral("a marker the dump must hold");

class PhraseDumpTest : public CryptWindowTest {
 public:
  PhraseDumpTest() { W().SetStrongOptions(FixedStrong()); }

  // The phrase typed key by key where the focus is once the dialog is active, then OK or Cancel.
  static TPhraseAnswer Typed(const TMaskedBytes& phrase, int result = mrOk) {
    return {QString(), result, [phrase] {
              QWidget* dialog = QApplication::activeModalWidget();
              ASSERT_NE(dialog, nullptr);
              dialog->activateWindow();
              ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
              QWidget* focused = QApplication::focusWidget();
              ASSERT_NE(focused, nullptr) << "nothing has the focus";
              ASSERT_EQ(focused->objectName(), "txt_PWord");
              for (std::size_t i = 0; i < phrase.Size(); ++i) QTest::keyClick(focused, phrase.PlainAt(i));
            }};
  }

  // Once every dialog has gone: a dump of this process, searched for each form of `phrase`.
  void ExpectNoFormInADump(const TMaskedBytes& phrase) {
    if (::geteuid() != 0) GTEST_SKIP() << "a core dump of this process can only be taken as root";
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_TRUE(test_support::Living<TPhraseDialog>().isEmpty());

    const TMaskedBytes marker = TMaskedBytes::Of(kMarker);
    std::string plainMarker;
    for (std::size_t i = 0; i < marker.Size(); ++i) plainMarker += marker.PlainAt(i);
    asm volatile("" : : "r"(plainMarker.data()) : "memory");  // written before the dump, not left out
    const test_support::TScratchFolder folder;
    const test_support::TCoreDump dump = test_support::DumpThisProcess(folder.Path("core"));
    if (dump.gcoreMissing) GTEST_SKIP() << "gcore is missing (package gdb)";
    ASSERT_FALSE(dump.path.empty()) << dump.failure;
    plainMarker.assign(plainMarker.size(), '-');
    ASSERT_TRUE(test_support::FileHolds(dump.path, marker)) << "the dump does not hold this process's heap";

    // All but the last character: the field's changes hold no more while the last key is typed,
    // and a copy of the whole phrase holds it too.
    const TMaskedBytes typed = phrase.Part(0, phrase.Size() - 1);
    const TMaskedBytes capitals = typed.AsciiCapitals();
    const struct {
      const char* form;
      TMaskedBytes bytes;
    } forms[] = {
        {"typed, UTF-8", typed},
        {"typed, UTF-32", typed.Utf32()},
        {"typed, UTF-16", typed.Utf16()},
        {"capitals, UTF-8", capitals},
        {"capitals, UTF-32", capitals.Utf32()},
    };
    // Each without its first 16 bytes: the allocator writes its own over the start of a block
    // that is freed, and a copy in freed memory counts.
    for (const auto& [form, bytes] : forms)
      EXPECT_FALSE(test_support::FileHolds(dump.path, bytes.Part(16, bytes.Size())))
          << "the dump holds the phrase " << form;
  }
};

TEST_F(PhraseDumpTest, NoFormOfThePhraseAfterEncryptStronglyAndDecrypt) {
  const TMaskedBytes phrase = TMaskedBytes::Of(kRoundTripPhrase);
  W().SetEditorBytes("A text to lock away.");
  exchange.AnswerPhrases({Typed(phrase), Typed(phrase)});
  Item("EncryptStrongly1")->trigger();
  ASSERT_NE(W().EditorBytes().find("ShS/0200/03/"), std::string::npos);
  exchange.AnswerPhrases({Typed(phrase)});
  Item("Decrypt1")->trigger();
  ASSERT_EQ(W().EditorBytes(), "A text to lock away.");
  ExpectNoFormInADump(phrase);
}

TEST_F(PhraseDumpTest, NoFormOfThePhraseAfterACancelledPhraseDialog) {
  const std::string text = "A text to lock away.";
  const std::string block = WriteStrongBlock(text, TTypedPhrase("OTHER"), FixedStrong());
  struct {
    const char* what;
    const char* item;
    std::string editor;
    TMaskedBytes phrase;
    std::vector<bool> okThenCancel;  // true: OK, false: Cancel, one per showing of the dialog
  } rows[] = {
      {"Encrypt Strongly, Cancel at the first prompt",
       "EncryptStrongly1",
       text,
       TMaskedBytes::Of(kCancelledFirst),
       {false}},
      {"Encrypt Strongly, Cancel at Re-enter",
       "EncryptStrongly1",
       text,
       TMaskedBytes::Of(kCancelledAgain),
       {true, false}},
      {"Decrypt, Cancel", "Decrypt1", block, TMaskedBytes::Of(kCancelledDecrypt), {false}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    W().SetEditorBytes(row.editor);
    std::vector<TPhraseAnswer> answers;
    for (const bool ok : row.okThenCancel) answers.push_back(Typed(row.phrase, ok ? mrOk : mrCancel));
    exchange.AnswerPhrases(answers);
    Item(row.item)->trigger();
    ASSERT_EQ(W().EditorBytes(), row.editor);
    ExpectNoFormInADump(row.phrase);
    if (IsSkipped() || HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace shs::ui
