#include "engine/Secret.h"

#include <stdexcept>

#include "engine/internal/Primitives.h"

namespace shs::detail {

TSecretRoom::TSecretRoom(std::size_t bytes)
    : fData(platform::SecretAllocate(bytes == 0 ? 1 : bytes)), fBytes(bytes == 0 ? 1 : bytes) {}

TSecretRoom::~TSecretRoom() { platform::SecretFree(fData, fBytes); }

void ThrowSecretFull() { throw std::length_error("A secret outgrew the room made for it"); }

}  // namespace shs::detail
