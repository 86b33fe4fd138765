// The phrase rules' Unicode mappings on ICU. The UTF-16 copies ICU works on are secrets too.
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include "engine/Secret.h"
#include "engine/internal/Arithmetic.h"
#include "engine/internal/Primitives.h"

namespace shs::platform {

char32_t SimpleUppercase(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }

std::size_t ComposeNfc(const char32_t* in, std::size_t size, char32_t* out, std::size_t room) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  // Characters above U+FFFF take a surrogate pair, so 2 * size units always suffice.
  TSecret<UChar> utf16(2 * size);
  for (std::size_t i = 0; i < size; ++i) {
    const auto c = static_cast<UChar32>(in[i]);
    if (U_IS_BMP(c)) {
      utf16.Append(static_cast<UChar>(c));
    } else {
      utf16.Append(U16_LEAD(c));
      utf16.Append(U16_TRAIL(c));
    }
  }
  // Composition never makes a string longer than three times its UTF-16 form.
  TSecret<UChar> composed(3 * utf16.Size() + 1);
  // The whole room is handed to unorm2_normalize as its output.
  composed.Resize(composed.Room());
  // When getting the NFC instance failed, normalising is skipped and the status check below
  // throws.
  const std::int32_t length =
      U_SUCCESS(status) ? unorm2_normalize(nfc, utf16.Data(), static_cast<std::int32_t>(utf16.Size()),
                                           composed.Data(), static_cast<std::int32_t>(composed.Size()), &status)
                        : 0;
  if (U_FAILURE(status)) throw EngineError("The phrase cannot be normalised");
  std::size_t written = 0;
  for (std::int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(composed.Data(), i, length, c);
    // Checked before each write, so out never gets more than room characters.
    if (written == room) throw EngineError("The phrase cannot be normalised");
    out[written++] = static_cast<char32_t>(c);
  }
  return written;
}

}  // namespace shs::platform
