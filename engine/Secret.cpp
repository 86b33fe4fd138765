#include "engine/Secret.h"

#include <array>
#include <bit>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/internal/Primitives.h"

namespace shs {
namespace {

// Guarded memory is costly to get (pages mapped, locked and fenced: some tens of microseconds
// each time), and a phrase passes through a dozen small secrets. So small secrets come from a
// pool of guarded chunks: locked, kept out of core dumps and fenced by guard pages as a whole,
// each piece wiped when it goes back. Larger secrets get guarded memory of their own. A chunk
// is 64 KiB: locking it touches every page, and a short run such as one shs command needs few.
class TSecretPool {
 public:
  static constexpr std::size_t kSmallest = 32;
  static constexpr std::size_t kLargest = 8192;
  static constexpr std::size_t kChunkBytes = 64 * 1024;

  static TSecretPool& Instance() {
    static TSecretPool* pool = new TSecretPool;  // never destroyed: secrets may outlive statics
    return *pool;
  }

  static bool Pooled(std::size_t bytes) { return bytes <= kLargest; }

  void* Take(std::size_t bytes) {
    const std::size_t size = PieceSize(bytes);
    std::lock_guard lock(fMutex);
    std::vector<void*>& free = fFree[ClassOf(size)];
    if (!free.empty()) {
      void* piece = free.back();
      free.pop_back();
      return piece;
    }
    if (fChunkLeft < size) {
      fChunk = static_cast<char*>(platform::SecretAllocate(kChunkBytes));
      fChunkLeft = kChunkBytes;
    }
    void* piece = fChunk;
    fChunk += size;
    fChunkLeft -= size;
    return piece;
  }

  void Give(void* piece, std::size_t bytes) noexcept {
    const std::size_t size = PieceSize(bytes);
    platform::Wipe(piece, size);
    std::lock_guard lock(fMutex);
    try {
      fFree[ClassOf(size)].push_back(piece);
    } catch (...) {
      // Without room to note it the piece stays unused, wiped.
    }
  }

 private:
  static std::size_t PieceSize(std::size_t bytes) { return std::bit_ceil(bytes < kSmallest ? kSmallest : bytes); }
  static std::size_t ClassOf(std::size_t size) {
    return static_cast<std::size_t>(std::countr_zero(size) - std::countr_zero(kSmallest));
  }

  std::mutex fMutex;
  std::array<std::vector<void*>, 9> fFree;  // 32 bytes to 8 KiB
  char* fChunk = nullptr;
  std::size_t fChunkLeft = 0;
};

static_assert(TSecretPool::kLargest == TSecretPool::kSmallest << 8);

}  // namespace

void WipeBytes(void* bytes, std::size_t size) noexcept { platform::Wipe(bytes, size); }

namespace detail {

TSecretRoom::TSecretRoom(std::size_t bytes) : fBytes(bytes == 0 ? 1 : bytes) {
  fData = TSecretPool::Pooled(fBytes) ? TSecretPool::Instance().Take(fBytes) : platform::SecretAllocate(fBytes);
}

TSecretRoom::~TSecretRoom() {
  if (!fData) return;
  if (TSecretPool::Pooled(fBytes)) {
    TSecretPool::Instance().Give(fData, fBytes);
  } else {
    platform::SecretFree(fData, fBytes);
  }
}

void ThrowSecretFull() { throw std::length_error("A secret outgrew the room made for it"); }

}  // namespace detail
}  // namespace shs
