// What the page's bindings (Bindings.cpp) and the tests' (TestBindings.cpp) share: the way a
// phrase, bytes and options cross from JavaScript, and engine failures back to it.
#pragma once

#include <emscripten/val.h>

#include <exception>
#include <string>
#include <string_view>

#include "engine/Secret.h"
#include "engine/Strong.h"

namespace shs::web {

inline emscripten::val Text(std::string_view text) { return emscripten::val(std::string(text)); }

// A copy of `bytes` as a Uint8Array.
emscripten::val Bytes(std::string_view bytes);

// A phrase from JavaScript: its UTF-16 code units (Uint16Array, the page), made UTF-8 as the
// window makes them (a surrogate without its partner becomes "?"), or its UTF-8 bytes
// (Uint8Array). Either is copied into guarded memory by the browser itself, and the caller wipes
// its array. A string (the tests) passes through ordinary memory on the way.
TSecretBytes PhraseOf(const emscripten::val& phrase);

// What a strong block's writer is given from JavaScript: `options` may name passes and
// memoryLog2KiB (the cost) and salt and nonce (Uint8Array, for tests); undefined keeps the
// program's cost and fresh randomness.
TStrongOptions StrongOptionsFrom(emscripten::val options);

// Runs `body`, turning a C++ exception into a JavaScript Error with its message.
template <class Body>
auto Guarded(Body&& body) -> decltype(body()) {
  std::string failure;
  try {
    return body();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  emscripten::val::global("Error").new_(emscripten::val(failure)).throw_();
  __builtin_unreachable();
}

}  // namespace shs::web
