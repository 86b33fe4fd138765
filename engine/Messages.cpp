#include "engine/Messages.h"

#include "engine/Block.h"

namespace shs::msg {

std::string MethodTooHigh(std::int32_t versionField) {
  return "This version of Shroudscript cannot handle the encryption method used to encrypt this text.  "
         "You should try using Shroudscript version " +
         FormatVersion(versionField) + " or higher.";
}

}  // namespace shs::msg
