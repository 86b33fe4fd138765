// A phrase is made canonical once, at the engine's door (TPhrase): the writing and reading
// workflows read the checks, the capitals, the block bytes and the strong key's password from it
// and never compose it again. This executable links its own canonical composition in place of
// the platform's (engine/native/Compose.cpp) and counts the calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/Phrase.h"
#include "engine/Reader.h"
#include "engine/Writer.h"
#include "engine/internal/Primitives.h"
#include "tests/support/BlockFixtures.h"

namespace {
int gCompositions = 0;
}  // namespace

namespace shs::platform {

// ASCII is its own canonical composition; the phrases here are ASCII only.
std::size_t ComposeNfc(const char32_t* in, std::size_t size, char32_t* out, std::size_t room) {
  ++gCompositions;
  if (size > room || std::any_of(in, in + size, [](char32_t c) { return c > 0x7F; }))
    throw std::invalid_argument("the test's composition takes ASCII only");
  std::copy(in, in + size, out);
  return size;
}

}  // namespace shs::platform

namespace shs {
namespace {

// The compositions that `step` asks for.
template <class Step>
int CompositionsOf(Step step) {
  const int before = gCompositions;
  step();
  return gCompositions - before;
}

TEST(PhraseDoor, EncryptAndDecryptComposeEachPhraseOnlyAtTheDoor) {
  for (const bool strong : {false, true}) {
    SCOPED_TRACE(strong ? "Encrypt Strongly" : "Encrypt");
    const TEncryptOptions options{strong, test_support::CheapStrong()};
    std::string block;
    const int made = CompositionsOf([] { static_cast<void>(TPhrase(TTypedPhrase("sesame"))); });
    EXPECT_GT(made, 0);  // the stand-in composition is the one in use

    // Encrypt: the phrase, checked, confirmed and written with.
    const int writing = CompositionsOf([&] {
      const TPhrase phrase(TTypedPhrase("sesame"));
      const TPhrase confirmation(TTypedPhrase("SESAME"));
      ASSERT_FALSE(CheckNewPhrase(phrase, strong).has_value());
      ASSERT_TRUE(NeedsConfirmation(phrase));
      ASSERT_TRUE(ConfirmsPhrase(phrase, confirmation));
      block = EncryptText("Secret words", phrase, options);
    });
    EXPECT_EQ(writing, 2 * made);

    // Decrypt: a wrong phrase, then the right one.
    const int reading = CompositionsOf([&] {
      TBlockReading opened(block);
      ASSERT_TRUE(opened.NeedsPhrase());
      ASSERT_TRUE(opened.TryPhrase(TPhrase(TTypedPhrase("other"))).has_value());
      ASSERT_FALSE(opened.TryPhrase(TPhrase(TTypedPhrase("sesame"))).has_value());
      ASSERT_EQ(opened.Finish().bytes, "Secret words");
    });
    EXPECT_EQ(reading, 2 * made);
  }
}

}  // namespace
}  // namespace shs
