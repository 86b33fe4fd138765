// The few operations the engine takes from the platform it runs on (internal): guarded memory
// for secrets, randomness, the strong method's key derivation and sealing, and the two Unicode
// mappings of the phrase rules. The programs get them from libsodium and utf8proc (engine/native);
// the browser page from the browser and libsodium's JavaScript build (web/engine). Everything
// else in the engine is plain C++ that compiles for both.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shs::platform {

// --- Guarded memory ---------------------------------------------------------------------

// `size` bytes (at least one) for a secret: locked out of swap and core dumps, with guard pages
// around it, where the platform has them. Throws std::bad_alloc when none can be had.
[[nodiscard]] void* SecretAllocate(std::size_t size);

// Wipes the `size` bytes that SecretAllocate gave and returns them. Accepts nullptr.
void SecretFree(void* secret, std::size_t size) noexcept;

// Sets `size` bytes to zero in a way the compiler cannot leave out.
void Wipe(void* bytes, std::size_t size) noexcept;

// --- The strong method --------------------------------------------------------------------

inline constexpr std::size_t kKeyBytes = 32;
inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kNonceBytes = 24;
inline constexpr std::size_t kTagBytes = 16;

// Fills `out` with unpredictable bytes from the system's generator.
void RandomBytes(unsigned char* out, std::size_t size);

// Argon2id version 1.3, one lane: a kKeyBytes key from the password and the kSaltBytes salt,
// `passes` passes over `memoryBytes` of memory. False when the memory cannot be had (never
// because of the password).
[[nodiscard]] bool DeriveKey(unsigned char* key, const unsigned char* password, std::size_t passwordSize,
                             const unsigned char* salt, std::uint32_t passes, std::size_t memoryBytes);

// XChaCha20-Poly1305 (IETF): seals `text` into `sealed` (textSize + kTagBytes bytes, the tag
// last), authenticating `associated` with it.
void Seal(unsigned char* sealed, const unsigned char* text, std::size_t textSize,
          const unsigned char* associated, std::size_t associatedSize, const unsigned char* nonce,
          const unsigned char* key);

// Opens what Seal made into `text` (sealedSize - kTagBytes bytes). False, with `text` of no
// use, on a wrong key, wrong associated data or any changed byte.
[[nodiscard]] bool Open(unsigned char* text, const unsigned char* sealed, std::size_t sealedSize,
                        const unsigned char* associated, std::size_t associatedSize,
                        const unsigned char* nonce, const unsigned char* key);

// --- Unicode ----------------------------------------------------------------------------------

// The simple (one character to one character) uppercase mapping, the same in every locale;
// `c` itself when it has none.
[[nodiscard]] char32_t SimpleUppercase(char32_t c);

// True when Unicode 15.0 assigns `c`: a character of any kind (private use included), a
// surrogate or a noncharacter. The phrase rules are those of Unicode 15.0, and a code point
// assigned later would make them differ between builds.
[[nodiscard]] bool IsAssigned(char32_t c);

// Writes the canonical composition (NFC) of the `size` characters at `in` to `out`, which has
// room for `room` characters, and returns its length. Room for 3 * size characters is always
// enough. Throws EngineError when the characters cannot be normalised.
[[nodiscard]] std::size_t ComposeNfc(const char32_t* in, std::size_t size, char32_t* out, std::size_t room);

}  // namespace shs::platform
