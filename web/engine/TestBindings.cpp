// What only the tests use (embind), linked into engine-test.js and never into the page's engine:
// the byte-level writers, which forge blocks of any method without the writing workflow's
// checks, and the bytes a phrase becomes.
#include <emscripten/bind.h>

#include <string>

#include "Bindings.h"
#include "engine/Phrase.h"
#include "engine/internal/BlockWriters.h"

using emscripten::val;

namespace shs::web {
namespace {

// A block of method 0, 1 or 2 with the phrase in its block form, and a strong block.
std::string Write(const std::string& text, const val& phrase, int method) {
  return Guarded(
      [&] { return WriteBlock(text, PhraseBlockBytes(TTypedPhrase(PhraseOf(phrase).View())), method); });
}

std::string WriteStrong(const std::string& text, const val& phrase, val options) {
  return Guarded([&] {
    return WriteStrongBlock(text, TTypedPhrase(PhraseOf(phrase).View()), StrongOptionsFrom(options));
  });
}

// The bytes a block of methods 0 to 2 stores for the phrase, and the strong method's password.
val BlockBytes(const val& phrase) {
  return Guarded([&] { return Bytes(PhraseBlockBytes(TTypedPhrase(PhraseOf(phrase).View())).View()); });
}

val StrongPassword(const val& phrase) {
  return Guarded([&] { return Bytes(StrongPhraseBytes(TTypedPhrase(PhraseOf(phrase).View())).View()); });
}

}  // namespace

EMSCRIPTEN_BINDINGS(shroudscript_tests) {
  using namespace emscripten;
  function("writeBlock", &Write);
  function("writeStrongBlock", &WriteStrong);
  function("phraseBlockBytes", &BlockBytes);
  function("strongPhraseBytes", &StrongPassword);
}

}  // namespace shs::web
