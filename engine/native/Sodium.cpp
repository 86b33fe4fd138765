// The engine's guarded memory, randomness and strong primitives on libsodium.
#include <sodium.h>

#include <new>

#include "engine/internal/Arithmetic.h"
#include "engine/internal/Primitives.h"

namespace shs::platform {
namespace {

static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == kKeyBytes);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == kNonceBytes);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == kTagBytes);
static_assert(crypto_pwhash_SALTBYTES == kSaltBytes);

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
  return crypto_pwhash(key, kKeyBytes, text, passwordSize, salt, passes, memoryBytes,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

void Seal(unsigned char* sealed, const unsigned char* text, std::size_t textSize,
          const unsigned char* associated, std::size_t associatedSize, const unsigned char* nonce,
          const unsigned char* key) {
  Start();
  unsigned long long sealedSize = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(sealed, &sealedSize, text, textSize, associated,
                                             associatedSize, nullptr, nonce, key);
}

bool Open(unsigned char* text, const unsigned char* sealed, std::size_t sealedSize,
          const unsigned char* associated, std::size_t associatedSize, const unsigned char* nonce,
          const unsigned char* key) {
  Start();
  unsigned long long textSize = 0;
  return crypto_aead_xchacha20poly1305_ietf_decrypt(text, &textSize, nullptr, sealed, sealedSize,
                                                    associated, associatedSize, nonce, key) == 0;
}

}  // namespace shs::platform
