#include "engine/Secret.h"

#include <array>
#include <bit>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/internal/Primitives.h"

// The memory checker the pool marks its pieces for (see `checker` below).
#if defined(__SANITIZE_ADDRESS__)
#define SHS_SECRET_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHS_SECRET_ASAN 1
#endif
#endif
#if SHS_SECRET_ASAN
#include <sanitizer/asan_interface.h>
#elif defined(__has_include)
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#define SHS_SECRET_VALGRIND 1
#endif
#endif

namespace shs {
namespace {

// Under a memory checker (Valgrind's memcheck at run time, AddressSanitizer in a sanitizer
// build) every piece of the pool is marked for it: only the bytes a secret asked for may be
// touched while it lives, none once it went back. A write one byte past a secret, or a read
// through a stale pointer to one, is then an error the checker reports, not a silent change
// of a neighbour or a read of wiped bytes.
namespace checker {

#if SHS_SECRET_ASAN
bool Active() { return true; }
void Forbid(void* bytes, std::size_t size) { ASAN_POISON_MEMORY_REGION(bytes, size); }
void Allow(void* bytes, std::size_t size) { ASAN_UNPOISON_MEMORY_REGION(bytes, size); }
#elif SHS_SECRET_VALGRIND
bool Active() { return RUNNING_ON_VALGRIND != 0; }
void Forbid(void* bytes, std::size_t size) { VALGRIND_MAKE_MEM_NOACCESS(bytes, size); }
void Allow(void* bytes, std::size_t size) { VALGRIND_MAKE_MEM_UNDEFINED(bytes, size); }
#else
bool Active() { return false; }
void Forbid(void*, std::size_t) {}
void Allow(void*, std::size_t) {}
#endif

}  // namespace checker

// What a piece holds once it went back: wiped, then this pattern, so that a stale pointer reads
// neither the secret nor zeros (an all-zero key would still seal and open).
constexpr unsigned char kReturnedPattern = 0xA5;

// Guarded memory is costly to get (pages mapped, locked and fenced: some tens of microseconds
// each time), and a phrase passes through a dozen small secrets. So small secrets come from a
// pool of guarded chunks: locked, kept out of core dumps and fenced by guard pages as a whole,
// each piece wiped when it goes back. Larger secrets get guarded memory of their own. The chunks
// are small, so that they are locked even where a process may lock only 64 KiB.
class TSecretPool {
 public:
  static constexpr std::size_t kSmallest = 32;
  static constexpr std::size_t kLargest = 8192;
  static constexpr std::size_t kChunkBytes = 16 * 1024;

  static TSecretPool& Instance() {
    static TSecretPool* pool = new TSecretPool;  // never destroyed: secrets may outlive statics
    return *pool;
  }

  static bool Pooled(std::size_t bytes) { return bytes <= kLargest; }

  void* Take(std::size_t bytes) {
    const std::size_t size = PieceSize(bytes);
    std::lock_guard lock(fMutex);
    void* piece = nullptr;
    std::vector<void*>& free = fFree[ClassOf(size)];
    if (!free.empty()) {
      piece = free.back();
      free.pop_back();
    } else {
      if (fChunkLeft < size) {
        fChunk = static_cast<char*>(platform::SecretAllocate(kChunkBytes));
        fChunkLeft = kChunkBytes;
        checker::Forbid(fChunk, kChunkBytes);
      }
      piece = fChunk;
      fChunk += size;
      fChunkLeft -= size;
    }
    checker::Allow(piece, bytes);
    return piece;
  }

  void Give(void* piece, std::size_t bytes) noexcept {
    const std::size_t size = PieceSize(bytes);
    checker::Allow(piece, size);
    platform::Wipe(piece, size);
    std::memset(piece, kReturnedPattern, size);
    checker::Forbid(piece, size);
    std::lock_guard lock(fMutex);
    try {
      fFree[ClassOf(size)].push_back(piece);
    } catch (...) {
      // Without room to note it the piece stays unused, wiped.
    }
  }

 private:
  // Under a checker a piece has at least one byte more than asked for, which stays forbidden:
  // a write just past the secret never lands on a neighbour that may be touched.
  static std::size_t PieceSize(std::size_t bytes) {
    const std::size_t wanted = checker::Active() ? bytes + 1 : bytes;
    return std::bit_ceil(wanted < kSmallest ? kSmallest : wanted);
  }
  static std::size_t ClassOf(std::size_t size) {
    return static_cast<std::size_t>(std::countr_zero(size) - std::countr_zero(kSmallest));
  }

  std::mutex fMutex;
  std::array<std::vector<void*>, 10> fFree;  // 32 bytes to 16 KiB (8 KiB and one more byte)
  char* fChunk = nullptr;
  std::size_t fChunkLeft = 0;
};

static_assert(TSecretPool::kLargest == TSecretPool::kSmallest << 8);

}  // namespace

namespace detail {

TSecretRoom::TSecretRoom(std::size_t bytes) : fBytes(bytes == 0 ? 1 : bytes) {
  fData =
      TSecretPool::Pooled(fBytes) ? TSecretPool::Instance().Take(fBytes) : platform::SecretAllocate(fBytes);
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
