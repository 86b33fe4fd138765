// The preconditions the engine's headers state: each one broken throws std::logic_error (a caller's
// mistake, never the block's or the user's), and nothing is done on the way.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Block.h"
#include "engine/FileInput.h"
#include "engine/Phrase.h"
#include "engine/Reader.h"
#include "engine/Secret.h"
#include "engine/Writer.h"
#include "tests/support/BlockFixtures.h"

namespace shs {
namespace {

// A block as Encrypt writes it, protected by `phrase` ("" for none).
std::string Block(std::string_view phrase) { return EncryptText("Hello", TPhrase(TTypedPhrase(phrase))); }

// A reading of `text` after `phrase` opened it.
TBlockReading Opened(const std::string& text, std::string_view phrase) {
  // A failed phrase throws std::runtime_error, which is not a std::logic_error, so a broken
  // fixture cannot pass as an expected contract throw.
  TBlockReading reading(text);
  if (reading.TryPhrase(TPhrase(TTypedPhrase(phrase))))
    throw std::runtime_error("the phrase did not open the block");
  return reading;
}

TEST(Contracts, EachBrokenPreconditionThrowsLogicError) {
  // Static, so the lambdas below can use the blocks without capturing anything; each block is
  // built once for all rows.
  static const std::string kProtected = Block("sesame");
  static const std::string kPlain = Block("");
  struct Row {
    const char* broken;
    std::function<void()> call;
  };
  // Each row breaks exactly one precondition and keeps the others, so its throw can be pinned on
  // that one.
  const Row rows[] = {
      {"TryPhrase on a refused reading",
       [] { static_cast<void>(TBlockReading("no block here").TryPhrase(TPhrase(TTypedPhrase("sesame")))); }},
      {"TryPhrase on a block without a phrase",
       [] { static_cast<void>(TBlockReading(kPlain).TryPhrase(TPhrase(TTypedPhrase("sesame")))); }},
      {"TryPhrase after the phrase opened the block",
       [] { static_cast<void>(Opened(kProtected, "sesame").TryPhrase(TPhrase(TTypedPhrase("sesame")))); }},
      {"Finish on a refused reading", [] { static_cast<void>(TBlockReading("").Finish()); }},
      {"Finish while the phrase is still needed",
       [] { static_cast<void>(TBlockReading(kProtected).Finish()); }},
      {"EncryptText of no text", [] { static_cast<void>(EncryptText("", TPhrase(TTypedPhrase("sesame")))); }},
      {"EncryptText of a text over 22,528 bytes",
       [] {
         // One byte past kMaxTextBytes, the largest text the writer accepts.
         static_cast<void>(EncryptText(std::string(kMaxTextBytes + 1, 'a'), TPhrase(TTypedPhrase(""))));
       }},
      {"EncryptText with a control character in the phrase",
       [] { static_cast<void>(EncryptText("Hello", TPhrase(TTypedPhrase("tab\there")))); }},
      {"EncryptText with a phrase over 45 characters",
       [] { static_cast<void>(EncryptText("Hello", TPhrase(TTypedPhrase(std::string(46, 'a'))))); }},
      {"EncryptText with a code point Unicode 15.0 does not assign",
       [] { static_cast<void>(EncryptText("Hello", TPhrase(TTypedPhrase("\U000105D2")))); }},
      {"EncryptText strongly without a phrase",
       [] {
         // Text and options are otherwise as in working calls; only the empty phrase conflicts
         // with the strong request.
         static_cast<void>(
             EncryptText("Hello", TPhrase(TTypedPhrase("")), {true, test_support::CheapStrong()}));
       }},
      {"a secret appended past its room", [] { TSecretBytes(2).Append("abc"); }},
      {"a secret's character appended past its room", [] { TSecretChars(0).Append(U'a'); }},
      {"a secret resized past its room", [] { TSecretBytes(2).Resize(3); }},
      {"reading a file without a buffer",
       [] { static_cast<void>(ReadFilePieces("/dev/null", 1, std::span<char>(), [](std::string_view) {})); }},
  };
  // EXPECT_THROW also fails a row whose call throws some other type, such as the
  // std::runtime_error from Opened.
  for (const Row& row : rows) EXPECT_THROW(row.call(), std::logic_error) << row.broken;
}

// The same calls with their preconditions kept go through: the table's throws come from the
// broken precondition alone.
TEST(Contracts, KeptPreconditionsDoNotThrow) {
  const std::string protectedBlock = Block("sesame");
  TBlockReading reading(protectedBlock);
  // No value means no mismatch message: the phrase opened the block, and only after that may
  // Finish be called on a protected block.
  EXPECT_FALSE(reading.TryPhrase(TPhrase(TTypedPhrase("sesame"))).has_value());
  EXPECT_EQ(reading.Finish().bytes, "Hello");
  // A block without a phrase goes straight to Finish, with no TryPhrase.
  EXPECT_EQ(TBlockReading(Block("")).Finish().bytes, "Hello");
  // A room of 3 takes exactly "abc", and resizing to the room itself is allowed; only going past
  // it throws.
  TSecretBytes secret(3);
  secret.Append("abc");
  secret.Resize(3);
  EXPECT_EQ(secret.View(), "abc");
}

}  // namespace
}  // namespace shs
