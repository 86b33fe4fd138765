/*
 * Builds user-facing message texts: one naming the version needed for a method this reader cannot
 * handle, one for a zero byte cut from shown text, and one for a caught failure.
 */
#include "engine/Messages.h"

#include <new>

#include "engine/internal/ParameterLine.h"

namespace shs::msg {

std::string MethodTooHigh(std::int32_t versionField) {
  return "This version of Shroudscript cannot handle the encryption method used to encrypt this text.  "
         "You should try using Shroudscript version " +
         FormatVersion(versionField) + " or higher.";
}

std::string ZeroByteLeftOut(std::string_view source, std::size_t bytesAfterZero) {
  const std::string what(source);
  // No bytes after the zero byte means it was the last byte, so only it was lost; 3 gives "3 bytes
  // after it were left out."
  if (bytesAfterZero == 0) return "The " + what + " ends with a zero byte, which was left out.";
  return "The " + what + " holds a zero byte; the editor shows the text up to it.  " +
         (bytesAfterZero == 1 ? std::string("1 byte after it was left out.")
                              : std::to_string(bytesAfterZero) + " bytes after it were left out.");
}

std::string FailureText(const std::exception_ptr& failure) {
  try {
    // Rethrows the stored failure to sort it: out of memory gets its own text, other standard
    // exceptions their what(), anything else a fixed text.
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown failure";
  }
}

}  // namespace shs::msg
