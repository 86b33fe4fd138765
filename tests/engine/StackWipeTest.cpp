// The key derivation leaves nothing of the key on the stack below its caller, on any thread:
// the frames of the derivation are wiped once it returns, and the registers it leaves key bytes
// in are cleared before anything (the dynamic linker's first binding of a function, say) saves
// them on the stack.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/Secret.h"
#include "engine/internal/Primitives.h"
#include "tests/support/ProcessMemory.h"

namespace shs {
namespace {

using test_support::TMaskedBytes;

constexpr std::size_t kSearchedBytes = 64 * 1024;
// Left out just below the searching frame: the read's own call uses it.
constexpr std::size_t kSearchMargin = 1024;

// Derives a key at the cheapest cost in guarded memory and gives its masked form.
[[gnu::noinline]] TMaskedBytes DeriveAndMask() {
  TSecretBytes key(platform::kKeyBytes);
  key.Resize(platform::kKeyBytes);
  const std::array<unsigned char, platform::kSaltBytes> salt{};
  const char password[] = "stack phrase";
  EXPECT_TRUE(platform::DeriveKey(reinterpret_cast<unsigned char*>(key.Data()),
                                  reinterpret_cast<const unsigned char*>(password), sizeof password - 1,
                                  salt.data(), 1, std::size_t{8} << 20));
  return TMaskedBytes::Of(key.View().substr(0, 16));
}

// True when the stack below this frame, where the derivation's frames were, holds the bytes.
// Read through /proc/self/mem: the bytes below the stack pointer are never touched here.
[[gnu::noinline]] bool StackBelowHolds(const TMaskedBytes& wanted) {
  unsigned char here = 0;
  const auto top = reinterpret_cast<std::uintptr_t>(&here) - kSearchMargin;
  std::vector<unsigned char> below(kSearchedBytes);
  const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  EXPECT_GE(mem, 0);
  const ssize_t got = ::pread(mem, below.data(), below.size(), static_cast<off_t>(top - below.size()));
  ::close(mem);
  EXPECT_EQ(got, static_cast<ssize_t>(below.size()));
  bool found = false;
  for (std::size_t i = 0; i + wanted.Size() <= below.size(); ++i)
    found = found || wanted.MatchesAt(below.data() + i);
  return found;
}

bool DerivationLeavesKeyOnStack() {
  const TMaskedBytes key = DeriveAndMask();
  return StackBelowHolds(key);
}

TEST(StackWipe, NoKeyBytesAreLeftBelowTheDerivation) {
  EXPECT_FALSE(DerivationLeavesKeyOnStack());
  // A worker thread's stack outlives the work when the thread is kept for more.
  bool onWorker = true;
  std::thread worker([&onWorker] { onWorker = DerivationLeavesKeyOnStack(); });
  worker.join();
  EXPECT_FALSE(onWorker);
}

}  // namespace
}  // namespace shs
