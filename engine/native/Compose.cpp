// The canonical composition (NFC) of the phrase rules on utf8proc (Unicode 15.0). A file of its
// own: a test counts the compositions a workflow asks for by linking its own in its place. The
// copies made on the way are secrets too.
#include <utf8proc.h>

#include "engine/EngineError.h"
#include "engine/Secret.h"
#include "engine/internal/Primitives.h"
#include "engine/internal/Utf8.h"

namespace shs::platform {

std::size_t ComposeNfc(const char32_t* in, std::size_t size, char32_t* out, std::size_t room) {
  // The UTF-8 form utf8proc reads, encoded in place: the characters pass through no other memory.
  TSecretBytes utf8(4 * size);
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t at = utf8.Size();
    utf8.Resize(at + utf8::EncodedSize(in[i]));
    utf8::Encode(in[i], utf8.Data() + at);
  }
  constexpr auto kOptions = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
  // The canonical decomposition, in canonical order; a second pass when the first had too little
  // room (a character decomposes into at most four).
  TSecret<utf8proc_int32_t> chars(4 * size + 1);
  chars.Resize(chars.Room());
  auto decompose = [&] {
    return utf8proc_decompose(reinterpret_cast<const utf8proc_uint8_t*>(utf8.Data()),
                              static_cast<utf8proc_ssize_t>(utf8.Size()), chars.Data(),
                              static_cast<utf8proc_ssize_t>(chars.Size()), kOptions);
  };
  utf8proc_ssize_t length = decompose();
  if (length > static_cast<utf8proc_ssize_t>(chars.Size())) {
    chars = TSecret<utf8proc_int32_t>(static_cast<std::size_t>(length));
    chars.Resize(chars.Room());
    length = decompose();
  }
  if (length < 0 || length > static_cast<utf8proc_ssize_t>(chars.Size()))
    throw EngineError("The phrase cannot be normalised");
  length = utf8proc_normalize_utf32(chars.Data(), length, kOptions);
  if (length < 0 || static_cast<std::size_t>(length) > room)
    throw EngineError("The phrase cannot be normalised");
  for (utf8proc_ssize_t i = 0; i < length; ++i)
    out[i] = static_cast<char32_t>(chars[static_cast<std::size_t>(i)]);
  return static_cast<std::size_t>(length);
}

}  // namespace shs::platform
