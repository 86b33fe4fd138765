// The engine's platform operations in a browser (and in Node for the tests): the strong
// primitives and randomness from libsodium's JavaScript build, which the page loads as the
// global `sodium` before the engine is used. The Unicode operations are in Unicode.cpp.
// The sizes of the key, salt, nonce and tag are libsodium's, which each operation first checks
// against the engine's (Primitives.h): the engine's buffers are made to those.
//
// Guarded memory: WebAssembly has no guard pages, no locking and no core dumps, so a secret is
// ordinary heap memory, wiped before it is given back. The copies that cross into JavaScript
// (the phrase, the key) are wiped where they are typed arrays.
#include "engine/internal/Primitives.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <new>

#include "engine/EngineError.h"

// Their bodies are JavaScript, which the C++ formatter would break. A missing libsodium is a
// JavaScript error that ends the call.
// clang-format off

// 1 when libsodium's sizes are the ones given (the engine's), else 0.
EM_JS(int, shs_sizes_agree, (std::size_t key, std::size_t salt, std::size_t nonce, std::size_t tag), {
  return key === sodium.crypto_aead_xchacha20poly1305_ietf_KEYBYTES && salt === sodium.crypto_pwhash_SALTBYTES &&
         nonce === sodium.crypto_aead_xchacha20poly1305_ietf_NPUBBYTES &&
         tag === sodium.crypto_aead_xchacha20poly1305_ietf_ABYTES ? 1 : 0;
});

// Each of the others returns 1 on success and 0 when libsodium refuses.
EM_JS(int, shs_random_bytes, (unsigned char* out, std::size_t size), {
  const bytes = sodium.randombytes_buf(size);
  HEAPU8.set(bytes, out);
  bytes.fill(0);
  return 1;
});

EM_JS(int, shs_derive_key,
      (unsigned char* key, const unsigned char* password, std::size_t passwordSize, const unsigned char* salt,
       unsigned passes, std::size_t memoryBytes),
      {
        const phrase = HEAPU8.slice(password, password + passwordSize);
        const saltBytes = HEAPU8.slice(salt, salt + sodium.crypto_pwhash_SALTBYTES);
        let derived = null;
        try {
          derived = sodium.crypto_pwhash(sodium.crypto_aead_xchacha20poly1305_ietf_KEYBYTES, phrase, saltBytes,
                                         passes, memoryBytes, sodium.crypto_pwhash_ALG_ARGON2ID13);
        } catch (e) {
          if (typeof sodium !== "object") throw e;
          return 0;
        } finally {
          phrase.fill(0);
        }
        HEAPU8.set(derived, key);
        derived.fill(0);
        return 1;
      });

EM_JS(void, shs_seal,
      (unsigned char* sealed, const unsigned char* text, std::size_t textSize, const unsigned char* associated,
       std::size_t associatedSize, const unsigned char* nonce, const unsigned char* key),
      {
        const message = HEAPU8.slice(text, text + textSize);
        const keyBytes = HEAPU8.slice(key, key + sodium.crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
        try {
          const result = sodium.crypto_aead_xchacha20poly1305_ietf_encrypt(
              message, HEAPU8.slice(associated, associated + associatedSize), null,
              HEAPU8.slice(nonce, nonce + sodium.crypto_aead_xchacha20poly1305_ietf_NPUBBYTES), keyBytes);
          HEAPU8.set(result, sealed);
        } finally {
          message.fill(0);
          keyBytes.fill(0);
        }
      });

EM_JS(int, shs_open,
      (unsigned char* text, const unsigned char* sealed, std::size_t sealedSize, const unsigned char* associated,
       std::size_t associatedSize, const unsigned char* nonce, const unsigned char* key),
      {
        const keyBytes = HEAPU8.slice(key, key + sodium.crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
        let result = null;
        try {
          result = sodium.crypto_aead_xchacha20poly1305_ietf_decrypt(
              null, HEAPU8.slice(sealed, sealed + sealedSize), HEAPU8.slice(associated, associated + associatedSize),
              HEAPU8.slice(nonce, nonce + sodium.crypto_aead_xchacha20poly1305_ietf_NPUBBYTES), keyBytes);
        } catch (e) {
          if (typeof sodium !== "object") throw e;
          return 0;
        } finally {
          keyBytes.fill(0);
        }
        HEAPU8.set(result, text);
        result.fill(0);
        return 1;
      });
// clang-format on

namespace shs::platform {
namespace {

void CheckSizes() {
  if (shs_sizes_agree(kKeyBytes, kSaltBytes, kNonceBytes, kTagBytes) != 1)
    throw EngineError("libsodium's key, salt, nonce or tag size differs from the engine's");
}

}  // namespace

void* SecretAllocate(std::size_t size) {
  void* secret = std::malloc(size > 0 ? size : 1);
  if (!secret) throw std::bad_alloc();
  return secret;
}

void SecretFree(void* secret, std::size_t size) noexcept {
  if (!secret) return;
  Wipe(secret, size);
  std::free(secret);
}

void Wipe(void* bytes, std::size_t size) noexcept {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

void RandomBytes(unsigned char* out, std::size_t size) {
  if (size > 0) shs_random_bytes(out, size);
}

bool DeriveKey(unsigned char* key, const unsigned char* password, std::size_t passwordSize,
               const unsigned char* salt, std::uint32_t passes, std::size_t memoryBytes) {
  CheckSizes();
  return shs_derive_key(key, password, passwordSize, salt, passes, memoryBytes) == 1;
}

void Seal(unsigned char* sealed, const unsigned char* text, std::size_t textSize,
          const unsigned char* associated, std::size_t associatedSize, const unsigned char* nonce,
          const unsigned char* key) {
  CheckSizes();
  shs_seal(sealed, text, textSize, associated, associatedSize, nonce, key);
}

bool Open(unsigned char* text, const unsigned char* sealed, std::size_t sealedSize,
          const unsigned char* associated, std::size_t associatedSize, const unsigned char* nonce,
          const unsigned char* key) {
  CheckSizes();
  if (sealedSize < kTagBytes) return false;
  return shs_open(text, sealed, sealedSize, associated, associatedSize, nonce, key) == 1;
}

}  // namespace shs::platform
