// The engine's guarded memory, randomness and strong primitives on libsodium.
#include <sodium.h>

#include <new>

#include "engine/EngineError.h"
#include "engine/internal/Primitives.h"

namespace shs::platform {
namespace {

static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == kKeyBytes);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == kNonceBytes);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == kTagBytes);
static_assert(crypto_pwhash_SALTBYTES == kSaltBytes);

// How far below its caller the frames of a key derivation or a sealing reach, with room to
// spare: Argon2's blocks and BLAKE2b's states, the cipher's state with the key in it.
constexpr std::size_t kStackWipeBytes = 32 * 1024;

// Runs `work` below a stretch of stack of its own, which the wipe's own frame will fall on.
template <class Work>
[[gnu::noinline]] auto BelowPad(Work work) {
  volatile unsigned char pad[512];
  pad[0] = 0;
  static_cast<void>(pad[0]);
  return work();
}

// Clears the vector registers, where the last rounds of a derivation or a cipher leave key
// bytes: the next time they are saved on the stack (a signal, or the dynamic linker binding a
// function on its first call) they would land there, below every wipe.
void ClearVectorRegisters() {
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("avx")) {
    asm volatile("vzeroall" ::
                     : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9",
                       "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
  } else {
    asm volatile(
        "pxor %%xmm0, %%xmm0\n pxor %%xmm1, %%xmm1\n pxor %%xmm2, %%xmm2\n pxor %%xmm3, %%xmm3\n"
        "pxor %%xmm4, %%xmm4\n pxor %%xmm5, %%xmm5\n pxor %%xmm6, %%xmm6\n pxor %%xmm7, %%xmm7\n"
        "pxor %%xmm8, %%xmm8\n pxor %%xmm9, %%xmm9\n pxor %%xmm10, %%xmm10\n pxor %%xmm11, %%xmm11\n"
        "pxor %%xmm12, %%xmm12\n pxor %%xmm13, %%xmm13\n pxor %%xmm14, %%xmm14\n pxor %%xmm15, %%xmm15" ::
            : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10",
              "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
  }
  // The sixteen registers only AVX-512 has (libsodium's Argon2 uses them where it can).
  if (__builtin_cpu_supports("avx512f")) {
    asm volatile(
        "vpxord %%zmm16, %%zmm16, %%zmm16\n vpxord %%zmm17, %%zmm17, %%zmm17\n"
        "vpxord %%zmm18, %%zmm18, %%zmm18\n vpxord %%zmm19, %%zmm19, %%zmm19\n"
        "vpxord %%zmm20, %%zmm20, %%zmm20\n vpxord %%zmm21, %%zmm21, %%zmm21\n"
        "vpxord %%zmm22, %%zmm22, %%zmm22\n vpxord %%zmm23, %%zmm23, %%zmm23\n"
        "vpxord %%zmm24, %%zmm24, %%zmm24\n vpxord %%zmm25, %%zmm25, %%zmm25\n"
        "vpxord %%zmm26, %%zmm26, %%zmm26\n vpxord %%zmm27, %%zmm27, %%zmm27\n"
        "vpxord %%zmm28, %%zmm28, %%zmm28\n vpxord %%zmm29, %%zmm29, %%zmm29\n"
        "vpxord %%zmm30, %%zmm30, %%zmm30\n vpxord %%zmm31, %%zmm31, %%zmm31" ::
            :);
  }
#endif
}

// Runs `work` and wipes the stack its frames used and the registers it left key bytes in: the
// key and what it was made from are left on no thread's stack (a worker's stack outlives its
// work).
template <class Work>
auto WithStackWiped(Work work) {
  const auto result = BelowPad(work);
  ClearVectorRegisters();
  sodium_stackzero(kStackWipeBytes);
  return result;
}

void Start() {
  static const int started = sodium_init();
  if (started < 0) throw EngineError("The cryptography library cannot start");
}

}  // namespace

void* SecretAllocate(std::size_t size) {
  Start();
  // Guard pages before and after, the pages locked and marked to stay out of core dumps.
  void* secret = sodium_malloc(size);
  if (!secret) throw std::bad_alloc();
  return secret;
}

void SecretFree(void* secret, std::size_t) noexcept { sodium_free(secret); }  // wipes first

void Wipe(void* bytes, std::size_t size) noexcept {
  if (size > 0) sodium_memzero(bytes, size);
}

void RandomBytes(unsigned char* out, std::size_t size) {
  Start();
  randombytes_buf(out, size);
}

bool DeriveKey(unsigned char* key, const unsigned char* password, std::size_t passwordSize,
               const unsigned char* salt, std::uint32_t passes, std::size_t memoryBytes) {
  Start();
  // An empty password opens nothing, but it is still derived: with a valid pointer.
  const char* text = passwordSize > 0 ? reinterpret_cast<const char*>(password) : "";
  return WithStackWiped([&] {
    return crypto_pwhash(key, kKeyBytes, text, passwordSize, salt, passes, memoryBytes,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
  });
}

void Seal(unsigned char* sealed, const unsigned char* text, std::size_t textSize,
          const unsigned char* associated, std::size_t associatedSize, const unsigned char* nonce,
          const unsigned char* key) {
  Start();
  unsigned long long sealedSize = 0;
  WithStackWiped([&] {
    return crypto_aead_xchacha20poly1305_ietf_encrypt(sealed, &sealedSize, text, textSize, associated,
                                                      associatedSize, nullptr, nonce, key);
  });
}

bool Open(unsigned char* text, const unsigned char* sealed, std::size_t sealedSize,
          const unsigned char* associated, std::size_t associatedSize, const unsigned char* nonce,
          const unsigned char* key) {
  Start();
  unsigned long long textSize = 0;
  return WithStackWiped([&] {
    return crypto_aead_xchacha20poly1305_ietf_decrypt(text, &textSize, nullptr, sealed, sealedSize,
                                                      associated, associatedSize, nonce, key) == 0;
  });
}

}  // namespace shs::platform
