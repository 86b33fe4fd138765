#include "engine/Messages.h"

#include <new>

#include "engine/Block.h"

namespace shs::msg {

std::string MethodTooHigh(std::int32_t versionField) {
  return "This version of Shroudscript cannot handle the encryption method used to encrypt this text.  "
         "You should try using Shroudscript version " +
         FormatVersion(versionField) + " or higher.";
}

std::string FailureText(const std::exception_ptr& failure) {
  try {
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
