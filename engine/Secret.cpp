#include "engine/Secret.h"

#include <stdexcept>

#include "engine/internal/Primitives.h"

namespace shs {

void WipeBytes(void* bytes, std::size_t size) noexcept { platform::Wipe(bytes, size); }

namespace detail {

TSecretRoom::TSecretRoom(std::size_t bytes)
    : fData(platform::SecretAllocate(bytes == 0 ? 1 : bytes)), fBytes(bytes == 0 ? 1 : bytes) {}

TSecretRoom::~TSecretRoom() { platform::SecretFree(fData, fBytes); }

void ThrowSecretFull() { throw std::length_error("A secret outgrew the room made for it"); }

}  // namespace detail
}  // namespace shs
