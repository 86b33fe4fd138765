// The engine's one exception for a failure that is not the block's or the caller's.
#pragma once

#include <stdexcept>

namespace shs {

// Raised when the engine cannot go on for a reason that is not the block's: a 32-bit signed sum
// that would overflow (blocks written by Encrypt never get there; only a hand-made block far
// larger than Encrypt writes can), the strong method's key derivation without its memory, or
// a phrase the normaliser cannot take. Callers report it as an unexpected failure.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace shs
